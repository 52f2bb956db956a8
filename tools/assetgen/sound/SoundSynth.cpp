#include "tools/assetgen/sound/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "tools/assetgen/drawing/Random.h"
#include "tools/assetgen/sound/SoundFilters.h"

namespace content::generator {

namespace {

using sound::Biquad;
using sound::Frames;
using sound::HighPass;
using sound::LowPass;
using sound::Mode;
using sound::RATE;
using sound::Room;
using sound::TWO_PI;

float Attack(float t, float seconds) { return seconds > 0.0f && t < seconds ? t / seconds : 1.0f; }

// Half a cosine from 0 to 1 over `seconds`: a fade without a corner at either end.
float SmoothRamp(float t, float seconds) {
  if (seconds <= 0.0f || t >= seconds) return 1.0f;
  if (t <= 0.0f) return 0.0f;
  return 0.5f - 0.5f * std::cos(PI * t / seconds);
}

float Peak(const std::vector<float>& samples) {
  float loudest = 0.0f;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  return loudest;
}

void Normalize(std::vector<float>& samples, float peak) {
  const float loudest = Peak(samples);
  if (loudest <= 1e-6f) return;
  for (float& s : samples) s *= peak / loudest;
}

// Takes out the slow offset a lopsided wave or a pressure pulse leaves, which would only waste headroom
// and thump in a speaker.
void RemoveOffset(std::vector<float>& samples) {
  Biquad blocker = Biquad::HighPass(20.0f, 0.7f);
  for (float& s : samples) s = blocker.Step(s);
}

// Saturates the loudest parts so the whole clip can sit close to full scale, as a recorded shot does.
void SoftClip(std::vector<float>& samples, float drive) {
  const float loudest = std::max(Peak(samples), 1e-6f);
  for (float& s : samples) s = std::tanh(s / loudest * drive);
}

// The rise put before a one-shot that would start away from zero.
constexpr int EDGE_FADE_FRAMES = 24;

void FadeOut(std::vector<float>& samples, float seconds) {
  const int frames = std::min(static_cast<int>(samples.size()), Frames(seconds));
  for (int i = 0; i < frames; ++i) {
    samples[samples.size() - 1 - static_cast<std::size_t>(i)] *=
        SmoothRamp(static_cast<float>(i), static_cast<float>(frames));
  }
}

// A struck part: a click of noise and the part's own ringing modes.
void AddStrike(std::vector<float>& samples, float atSeconds, const std::vector<Mode>& modes, float gain,
               Random& random) {
  const int start = Frames(atSeconds);
  float longest = 0.0f;
  for (const Mode& mode : modes) longest = std::max(longest, mode.decaySeconds);
  const int length = Frames(longest * 6.0f);
  std::vector<float> phases;
  for (std::size_t k = 0; k < modes.size(); ++k) phases.push_back(random.Unit() * TWO_PI);
  Biquad knock = Biquad::BandPass(modes.front().hz * 1.2f, 1.2f);
  for (int j = 0; j < length && start + j < static_cast<int>(samples.size()); ++j) {
    const float t = static_cast<float>(j) / RATE;
    float ring = 0.0f;
    for (std::size_t k = 0; k < modes.size(); ++k) {
      ring += modes[k].gain * std::exp(-t / modes[k].decaySeconds) * std::sin(TWO_PI * modes[k].hz * t + phases[k]);
    }
    const float noise = knock.Step(random.Signed()) * std::exp(-t / 0.0015f) * 2.0f;
    samples[static_cast<std::size_t>(start + j)] += gain * Attack(t, 0.00015f) * (ring + noise);
  }
}

// Metal sliding on metal: band-passed noise, grainy, swelling and fading over its length.
void AddScrape(std::vector<float>& samples, float atSeconds, float seconds, float hz, float gain, Random& random) {
  Biquad band = Biquad::BandPass(hz, 1.4f);
  LowPass grain(60.0f);
  const int start = Frames(atSeconds);
  const int length = Frames(seconds);
  for (int j = 0; j < length && start + j < static_cast<int>(samples.size()); ++j) {
    const float u = static_cast<float>(j) / static_cast<float>(length);
    const float rough = 0.5f + std::abs(grain.Step(random.Signed())) * 12.0f;
    samples[static_cast<std::size_t>(start + j)] += gain * std::sin(PI * u) * rough * band.Step(random.Signed());
  }
}

// A spent case bouncing on a hard floor: two or three bright pings.
void AddCasing(std::vector<float>& samples, float atSeconds, float gain, Random& random) {
  const float base = random.Range(3800.0f, 5200.0f);
  const std::vector<Mode> brass = {{base, 0.03f, 1.0f}, {base * 1.63f, 0.018f, 0.6f}, {base * 2.41f, 0.01f, 0.35f}};
  float at = atSeconds;
  float level = gain;
  for (int bounce = 0; bounce < 3; ++bounce) {
    AddStrike(samples, at, brass, level, random);
    at += random.Range(0.07f, 0.12f) * (1.0f - 0.3f * static_cast<float>(bounce));
    level *= 0.5f;
  }
}

std::vector<Mode> SteelModes(float hz) {
  return {{hz, 0.007f, 1.0f}, {hz * 1.71f, 0.0045f, 0.6f}, {hz * 2.63f, 0.003f, 0.4f}};
}

// `raw` holds loop + fade frames; the extra tail is blended into the head so the end runs on into the start.
std::vector<float> CloseLoop(const std::vector<float>& raw, int loopFrames) {
  const int fade = static_cast<int>(raw.size()) - loopFrames;
  std::vector<float> loop(raw.begin(), raw.begin() + loopFrames);
  for (int i = 0; i < fade; ++i) {
    const float t = SmoothRamp(static_cast<float>(i), static_cast<float>(fade));
    loop[static_cast<std::size_t>(i)] =
        raw[static_cast<std::size_t>(i)] * t + raw[static_cast<std::size_t>(loopFrames + i)] * (1.0f - t);
  }
  return loop;
}

// A closed loop runs on from its end into its start, but the arc's noise still makes steep steps
// anywhere. Turning the loop so it starts where the wave is near zero, level and smooth leaves the
// seam (and the very first sample a player starts on) without a step.
std::vector<float> StartAtQuietestJoin(std::vector<float> loop) {
  const std::size_t n = loop.size();
  if (n < 64) return loop;
  auto at = [&](std::size_t i, int offset) {
    return loop[(i + n + static_cast<std::size_t>(offset + static_cast<int>(n))) % n];
  };
  std::size_t best = 0;
  float bestScore = 1e9f;
  for (std::size_t i = 0; i < n; ++i) {
    float score = std::abs(at(i, 0)) * 0.5f +
                  8.0f * (std::abs(at(i, 0) - at(i, -1)) + std::abs(at(i, 1) - 2.0f * at(i, 0) + at(i, -1)) +
                          std::abs(at(i, 0) - 2.0f * at(i, -1) + at(i, -2)));
    for (int k = -8; k <= 8; ++k)
      score += std::abs(at(i, k) - at(i, k - 1)) + std::abs(at(i, k + 1) - 2.0f * at(i, k) + at(i, k - 1));
    if (score < bestScore) {
      bestScore = score;
      best = i;
    }
  }
  std::rotate(loop.begin(), loop.begin() + static_cast<long>(best), loop.end());
  return loop;
}

// Rounds a frequency so that a whole number of its periods fits in the loop.
float LoopFrequency(float hz, float loopSeconds) { return std::max(1.0f, std::round(hz * loopSeconds)) / loopSeconds; }

// ---------------------------------------------------------------------------------------------------
// Gunshots. A shot is built as it reaches a listener: the supersonic crack of the bullet (rifles), the
// muzzle blast (a pressure pulse with a steep front and a negative phase, and the burst of gas noise
// centred in the low kHz), the low thump of the charge, a ring of the frame, the gun's own action, then
// the place: close reflections (a range's walls, the ground), a diffuse room that dulls as it dies,
// and distant echoes.
//
// Numbers: blastHz, blastQ, blastDecay, pulseMs (length of the pressure pulse's positive phase), crack
// (gain of the bullet's crack, 0 for subsonic), crackLeadMs, thumpHz, thumpDecay, thump, ring (Hz, 0 =
// none), roomSize, roomDecay, roomDamp (Hz), wet, slapMs, slap, echoDelay, echo, action (0 none, 1
// slide or bolt carrier and a case, 2 pump, 3 bolt, 4 revolver hammer, 5 belt links and cases),
// actionAt, actionGain, suppressed (0/1), drive, length, seed.

enum class Action { None = 0, Slide = 1, Pump = 2, Bolt = 3, Hammer = 4, Belt = 5 };

// Spent cases land well below the shot's dying room: a faint ping, not a brightening of the tail.
constexpr float CASING_GAIN = 0.012f;

void AddAction(std::vector<float>& samples, Action action, float at, float gain, Random& random) {
  switch (action) {
    case Action::None:
      break;
    case Action::Slide:
      AddStrike(samples, 0.012f, SteelModes(2100.0f), 0.25f * gain, random);  // the slide slams home
      AddCasing(samples, at, CASING_GAIN * gain, random);
      break;
    case Action::Pump:
      AddScrape(samples, at, 0.06f, 1800.0f, 0.12f * gain, random);
      AddStrike(samples, at + 0.06f, SteelModes(1300.0f), 0.35f * gain, random);  // back: the hull flies
      AddScrape(samples, at + 0.17f, 0.05f, 2200.0f, 0.1f * gain, random);
      AddStrike(samples, at + 0.22f, SteelModes(1600.0f), 0.45f * gain, random);  // and forward
      AddStrike(samples, at + 0.45f, {{700.0f, 0.015f, 1.0f}, {1250.0f, 0.01f, 0.5f}}, 0.12f * gain,
                random);  // hull lands
      break;
    case Action::Bolt:
      AddStrike(samples, at, SteelModes(2600.0f), 0.2f * gain, random);  // handle up
      AddScrape(samples, at + 0.08f, 0.09f, 2000.0f, 0.12f * gain, random);
      AddStrike(samples, at + 0.17f, SteelModes(1500.0f), 0.3f * gain, random);  // back
      AddCasing(samples, at + 0.3f, CASING_GAIN * gain, random);
      AddScrape(samples, at + 0.34f, 0.08f, 2300.0f, 0.12f * gain, random);
      AddStrike(samples, at + 0.42f, SteelModes(1700.0f), 0.35f * gain, random);  // home
      AddStrike(samples, at + 0.52f, SteelModes(2800.0f), 0.2f * gain, random);   // and down
      break;
    case Action::Hammer:
      AddStrike(samples, at, SteelModes(3000.0f), 0.18f * gain, random);          // the cylinder turns
      AddStrike(samples, at + 0.09f, SteelModes(2400.0f), 0.25f * gain, random);  // the hammer locks
      break;
    case Action::Belt:
      for (int k = 0; k < 5; ++k) {
        AddStrike(samples, at + 0.025f * static_cast<float>(k) + random.Range(0.0f, 0.01f),
                  SteelModes(random.Range(2500.0f, 3600.0f)), random.Range(0.06f, 0.12f) * gain, random);
      }
      AddCasing(samples, at + 0.3f, CASING_GAIN * gain, random);
      AddCasing(samples, at + 0.38f, CASING_GAIN * 0.7f * gain, random);
      break;
  }
}

std::vector<float> Gunshot(const SoundRecipe& r) {
  Random random(static_cast<std::uint64_t>(r.Number("seed", 1.0f)));
  const bool suppressed = r.Number("suppressed", 0.0f) > 0.0f;
  const float blastHz = r.Number("blastHz", 1200.0f);
  const float blastDecay = r.Number("blastDecay", 0.01f);
  const float pulse = r.Number("pulseMs", 1.2f) / 1000.0f;
  const float crack = r.Number("crack", 0.0f);
  const float lead = crack > 0.0f ? r.Number("crackLeadMs", 2.0f) / 1000.0f : 0.0f;
  const float thumpHz = r.Number("thumpHz", 80.0f);
  const float thumpDecay = r.Number("thumpDecay", 0.06f);
  const float thump = r.Number("thump", 0.7f);
  const float ring = r.Number("ring", 0.0f);
  std::vector<float> dry(static_cast<std::size_t>(Frames(r.Number("length", 0.9f))));

  Biquad blastBand = Biquad::BandPass(blastHz, r.Number("blastQ", 0.8f));
  Biquad blastTop = Biquad::LowPass(blastHz * (suppressed ? 1.5f : 3.5f), 0.7f);
  Biquad gas = Biquad::LowPass(blastHz * 0.5f, 0.7f);
  Biquad thumpNoise = Biquad::LowPass(220.0f, 0.7f);
  Biquad crackBand = Biquad::HighPass(2500.0f, 0.7f);
  float thumpPhase = 0.0f;
  for (std::size_t i = 0; i < dry.size(); ++i) {
    const float t = static_cast<float>(i) / RATE;
    const float noise = random.Signed();
    float s = 0.0f;
    // The bullet's crack: a very short N-wave and a hiss of shock, before the muzzle blast arrives.
    if (crack > 0.0f) {
      constexpr float N_WAVE = 0.00035f;
      const float nWave = t < N_WAVE ? 1.0f - 2.0f * t / N_WAVE : 0.0f;
      s += crack * (nWave * 0.8f + crackBand.Step(noise) * std::exp(-t / 0.0012f) * 0.6f);
    }
    const float tb = t - lead;
    if (tb >= 0.0f) {
      // The pressure pulse: a steep front, a fall through zero and a negative phase.
      const float x = tb / pulse;
      const float front = std::min(1.0f, tb / 0.00012f);
      const float pressure = x < 6.0f ? front * (1.0f - x) * std::exp(-1.6f * x) : 0.0f;
      const float blast =
          blastTop.Step(blastBand.Step(noise)) * std::exp(-tb / blastDecay) * Attack(tb, 0.0002f) * 3.2f;
      const float gasNoise = gas.Step(noise) * std::exp(-tb / (blastDecay * 3.0f)) * Attack(tb, 0.0004f) * 2.0f;
      thumpPhase += TWO_PI * thumpHz * (1.0f + 1.2f * std::exp(-tb / 0.012f)) / RATE;
      const float thumpEnvelope = std::exp(-tb / thumpDecay) * Attack(tb, 0.0006f);
      const float body = (std::sin(thumpPhase) * 0.7f + thumpNoise.Step(noise) * 3.0f) * thumpEnvelope * thump;
      float metal = 0.0f;
      if (ring > 0.0f) {
        metal = (std::sin(TWO_PI * ring * tb) * 0.6f + std::sin(TWO_PI * ring * 1.47f * tb) * 0.35f +
                 std::sin(TWO_PI * ring * 2.09f * tb) * 0.2f) *
                std::exp(-tb / 0.05f) * 0.1f * Attack(tb, 0.001f);
      }
      s += pressure * (suppressed ? 0.5f : 1.0f) + blast * (suppressed ? 0.45f : 1.0f) + gasNoise + body + metal;
    }
    dry[i] = s;
  }

  // The place: close reflections off the walls or the ground, a room that dulls as it dies, far echoes.
  std::vector<float> out = dry;
  const float slapMs = r.Number("slapMs", 0.0f);
  const float slap = r.Number("slap", 0.0f);
  if (slapMs > 0.0f && slap > 0.0f) {
    constexpr std::array<std::pair<float, float>, 4> TAPS = {
        {{1.0f, 1.0f}, {1.73f, 0.7f}, {2.61f, 0.5f}, {3.47f, 0.33f}}};
    for (const auto& [delay, gain] : TAPS) {
      const auto offset = static_cast<std::size_t>(Frames(slapMs * delay / 1000.0f));
      LowPass wall(4500.0f / delay);
      for (std::size_t i = offset; i < out.size(); ++i) out[i] += wall.Step(dry[i - offset]) * slap * gain;
    }
  }
  // Far echoes come back with their own reverberation, so they carry it along.
  std::vector<float> reverberant = dry;
  const float wet = r.Number("wet", 0.0f);
  if (wet > 0.0f) {
    Room room(r.Number("roomSize", 1.0f), r.Number("roomDecay", 0.8f), r.Number("roomDamp", 2500.0f));
    for (std::size_t i = 0; i < out.size(); ++i) {
      const float tail = room.Step(dry[i]) * wet * 3.0f;
      out[i] += tail;
      reverberant[i] += tail;
    }
  }
  const float echo = r.Number("echo", 0.0f);
  if (echo > 0.0f) {
    const float echoDelay = r.Number("echoDelay", 0.3f);
    constexpr std::array<std::pair<float, float>, 3> ECHOES = {{{1.0f, 1.0f}, {1.9f, 0.5f}, {2.7f, 0.25f}}};
    // A far slope or tree line answers from many points at once: each echo is a spread of reflections over
    // tens of milliseconds, duller the farther it travelled, so it comes back as a smeared rumble and not as
    // a second copy of the shot.
    constexpr int REFLECTIONS = 9;
    for (const auto& [delay, gain] : ECHOES) {
      const auto offset = static_cast<std::size_t>(Frames(echoDelay * delay));
      if (offset + static_cast<std::size_t>(Frames(0.3f)) > out.size()) break;  // no echo cut off by the end
      const float spread = 0.025f + 0.02f * delay;
      for (int k = 0; k < REFLECTIONS; ++k) {
        const auto at = offset + static_cast<std::size_t>(Frames(spread * random.Unit()));
        const float level = gain * echo * random.Range(0.2f, 0.5f) * (random.Unit() < 0.5f ? -1.0f : 1.0f);
        Biquad far = Biquad::LowPass(random.Range(700.0f, 1300.0f) / delay, 0.6f);
        LowPass smear(random.Range(400.0f, 900.0f) / delay);
        for (std::size_t i = at; i < out.size(); ++i) out[i] += smear.Step(far.Step(reverberant[i - at])) * level;
      }
    }
  }
  // Air and soft walls take the highs first: the tail dulls as it dies, from the whole band at the shot to
  // a low rumble by the end.
  LowPass dulling(16000.0f);
  const float attackSeconds = 0.03f;
  const float clipSeconds = static_cast<float>(out.size()) / RATE;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / RATE;
    if (t < attackSeconds) {
      dulling.Step(out[i]);
      continue;
    }
    const float u = std::min(1.0f, (t - attackSeconds) / std::max(0.05f, clipSeconds - attackSeconds));
    dulling.SetCutoff(16000.0f * std::pow(900.0f / 16000.0f, std::sqrt(u)));
    out[i] = dulling.Step(out[i]);
  }
  // The gun's own action and its cases are close by, after the shot's place has had its say.
  std::vector<float> action(out.size(), 0.0f);
  AddAction(action, static_cast<Action>(std::lround(r.Number("action", 0.0f))), r.Number("actionAt", 0.3f),
            r.Number("actionGain", 1.0f), random);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] += action[i];
  RemoveOffset(out);
  SoftClip(out, r.Number("drive", 2.5f));
  Normalize(out, 0.93f);
  FadeOut(out, 0.1f);
  return out;
}

std::vector<float> Reload(const SoundRecipe& r) {
  Random random(static_cast<std::uint64_t>(r.Number("seed", 2.0f)));
  std::vector<float> samples(static_cast<std::size_t>(Frames(r.Number("length", 1.25f))));
  AddStrike(samples, 0.03f, SteelModes(3200.0f), 0.35f, random);  // the release button
  AddScrape(samples, 0.06f, 0.1f, 1500.0f, 0.25f, random);        // the magazine slides out
  AddStrike(samples, 0.16f, {{850.0f, 0.02f, 1.0f}, {1900.0f, 0.012f, 0.5f}}, 0.3f, random);
  AddScrape(samples, 0.42f, 0.09f, 1700.0f, 0.3f, random);  // a fresh one goes in
  AddStrike(samples, 0.51f, {{620.0f, 0.03f, 1.0f}, {1450.0f, 0.018f, 0.6f}, {3100.0f, 0.008f, 0.4f}}, 0.8f,
            random);  // and seats
  AddStrike(samples, 0.515f, SteelModes(3600.0f), 0.3f, random);
  AddStrike(samples, 0.8f, SteelModes(2600.0f), 0.3f, random);    // the slide caught by the hand
  AddScrape(samples, 0.82f, 0.1f, 2400.0f, 0.4f, random);         // pulled back
  AddStrike(samples, 0.92f, SteelModes(1900.0f), 0.55f, random);  // at the stop
  AddScrape(samples, 1.0f, 0.03f, 2600.0f, 0.35f, random);        // let go: it runs forward
  AddStrike(samples, 1.03f, SteelModes(1500.0f), 1.0f, random);   // and slams home
  AddStrike(samples, 1.032f, {{4200.0f, 0.01f, 1.0f}, {6800.0f, 0.006f, 0.5f}}, 0.4f, random);
  Room room(0.5f, 0.3f, 3500.0f);
  for (float& s : samples) s += room.Step(s) * 0.4f;
  Normalize(samples, 0.9f);
  FadeOut(samples, 0.03f);
  return samples;
}

std::vector<float> EmptyClick(const SoundRecipe& r) {
  Random random(static_cast<std::uint64_t>(r.Number("seed", 3.0f)));
  std::vector<float> samples(static_cast<std::size_t>(Frames(0.12f)));
  AddStrike(samples, 0.004f, SteelModes(3400.0f), 1.0f, random);
  AddStrike(samples, 0.01f, SteelModes(1800.0f), 0.5f, random);
  Normalize(samples, 0.8f);
  FadeOut(samples, 0.01f);
  return samples;
}

// ---------------------------------------------------------------------------------------------------
// Taser zaps: a high-voltage buzz (a rich harmonic tone from the pulse transformer, with or without a
// whine above it) and the arc itself: irregular sharp discharges, each a spike and a short ring of
// noise, with a sizzle of plasma between them. A "ratchet" gates the whole arc at a few pulses a
// second. Every periodic part repeats a whole number of times in the loop and the random parts are
// blended across the seam, so the end runs on into the start; the loop then starts at its smoothest
// moment, so the join is as quiet as the quietest point of the arc.
//
// Numbers: buzzHz, harmonics (how many), harsh (0..1, waveshaping of the buzz), buzz (gain), whineHz
// (0 = none), whine (gain), crackle (discharges a second), snap (their gain), snapHz (their ring),
// sizzle (gain of the arc's hiss), ratchetHz (0 = a continuous arc), duty (of a ratchet pulse),
// drive, length, seed.

std::vector<float> ZapLoop(const SoundRecipe& r) {
  Random random(static_cast<std::uint64_t>(r.Number("seed", 4.0f)));
  const float loopSeconds = r.Number("length", 1.0f);
  const int loopFrames = Frames(loopSeconds);
  const int fadeFrames = Frames(0.08f);
  const float buzzHz = LoopFrequency(r.Number("buzzHz", 180.0f), loopSeconds);
  const int harmonics = std::max(1, static_cast<int>(std::lround(r.Number("harmonics", 24.0f))));
  const float harsh = r.Number("harsh", 0.5f);
  const float buzzGain = r.Number("buzz", 0.5f);
  const float whineHz = r.Number("whineHz", 0.0f) > 0.0f ? LoopFrequency(r.Number("whineHz", 0.0f), loopSeconds) : 0.0f;
  const float whine = r.Number("whine", 0.0f);
  const float wobbleHz = LoopFrequency(r.Number("wobbleHz", 5.0f), loopSeconds);
  const float crackle = r.Number("crackle", 120.0f);
  const float snap = r.Number("snap", 1.0f);
  const float sizzle = r.Number("sizzle", 0.2f);
  const float ratchetHz =
      r.Number("ratchetHz", 0.0f) > 0.0f ? LoopFrequency(r.Number("ratchetHz", 0.0f), loopSeconds) : 0.0f;
  const float duty = r.Number("duty", 0.5f);
  std::vector<float> raw(static_cast<std::size_t>(loopFrames + fadeFrames));

  // Discharges first: when, how strong, how long they ring.
  std::vector<float> spikes(raw.size(), 0.0f);
  Biquad ringBand = Biquad::BandPass(r.Number("snapHz", 4500.0f), 1.3f);
  Biquad ringTop = Biquad::LowPass(12000.0f, 0.7f);
  float ring = 0.0f;
  float ringDecay = 0.002f;
  std::vector<float> arc(raw.size(), 0.0f);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const float t = static_cast<float>(i) / RATE;
    const float gate = ratchetHz > 0.0f ? (ratchetHz * t - std::floor(ratchetHz * t) < duty ? 1.0f : 0.0f) : 1.0f;
    if (gate > 0.0f && random.Unit() < crackle / RATE) {
      const float strength = 0.25f + 0.75f * random.Unit() * random.Unit();
      const float sign = random.Unit() < 0.5f ? -1.0f : 1.0f;
      spikes[i] += sign * strength;
      if (i + 1 < spikes.size()) spikes[i + 1] -= sign * strength * 0.6f;
      ring = std::max(ring, strength);
      ringDecay = random.Range(0.0006f, 0.004f);
    }
    ring *= std::exp(-1.0f / (ringDecay * RATE));
    arc[i] = ringTop.Step(ringBand.Step(random.Signed())) * ring * 3.0f + spikes[i];
  }

  LowPass flicker(40.0f);
  Biquad hissBand = Biquad::BandPass(r.Number("snapHz", 4500.0f) * 0.8f, 0.8f);
  float gateLevel = ratchetHz > 0.0f ? 0.0f : 1.0f;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const float t = static_cast<float>(i) / RATE;
    // A slight wobble of the buzz's pitch, periodic in the loop.
    const float phase = buzzHz * t + 0.004f * buzzHz / (TWO_PI * wobbleHz) * std::sin(TWO_PI * wobbleHz * t);
    float tone = 0.0f;
    for (int k = 1; k <= harmonics && static_cast<float>(k) * buzzHz < 14000.0f; ++k) {
      // Odd harmonics stronger, as from a transformer driven near saturation.
      const float weight = (k % 2 == 1 ? 1.0f : 0.55f) / std::pow(static_cast<float>(k), 1.25f - 0.6f * harsh);
      tone += weight * std::sin(TWO_PI * static_cast<float>(k) * phase);
    }
    tone = std::tanh(tone * (1.0f + 3.0f * harsh)) * buzzGain;
    if (whineHz > 0.0f) tone += whine * std::sin(TWO_PI * whineHz * t + 0.6f * std::sin(TWO_PI * wobbleHz * t));
    float gate = 1.0f;
    if (ratchetHz > 0.0f) {
      const float target = ratchetHz * t - std::floor(ratchetHz * t) < duty ? 1.0f : 0.15f;
      gateLevel += (target - gateLevel) * (target > gateLevel ? 0.08f : 0.004f);
      gate = gateLevel;
    }
    const float hiss = hissBand.Step(random.Signed()) * (0.5f + std::abs(flicker.Step(random.Signed())) * 8.0f);
    raw[i] = (tone + hiss * sizzle) * gate + arc[i] * snap;
  }
  std::vector<float> loop = CloseLoop(raw, loopFrames);
  SoftClip(loop, r.Number("drive", 2.0f));
  Normalize(loop, 0.9f);
  return StartAtQuietestJoin(std::move(loop));
}

std::vector<float> ZapStart(const SoundRecipe& r) {
  Random random(static_cast<std::uint64_t>(r.Number("seed", 5.0f)));
  std::vector<float> samples(static_cast<std::size_t>(Frames(0.5f)));
  Biquad hiss = Biquad::BandPass(4000.0f, 0.8f);
  float phase = 0.0f;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = static_cast<float>(i) / RATE;
    phase += (120.0f + 500.0f * t) / RATE;
    const float saw = (phase - std::floor(phase)) * 2.0f - 1.0f;
    const float envelope = Attack(t, 0.004f) * std::exp(-t / 0.12f);
    samples[i] = (saw * 0.5f + hiss.Step(random.Signed()) * 1.5f) * envelope;
  }
  AddStrike(samples, 0.0f, {{4800.0f, 0.004f, 1.0f}, {7300.0f, 0.003f, 0.5f}}, 1.2f, random);
  SoftClip(samples, 1.8f);
  Normalize(samples, 0.85f);
  FadeOut(samples, 0.12f);
  return samples;
}

// ---------------------------------------------------------------------------------------------------
// Hair clippers: the blade driven at the motor's rate, a buzzy wave rich in harmonics (even ones from
// the blade's lopsided swing), coloured by the housing's resonances for the nasal tone, the teeth
// chattering once a stroke, a loose part rattling every other stroke, a slow wobble of pitch and
// loudness. The app loops a clipper by starting its clip again `overlap` seconds before the end, so the
// motor runs with a period of length - overlap: its pitch and wobble repeat a whole number of times in
// it, its noise is blended across the join, and the clip plays one period and then the start once more.
// The head fades in over the overlap and the tail fades out over it by curves that add up to one, so
// the two plays crossfade at an even level and never louder than either.
//
// Numbers: motorHz, bladeHz (the housing's upper resonance), nasal (its weight), knock (the blade's
// ring there), buzz (0..1, how hard the wave is clipped), rattle, wobbleHz, wobble (fraction of the
// pitch), overlap (seconds), length, seed.

std::vector<float> ClipperLoop(const SoundRecipe& r) {
  Random random(static_cast<std::uint64_t>(r.Number("seed", 6.0f)));
  const float length = std::clamp(r.Number("length", 2.5f), 1.5f, 6.0f);
  const float overlap = std::clamp(r.Number("overlap", 0.3f), 0.05f, length / 2.0f);
  const int periodFrames = static_cast<int>(std::lround((length - overlap) * RATE));
  const float period = static_cast<float>(periodFrames) / RATE;
  const int blendFrames = Frames(std::min(0.1f, overlap));
  const float motorHz = LoopFrequency(r.Number("motorHz", 120.0f), period);
  const float nasal = r.Number("nasal", 0.6f);
  const float buzz = r.Number("buzz", 0.5f);
  const float rattle = r.Number("rattle", 0.5f);
  const float wobbleHz = LoopFrequency(r.Number("wobbleHz", 4.0f), period);
  const float wobble = r.Number("wobble", 0.008f);
  const float bladeHz = r.Number("bladeHz", 2800.0f);
  const float bladeKnock = r.Number("knock", 0.4f);
  // The filters and the noise run in from a second before the period, so the period starts settled.
  const int settleFrames = Frames(1.0f);
  std::vector<float> raw(static_cast<std::size_t>(settleFrames + periodFrames + blendFrames));
  Biquad housing = Biquad::BandPass(bladeHz, 3.0f);
  Biquad nose = Biquad::BandPass(bladeHz * 0.31f, 2.0f);
  Biquad teethBand = Biquad::HighPass(2500.0f, 0.7f);
  Biquad teethTop = Biquad::LowPass(8000.0f, 0.7f);
  int stroke = 0;
  float chatter = 0.0f;
  float lastPhase = 0.0f;
  const float drive = 1.0f + 4.0f * buzz;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const float t = static_cast<float>(static_cast<int>(i) - settleFrames) / RATE;
    // The phase in closed form: a whole number of strokes and wobbles a period.
    const float cycles = motorHz * t - wobble * motorHz / (TWO_PI * wobbleHz) * std::cos(TWO_PI * wobbleHz * t);
    const float phase = cycles - std::floor(cycles);
    const float hz = motorHz * (1.0f + wobble * std::sin(TWO_PI * wobbleHz * t));
    if (phase < lastPhase) {
      ++stroke;
      chatter = random.Range(0.6f, 1.0f);
    }
    lastPhase = phase;
    chatter *= std::exp(-1.0f / (0.0012f * RATE));
    // The blade knocks at the end of each stroke and rings briefly at the housing's resonance.
    const float sinceStroke = phase / hz;
    const float knock = std::exp(-sinceStroke / 0.0009f) * std::sin(TWO_PI * bladeHz * sinceStroke) * bladeKnock;
    const float w = TWO_PI * phase;
    float wave =
        std::tanh(drive * (std::sin(w) + 0.45f * std::sin(2.0f * w + 0.8f) + 0.2f * std::sin(3.0f * w + 0.3f))) /
        std::tanh(drive);
    if (stroke % 2 == 1) wave *= 1.0f - 0.12f * rattle;  // the loose part knocks every other stroke
    const float colour = housing.Step(wave) * 2.2f + nose.Step(wave) * 1.6f;
    const float teeth = teethTop.Step(teethBand.Step(random.Signed())) * chatter * rattle * 0.8f;
    const float level = 1.0f + 0.5f * wobble * 10.0f * std::sin(TWO_PI * wobbleHz * t + 1.0f);
    raw[i] = (wave * (1.0f - 0.5f * nasal) + colour * nasal + knock + teeth) * level;
  }
  RemoveOffset(raw);
  std::vector<float> steady(raw.begin() + settleFrames, raw.end());
  std::vector<float> loop = CloseLoop(steady, periodFrames);
  SoftClip(loop, 1.3f);
  Normalize(loop, 0.88f);

  // One period, then its start again; faded in and out over the overlap by curves that sum to one.
  const int overlapFrames = static_cast<int>(std::lround(overlap * RATE));
  std::vector<float> samples(static_cast<std::size_t>(periodFrames + overlapFrames));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = loop[i % loop.size()];
  for (int i = 0; i < overlapFrames; ++i) {
    const float in = SmoothRamp(static_cast<float>(i), static_cast<float>(overlapFrames));
    samples[static_cast<std::size_t>(i)] *= in;
    samples[static_cast<std::size_t>(periodFrames + i)] *= 1.0f - in;
  }
  return samples;
}

// A bomb timer's beep: a clean tone with a touch of the third harmonic of a piezo, with rounded ends.
std::vector<float> Beep(const SoundRecipe& r) {
  const float hz = r.Number("hz", 2700.0f);
  const float length = r.Number("length", 0.12f);
  std::vector<float> samples(static_cast<std::size_t>(Frames(length)));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = static_cast<float>(i) / RATE;
    // The piezo rings down over the last third rather than stopping at full level.
    const float release = length / 3.0f;
    const float envelope = SmoothRamp(t, 0.005f) * SmoothRamp(length - t, release) * SmoothRamp(length - t, release);
    samples[i] = (std::sin(TWO_PI * hz * t) + 0.12f * std::sin(3.0f * TWO_PI * hz * t)) * envelope;
  }
  Normalize(samples, 0.8f);
  return samples;
}

std::vector<float> Tick(const SoundRecipe& r) {
  Random random(static_cast<std::uint64_t>(r.Number("seed", 7.0f)));
  std::vector<float> samples(static_cast<std::size_t>(Frames(0.08f)));
  AddStrike(samples, 0.002f, SteelModes(3000.0f), 1.0f, random);
  AddStrike(samples, 0.004f, {{1200.0f, 0.008f, 1.0f}}, 0.5f, random);
  Normalize(samples, 0.75f);
  FadeOut(samples, 0.01f);
  return samples;
}

// ---------------------------------------------------------------------------------------------------
// The explosion: a heavy pressure pulse and crack, a boom that sinks in pitch, a rolling rumble with a
// roar in the low mids (what a phone speaker can carry), debris and grit falling back and thinning
// out, and the landscape answering.
//
// Numbers: length, boomHz, rumbleDecay, debris (how many pieces), seed.

std::vector<float> Explosion(const SoundRecipe& r) {
  Random random(static_cast<std::uint64_t>(r.Number("seed", 8.0f)));
  const float length = r.Number("length", 2.6f);
  const float boomHz = r.Number("boomHz", 55.0f);
  const float rumbleDecay = r.Number("rumbleDecay", 0.8f);
  std::vector<float> dry(static_cast<std::size_t>(Frames(length)));
  Biquad rumbleLow = Biquad::LowPass(160.0f, 0.8f);
  Biquad roarBand = Biquad::BandPass(420.0f, 0.7f);
  Biquad crackBand = Biquad::HighPass(1800.0f, 0.7f);
  LowPass roll1(3.0f);
  LowPass roll2(7.0f);
  float phase = 0.0f;
  constexpr float PULSE = 0.004f;
  for (std::size_t i = 0; i < dry.size(); ++i) {
    const float t = static_cast<float>(i) / RATE;
    const float noise = random.Signed();
    const float x = t / PULSE;
    const float pressure = x < 8.0f ? std::min(1.0f, t / 0.0002f) * (1.0f - x) * std::exp(-1.2f * x) : 0.0f;
    phase += TWO_PI * boomHz * (0.5f + 1.5f * std::exp(-t / 0.12f)) / RATE;
    const float boom = std::sin(phase) * std::exp(-t / 0.6f) * Attack(t, 0.002f);
    // Slow random swells: the rumble rolls rather than simply fading.
    const float rolling =
        0.6f + std::abs(roll1.Step(random.Signed())) * 25.0f + std::abs(roll2.Step(random.Signed())) * 12.0f;
    const float rumble = rumbleLow.Step(noise) * 5.0f * rolling * std::exp(-t / rumbleDecay) * Attack(t, 0.006f);
    const float roar = roarBand.Step(noise) * 3.0f * std::exp(-t / (rumbleDecay * 0.45f)) * Attack(t, 0.003f);
    const float crack = crackBand.Step(noise) * std::exp(-t / 0.025f) * Attack(t, 0.0002f);
    dry[i] = pressure * 1.4f + boom * 1.2f + rumble + roar + crack * 0.5f;
  }
  // Debris: stones, metal and grit falling back, most of it early.
  const int pieces = static_cast<int>(std::lround(r.Number("debris", 70.0f)));
  for (int k = 0; k < pieces; ++k) {
    const float at = 0.12f + std::pow(random.Unit(), 1.8f) * (length - 0.45f);
    const float level = random.Range(0.06f, 0.3f) * std::exp(-at / 1.6f);
    const float hz = random.Range(700.0f, 4200.0f);
    if (random.Unit() < 0.3f) {
      AddStrike(dry, at, SteelModes(hz * 1.4f), level * 0.7f, random);
    } else {
      AddStrike(dry, at, {{hz, random.Range(0.004f, 0.012f), 1.0f}, {hz * 2.3f, 0.004f, 0.5f}}, level, random);
    }
  }
  std::vector<float> out = dry;
  Room land(1.8f, 2.2f, 1200.0f);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] += land.Step(dry[i]) * 0.9f;
  const auto echo = static_cast<std::size_t>(Frames(0.42f));
  Biquad far = Biquad::LowPass(700.0f, 0.6f);
  for (std::size_t i = echo; i < out.size(); ++i) out[i] += far.Step(dry[i - echo]) * 0.35f;
  RemoveOffset(out);
  SoftClip(out, 2.4f);
  Normalize(out, 0.93f);
  FadeOut(out, 0.4f);
  return out;
}

std::vector<float> Tap(const SoundRecipe&) {
  // Long enough for the decay to reach -60 dB before the end: a click cut off early clicks twice.
  std::vector<float> samples(static_cast<std::size_t>(Frames(0.14f)));
  float phase = 0.0f;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = static_cast<float>(i) / RATE;
    phase += TWO_PI * (600.0f + 700.0f * std::exp(-t / 0.012f)) / RATE;
    samples[i] = std::sin(phase) * std::exp(-t / 0.018f) * Attack(t, 0.001f);
  }
  Normalize(samples, 0.7f);
  FadeOut(samples, 0.01f);
  return samples;
}

std::vector<float> SynthesizeOneShotOrLoop(const SoundRecipe& recipe) {
  const std::string& name = recipe.recipe;
  if (name == "gunshot") return Gunshot(recipe);
  if (name == "reload") return Reload(recipe);
  if (name == "empty-click") return EmptyClick(recipe);
  if (name == "zap-loop") return ZapLoop(recipe);
  if (name == "zap-start") return ZapStart(recipe);
  if (name == "clipper-loop") return ClipperLoop(recipe);
  if (name == "beep") return Beep(recipe);
  if (name == "tick") return Tick(recipe);
  if (name == "explosion") return Explosion(recipe);
  if (name == "tap") return Tap(recipe);
  throw std::invalid_argument("unknown sound recipe '" + name + "' for " + recipe.address);
}

}  // namespace

bool IsSeamlessLoop(const SoundRecipe& recipe) { return recipe.recipe == "zap-loop"; }

std::vector<float> SynthesizeSound(const SoundRecipe& recipe) {
  std::vector<float> samples = SynthesizeOneShotOrLoop(recipe);
  if (!IsSeamlessLoop(recipe) && !samples.empty()) {
    // Whatever a recipe makes, a one-shot starts and ends on zero: no click before or after it. A clip
    // that opens at full pressure (a bullet's crack) gets a rise of a few samples in front, which keeps
    // its front steep where a fade would take it off.
    if (std::abs(samples.front()) > 1e-3f) {
      const float first = samples.front();
      std::vector<float> rise(static_cast<std::size_t>(EDGE_FADE_FRAMES));
      for (int i = 0; i < EDGE_FADE_FRAMES; ++i) {
        rise[static_cast<std::size_t>(i)] =
            first * SmoothRamp(static_cast<float>(i), static_cast<float>(EDGE_FADE_FRAMES));
      }
      samples.insert(samples.begin(), rise.begin(), rise.end());
    }
    samples.back() = 0.0f;
  }
  return samples;
}

}  // namespace content::generator
