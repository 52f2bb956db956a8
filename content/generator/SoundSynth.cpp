/*
 * Builds each sound effect as a buffer of float samples from the numbers of one recipe.
 * SynthesizeSound picks a generator by name; the generator sizes its buffer with Frames, fills it
 * sample by sample from oscillators and filtered noise, and may lay AddClick bursts on top. The
 * order of the finishing steps matters: SoftClip changes the peak, so Normalize comes after it,
 * and a FadeOut comes last. The two loops go through CloseLoop instead of a fade. Generators that
 * use noise seed their own Random, so adding, removing or moving a draw changes all the noise
 * after it.
 */
#include "content/generator/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "content/generator/Geometry.h"
#include "content/generator/Random.h"
#include "content/generator/WavFile.h"

namespace content::generator {

namespace {

constexpr float RATE = static_cast<float>(SAMPLE_RATE);
constexpr float TWO_PI = 2.0f * PI;

// Rounds to the nearest sample and gives at least 1, so buffers are never empty and a frame count
// can be used as a divisor. It also means that time 0 maps to index 1, not 0.
int Frames(float seconds) { return std::max(1, static_cast<int>(std::lround(seconds * RATE))); }

// One-pole filter: each Step moves the output by the fraction _a of its distance to the input. For
// a positive hz that fraction lies between 0 and 1, so the output cannot run away. The state
// carries over from call to call, so each signal needs its own instance, stepped once per sample.
class LowPass {
 public:
  explicit LowPass(float hz) : _a(1.0f - std::exp(-TWO_PI * hz / RATE)) {}
  float Step(float x) { return _y += _a * (x - _y); }

 private:
  float _a;
  float _y = 0.0f;
};

class HighPass {
 public:
  explicit HighPass(float hz) : _low(hz) {}
  // What the low-pass keeps is taken away from the input, so a steady level fades to zero and only
  // fast changes remain.
  float Step(float x) { return x - _low.Step(x); }

 private:
  LowPass _low;
};

// Band-pass biquad with unit peak gain.
class BandPass {
 public:
  BandPass(float hz, float q) {
    // The cap at 0.45 of the sample rate keeps w below pi, so sin(w) and alpha stay positive and
    // the filter stays stable for a very high hz. A larger q gives a narrower band.
    const float w = TWO_PI * std::min(hz, RATE * 0.45f) / RATE;
    const float alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    // Everything is divided by a0 here so that Step needs no division. The middle input
    // coefficient of this filter is zero, which is why Step has no _x1 term.
    _b0 = alpha / a0;
    _b2 = -alpha / a0;
    _a1 = -2.0f * std::cos(w) / a0;
    _a2 = (1.0f - alpha) / a0;
  }
  float Step(float x) {
    const float y = _b0 * x + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    // The older value must be saved before the newer one overwrites it, for inputs and outputs
    // alike.
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return y;
  }

 private:
  float _b0, _b2, _a1, _a2;
  float _x1 = 0.0f, _x2 = 0.0f, _y1 = 0.0f, _y2 = 0.0f;
};

// Linear ramp from 0 to 1 that keeps a sound from starting with a jump: Attack(0.001, 0.004) is
// 0.25. A length of zero or less means no ramp.
float Attack(float t, float seconds) { return seconds > 0.0f && t < seconds ? t / seconds : 1.0f; }

void Normalize(std::vector<float>& samples, float peak) {
  float loudest = 0.0f;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  // A practically silent buffer is left alone; dividing by its peak would blow up rounding noise
  // or divide by zero.
  if (loudest <= 1e-6f) return;
  for (float& s : samples) s *= peak / loudest;
}

void SoftClip(std::vector<float>& samples, float drive) {
  // tanh holds the result within -1..1 and presses loud samples more than quiet ones. With drive
  // 1.6, 1.0 becomes about 0.92 and 0.1 about 0.16, so a ratio of 10 shrinks to about 6.
  for (float& s : samples) s = std::tanh(s * drive);
}

void FadeOut(std::vector<float>& samples, float seconds) {
  // Works backwards from the last sample, which is multiplied by 0. Four frames end with the gains
  // 0.75, 0.5, 0.25, 0. A fade longer than the buffer is cut to its size.
  const int frames = std::min(static_cast<int>(samples.size()), Frames(seconds));
  for (int i = 0; i < frames; ++i) {
    samples[samples.size() - 1 - static_cast<std::size_t>(i)] *= static_cast<float>(i) / static_cast<float>(frames);
  }
}

// A short filtered noise burst, the building block of every mechanical click.
void AddClick(std::vector<float>& samples, float atSeconds, float hz, float decaySeconds, float gain, Random& random) {
  BandPass band(hz, 3.0f);
  const int start = Frames(atSeconds);
  // After seven decay times the envelope is below a thousandth (exp(-7) is about 0.0009), so
  // stopping there leaves no audible step.
  const int length = Frames(decaySeconds * 7.0f);
  // A click that runs past the end of the buffer is cut off. It then also draws fewer random
  // numbers, which shifts the noise of whatever follows.
  for (int j = 0; j < length && start + j < static_cast<int>(samples.size()); ++j) {
    const float t = static_cast<float>(j) / RATE;
    const float ring = std::sin(TWO_PI * hz * 1.3f * t) * 0.4f;
    samples[static_cast<std::size_t>(start + j)] +=
        gain * std::exp(-t / decaySeconds) * (band.Step(random.Signed()) * 2.5f + ring);
  }
}

// Rounds a frequency so that a whole number of its periods fits in the loop.
float LoopFrequency(float hz, float loopSeconds) {
  // For 70.4 Hz in a loop of 0.5 s, 35.2 periods round to 35, which gives 70 Hz. At least one
  // period is kept, so the result is never zero. loopSeconds must be above zero.
  return std::max(1.0f, std::round(hz * loopSeconds)) / loopSeconds;
}

// `raw` holds loop + fade frames; the extra tail is blended into the head so the end meets the start.
std::vector<float> CloseLoop(const std::vector<float>& raw, int loopFrames) {
  // At i = 0 the result is raw[loopFrames], the sample that directly follows the loop's last one,
  // so the wrap continues the signal. The weight then moves over to the head itself. The tail must
  // not be longer than the loop, since the blend writes one loop sample per tail sample.
  const int fade = static_cast<int>(raw.size()) - loopFrames;
  std::vector<float> loop(raw.begin(), raw.begin() + loopFrames);
  for (int i = 0; i < fade; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(fade);
    loop[static_cast<std::size_t>(i)] = raw[static_cast<std::size_t>(i)] * t +
                                        raw[static_cast<std::size_t>(loopFrames + i)] * (1.0f - t);
  }
  return loop;
}

std::vector<float> Gunshot(const SoundRecipe& r) {
  // The cast drops the fraction, so seeds 2.0 and 2.9 give the same noise.
  Random random(static_cast<std::uint64_t>(r.Number("seed", 1.0f)));
  const float crackDecay = r.Number("crackDecay", 0.035f);
  const float boomHz = r.Number("boomHz", 150.0f);
  const float boomDecay = r.Number("boomDecay", 0.12f);
  const float tailDecay = r.Number("tailDecay", 0.25f);
  const float ring = r.Number("ring", 0.0f);
  std::vector<float> samples(static_cast<std::size_t>(Frames(r.Number("length", 0.8f))));
  HighPass crackFilter(1800.0f);
  LowPass tailFilter(r.Number("tailCutoff", 2000.0f));
  LowPass tailFilter2(r.Number("tailCutoff", 2000.0f) * 1.5f);
  float phase = 0.0f;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = static_cast<float>(i) / RATE;
    const float noise = random.Signed();
    const float crack = crackFilter.Step(noise) * std::exp(-t / crackDecay) * Attack(t, 0.0008f);
    // The pitch falls from boomHz to 0.45 of it, from 150 to 67.5 Hz by default. Because it
    // changes, the phase is summed step by step; sin(TWO_PI * f * t) with a moving f would give
    // the wrong pitch.
    phase += TWO_PI * boomHz * (0.45f + 0.55f * std::exp(-t / 0.04f)) / RATE;
    const float boom = std::sin(phase) * std::exp(-t / boomDecay) * Attack(t, 0.0015f);
    // Two low-passes in a row cut the highs more steeply than one. The tail shares its noise draw
    // with the crack.
    const float tail = tailFilter2.Step(tailFilter.Step(noise)) * std::exp(-t / tailDecay) * 2.2f * Attack(t, 0.003f);
    float metal = 0.0f;
    if (ring > 0.0f) {
      // The second partial at 1.51 times the first is not a whole multiple, which makes the ring
      // sound like metal rather than a musical note.
      metal = (std::sin(TWO_PI * ring * t) * 0.6f + std::sin(TWO_PI * ring * 1.51f * t) * 0.4f) * std::exp(-t / 0.09f) * 0.25f;
    }
    samples[i] = crack * 1.1f + boom * 1.0f + tail + metal;
  }
  // Added before the echo is made, so the echoes repeat these clicks too.
  if (r.Number("mechanical", 0.0f) > 0.0f) {
    AddClick(samples, 0.07f, 3600.0f, 0.004f, 0.35f, random);
    AddClick(samples, 0.11f, 2800.0f, 0.005f, 0.3f, random);
  }
  const float echo = r.Number("echo", 0.0f);
  if (echo > 0.0f) {
    // Echoes read from this untouched copy; reading from samples would feed each echo into the
    // next. An echo of 0.5 gives repeats at 0.5, 0.25 and 0.125, and a delay longer than the sound
    // adds nothing.
    const std::vector<float> dry = samples;
    for (const auto& [delay, gain] : {std::pair{0.11f, echo}, std::pair{0.23f, echo * echo}, std::pair{0.37f, echo * echo * echo}}) {
      const auto offset = static_cast<std::size_t>(Frames(delay));
      LowPass dull(1500.0f);
      for (std::size_t i = offset; i < samples.size(); ++i) samples[i] += dull.Step(dry[i - offset]) * gain;
    }
  }
  SoftClip(samples, 1.6f);
  Normalize(samples, 0.92f);
  FadeOut(samples, 0.03f);
  return samples;
}

std::vector<float> Reload(const SoundRecipe& r) {
  Random random(static_cast<std::uint64_t>(r.Number("seed", 2.0f)));
  std::vector<float> samples(static_cast<std::size_t>(Frames(0.8f)));
  AddClick(samples, 0.03f, 3000.0f, 0.006f, 0.7f, random);  // magazine released
  AddClick(samples, 0.26f, 900.0f, 0.018f, 1.0f, random);   // magazine seated
  AddClick(samples, 0.27f, 3400.0f, 0.004f, 0.6f, random);
  // The slide pulled back: a short scrape.
  {
    BandPass scrape(2500.0f, 1.5f);
    // The scrape ends at 0.53 s, inside the fixed 0.8 s buffer. The loop below has no bounds check
    // and relies on that.
    const int start = Frames(0.46f);
    const int length = Frames(0.07f);
    for (int j = 0; j < length; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(length);
      // The half sine starts and ends near zero, so the scrape swells and dies without a click of
      // its own.
      samples[static_cast<std::size_t>(start + j)] += scrape.Step(random.Signed()) * std::sin(PI * t) * 1.4f;
    }
  }
  AddClick(samples, 0.6f, 2200.0f, 0.01f, 1.0f, random);  // and let go
  AddClick(samples, 0.605f, 4200.0f, 0.004f, 0.6f, random);
  Normalize(samples, 0.85f);
  FadeOut(samples, 0.02f);
  return samples;
}

std::vector<float> EmptyClick(const SoundRecipe& r) {
  Random random(static_cast<std::uint64_t>(r.Number("seed", 3.0f)));
  std::vector<float> samples(static_cast<std::size_t>(Frames(0.12f)));
  AddClick(samples, 0.004f, 4000.0f, 0.005f, 1.0f, random);
  // Starts 6 ms after the first click, while that one is still ringing, so the two are heard as
  // one sound.
  AddClick(samples, 0.01f, 1800.0f, 0.008f, 0.5f, random);
  Normalize(samples, 0.8f);
  FadeOut(samples, 0.01f);
  return samples;
}

std::vector<float> ZapLoop(const SoundRecipe& r) {
  Random random(static_cast<std::uint64_t>(r.Number("seed", 4.0f)));
  const float loopSeconds = r.Number("length", 1.0f);
  const float buzz = LoopFrequency(r.Number("buzzHz", 70.0f), loopSeconds);
  const float crackle = r.Number("crackle", 0.8f);
  const int loopFrames = Frames(loopSeconds);
  // The extra 0.06 s is the tail that CloseLoop blends into the head.
  std::vector<float> raw(static_cast<std::size_t>(loopFrames + Frames(0.06f)));
  HighPass hiss(r.Number("brightness", 5000.0f));
  BandPass body(buzz * 9.0f, 1.2f);
  float burst = 0.0f;
  float burstDecay = 0.005f;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const float t = static_cast<float>(i) / RATE;
    // The phase comes straight from t. With buzz rounded by LoopFrequency, head and tail are in
    // step in the crossfade and the tone does not cancel itself.
    const float cycle = buzz * t - std::floor(buzz * t);
    const float saw = cycle * 2.0f - 1.0f;
    const float square = cycle < 0.5f ? 1.0f : -1.0f;
    const float tone = body.Step(saw * 0.6f + square * 0.4f) * 2.5f + saw * 0.12f;
    const float hum = 0.75f + 0.25f * std::sin(TWO_PI * buzz * 2.0f * t);
    // Arcs flare up at random moments and die away within milliseconds.
    if (random.Unit() < crackle * 60.0f / RATE) {
      // The chance per sample amounts to about crackle * 60 arcs a second, 48 at the default 0.8.
      // A new arc replaces the level of the old one instead of adding to it.
      burst = random.Range(0.4f, 1.0f);
      burstDecay = random.Range(0.002f, 0.012f);
    }
    // This factor per sample brings the burst down to 1/e after burstDecay seconds.
    burst *= std::exp(-1.0f / (burstDecay * RATE));
    const float noise = hiss.Step(random.Signed());
    raw[i] = tone * hum * 0.55f + noise * (0.12f + burst * 1.1f);
  }
  SoftClip(raw, 1.8f);
  std::vector<float> loop = CloseLoop(raw, loopFrames);
  // Follows CloseLoop because the blend can change the peak. A FadeOut here would leave a dip at
  // every repeat.
  Normalize(loop, 0.85f);
  return loop;
}

std::vector<float> ZapStart(const SoundRecipe& r) {
  Random random(static_cast<std::uint64_t>(r.Number("seed", 5.0f)));
  std::vector<float> samples(static_cast<std::size_t>(Frames(0.35f)));
  HighPass hiss(3000.0f);
  float phase = 0.0f;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = static_cast<float>(i) / RATE;
    // Counted in cycles, not radians, as the saw needs only the fraction. The pitch climbs from 60
    // to about 200 Hz over the 0.35 s.
    phase += (60.0f + 400.0f * t) / RATE;
    const float saw = (phase - std::floor(phase)) * 2.0f - 1.0f;
    const float envelope = Attack(t, 0.01f) * std::exp(-t / 0.12f);
    samples[i] = (saw * 0.5f + hiss.Step(random.Signed()) * 0.9f) * envelope;
  }
  AddClick(samples, 0.0f, 5000.0f, 0.004f, 1.2f, random);
  SoftClip(samples, 1.5f);
  Normalize(samples, 0.85f);
  FadeOut(samples, 0.02f);
  return samples;
}

std::vector<float> ClipperLoop(const SoundRecipe& r) {
  Random random(static_cast<std::uint64_t>(r.Number("seed", 6.0f)));
  const float loopSeconds = r.Number("length", 1.2f);
  const float motor = LoopFrequency(r.Number("motorHz", 120.0f), loopSeconds);
  // In the default 1.2 s loop, 3 Hz makes 3.6 periods, rounded to 4, so the wobble runs at about
  // 3.33 Hz.
  const float wobble = LoopFrequency(3.0f, loopSeconds);
  const float rattle = r.Number("rattle", 0.6f);
  const int loopFrames = Frames(loopSeconds);
  std::vector<float> raw(static_cast<std::size_t>(loopFrames + Frames(0.06f)));
  BandPass blade(r.Number("bladeHz", 3200.0f), 2.0f);
  LowPass grit(motor * 6.0f);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const float t = static_cast<float>(i) / RATE;
    float hum = 0.0f;
    for (int k = 1; k <= 7; ++k) {
      // The second harmonic gets 0.9 instead of the 0.5 that the 1/k rule would give. Whole
      // multiples of motor also fit the loop.
      const float weight = k == 2 ? 0.9f : 1.0f / static_cast<float>(k);
      hum += std::sin(TWO_PI * motor * static_cast<float>(k) * t) * weight;
    }
    const float cycle = motor * t - std::floor(motor * t);
    const float square = grit.Step(cycle < 0.5f ? 1.0f : -1.0f);
    // The blades chatter once per motor turn.
    const float chatter = std::pow(std::abs(std::sin(PI * motor * t)), 6.0f);
    // The 0.25 keeps some blade noise between the chatter peaks; the factor moves between 0.25 and
    // 1.25.
    const float teeth = blade.Step(random.Signed()) * (0.25f + chatter) * rattle * 2.2f;
    raw[i] = (hum * 0.35f + square * 0.25f + teeth) * (1.0f + 0.06f * std::sin(TWO_PI * wobble * t));
  }
  SoftClip(raw, 1.4f);
  std::vector<float> loop = CloseLoop(raw, loopFrames);
  Normalize(loop, 0.8f);
  return loop;
}

std::vector<float> Beep(const SoundRecipe& r) {
  const float hz = r.Number("hz", 2000.0f);
  const float length = r.Number("length", 0.16f);
  std::vector<float> samples(static_cast<std::size_t>(Frames(length)));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = static_cast<float>(i) / RATE;
    // Falls to zero over the last 20 ms, so no FadeOut is needed. With length 0.16, the release at
    // t = 0.15 is 0.5.
    const float release = std::clamp((length - t) / 0.02f, 0.0f, 1.0f);
    samples[i] = (std::sin(TWO_PI * hz * t) + 0.25f * std::sin(TWO_PI * hz * 2.0f * t)) * Attack(t, 0.004f) * release;
  }
  Normalize(samples, 0.7f);
  return samples;
}

std::vector<float> Tick(const SoundRecipe& r) {
  Random random(static_cast<std::uint64_t>(r.Number("seed", 7.0f)));
  std::vector<float> samples(static_cast<std::size_t>(Frames(0.08f)));
  AddClick(samples, 0.002f, 3000.0f, 0.003f, 1.0f, random);
  // Its 56 ms end at 60 ms, before the fade starts at 70 ms.
  AddClick(samples, 0.004f, 1200.0f, 0.008f, 0.6f, random);
  Normalize(samples, 0.75f);
  FadeOut(samples, 0.01f);
  return samples;
}

std::vector<float> Explosion(const SoundRecipe& r) {
  Random random(static_cast<std::uint64_t>(r.Number("seed", 8.0f)));
  const float length = r.Number("length", 1.9f);
  std::vector<float> samples(static_cast<std::size_t>(Frames(length)));
  LowPass rumble1(380.0f);
  LowPass rumble2(260.0f);
  HighPass crackFilter(1500.0f);
  float phase = 0.0f;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = static_cast<float>(i) / RATE;
    const float noise = random.Signed();
    // Sweeps from 98 Hz down towards 28 Hz, with the phase summed as in Gunshot.
    phase += TWO_PI * (28.0f + 70.0f * std::exp(-t / 0.18f)) / RATE;
    const float boom = std::sin(phase) * std::exp(-t / 0.55f) * Attack(t, 0.004f);
    // The factor 6 makes up for the level that the two low-passes take away.
    const float rumble = rumble2.Step(rumble1.Step(noise)) * 6.0f * std::exp(-t / 0.7f) * Attack(t, 0.01f);
    const float crack = crackFilter.Step(noise) * std::exp(-t / 0.05f);
    samples[i] = boom * 1.1f + rumble + crack * 0.8f;
  }
  // Debris falling back, thinning out.
  for (int k = 0; k < 40; ++k) {
    // The power crowds the clicks towards the start: with length 1.9, a draw of 0.5 lands at about
    // 0.61 s instead of 0.85 s. The range ends 0.35 s before the end of the sound.
    const float at = 0.15f + std::pow(random.Unit(), 1.6f) * (length - 0.5f);
    AddClick(samples, at, random.Range(900.0f, 4000.0f), random.Range(0.002f, 0.008f),
             random.Range(0.05f, 0.25f) * std::exp(-at / 0.8f), random);
  }
  SoftClip(samples, 2.0f);
  Normalize(samples, 0.95f);
  FadeOut(samples, 0.25f);
  return samples;
}

std::vector<float> Tap(const SoundRecipe&) {
  std::vector<float> samples(static_cast<std::size_t>(Frames(0.08f)));
  float phase = 0.0f;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = static_cast<float>(i) / RATE;
    // The pitch drops from 1300 towards 600 Hz within a few hundredths of a second. This generator
    // uses no noise and no recipe numbers.
    phase += TWO_PI * (600.0f + 700.0f * std::exp(-t / 0.012f)) / RATE;
    samples[i] = std::sin(phase) * std::exp(-t / 0.018f) * Attack(t, 0.001f);
  }
  Normalize(samples, 0.7f);
  FadeOut(samples, 0.01f);
  return samples;
}

}  // namespace

// Names must match exactly, and a new generator needs its own branch here. The address in the
// exception tells which asset entry asked for the unknown recipe.
std::vector<float> SynthesizeSound(const SoundRecipe& recipe) {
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

}  // namespace content::generator
