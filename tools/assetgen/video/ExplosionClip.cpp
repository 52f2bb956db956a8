/*
 * Draws an explosion frame by frame from formulas and seeded noise, then encodes the pictures with
 * a sound track into an MP4. For each frame the time becomes one Scene, every pixel is layered
 * from it (background, smoke, fire, shockwave), sparks and debris go on top, and the result is
 * graded to 8-bit RGB. A frame depends only on its index and size, and the one shared layout is
 * read-only once built, so threads may draw frames in any order. Encoding runs on one thread with
 * a fixed order of calls: pictures by rising index, the sound, then the finish that completes the
 * file.
 */
#include "tools/assetgen/video/ExplosionClip.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

#include "tools/assetgen/drawing/Random.h"

namespace content::generator {
namespace {

// --- Drawing -----------------------------------------------------------------------------------------

struct Rgb {
  // Channels may go above 1 while light is added; ToByte brings them back into range at the very
  // end.
  float r = 0.0f, g = 0.0f, b = 0.0f;
  Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
  Rgb operator*(float s) const { return {r * s, g * s, b * s}; }
};

Rgb Lerp(Rgb a, Rgb b, float t) { return a + (Rgb{b.r - a.r, b.g - a.g, b.b - a.b}) * t; }

// Eases from 0 at edge0 to 1 at edge1, flat at both ends. The edges may be given in falling order:
// Smooth(1.0, 0.72, x) is 1 below 0.72, 0.5 at 0.86 and 0 above 1.0. They must differ, since their
// difference is the divisor.
float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Gives each lattice point a repeatable value in 0..1. The arithmetic is unsigned, so it wraps by
// rule, also for negative coordinates.
float Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h) / 4294967295.0f;
}

// Blends the hashed values of the four lattice points around (x, y). Rounding down with floor, not
// towards zero, keeps the fractions in 0..1 for negative coordinates too.
float ValueNoise(float x, float y, std::uint32_t seed) {
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const int ix = static_cast<int>(fx);
  const int iy = static_cast<int>(fy);
  float u = x - fx;
  float v = y - fy;
  // This curve has zero slope and curvature at 0 and 1, so no creases show where two cells meet.
  u = u * u * u * (u * (u * 6.0f - 15.0f) + 10.0f);
  v = v * v * v * (v * (v * 6.0f - 15.0f) + 10.0f);
  const float a = Hash(ix, iy, seed);
  const float b = Hash(ix + 1, iy, seed);
  const float c = Hash(ix, iy + 1, seed);
  const float d = Hash(ix + 1, iy + 1, seed);
  // Bilinear blend in expanded form: u = v = 0 gives a, u = v = 1 gives d, and u = v = 0.5 gives
  // the mean of all four.
  return a + (b - a) * u + (c - a) * v + (a - b - c + d) * u * v;
}

// Fractal noise in 0..1; each octave turned a little so the lattice does not show.
float Fbm(float x, float y, int octaves, std::uint32_t seed) {
  float sum = 0.0f;
  float amplitude = 0.5f;
  float total = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u);
    total += amplitude;
    // A pure turn, as 0.8 and 0.6 squared add up to 1; the scaling comes after it. A factor a
    // little off 2 keeps the lattices of successive octaves from lining up.
    const float nx = x * 0.8f - y * 0.6f;
    const float ny = x * 0.6f + y * 0.8f;
    x = nx * 2.03f + 17.1f;
    y = ny * 2.03f + 3.7f;
    amplitude *= 0.5f;
  }
  // Dividing by the weights really used keeps the result in 0..1 for any octave count from 1 up;
  // three octaves sum to 0.875.
  return sum / total;
}

// Rounded, cauliflower-like noise for billowing smoke.
float Billow(float x, float y, int octaves, std::uint32_t seed) {
  float sum = 0.0f;
  float amplitude = 0.5f;
  float total = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    const float n = ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 131u);
    // Folds the noise at its middle: 0.5 becomes 1, 0.25 becomes 0.5, and 0 or 1 becomes 0. That
    // makes broad bright lumps with dark creases between them.
    sum += amplitude * (1.0f - std::abs(2.0f * n - 1.0f));
    total += amplitude;
    const float nx = x * 0.8f + y * 0.6f;
    const float ny = -x * 0.6f + y * 0.8f;
    x = nx * 2.1f + 5.3f;
    y = ny * 2.1f + 11.9f;
    amplitude *= 0.55f;
  }
  return sum / total;
}

// Fire from hot to cold: white-yellow, yellow, orange, red, dark red, soot.
Rgb FireColor(float heat) {
  // The stops must rise from 0 to 1, because the search takes the first one not below the heat.
  // Heat 0.27 lies halfway between 0.18 and 0.36 and gives (0.55, 0.105, 0.025).
  static const std::array<std::pair<float, Rgb>, 7> stops{{{0.00f, {0.07f, 0.06f, 0.06f}},
                                                           {0.18f, {0.32f, 0.05f, 0.02f}},
                                                           {0.36f, {0.78f, 0.16f, 0.03f}},
                                                           {0.55f, {1.00f, 0.45f, 0.06f}},
                                                           {0.72f, {1.00f, 0.72f, 0.20f}},
                                                           {0.88f, {1.00f, 0.93f, 0.62f}},
                                                           {1.00f, {1.00f, 1.00f, 0.95f}}}};
  heat = std::clamp(heat, 0.0f, 1.0f);
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (heat <= stops[i].first) {
      const float t = (heat - stops[i - 1].first) / (stops[i].first - stops[i - 1].first);
      return Lerp(stops[i - 1].second, stops[i].second, t);
    }
  }
  return stops.back().second;
}

// One smoke ball: angle and distance place it around the fireball, start is its delay in seconds,
// and rise and drift are speeds in picture sizes per second.
struct Puff {
  float angle, distance, radius, start, rise, drift;
};

// One spark or chunk thrown from the blast. It shows for life seconds after start; speed and width
// are measured in picture sizes.
struct Particle {
  float angle, speed, start, life, width;
  bool debris;
};

// Everything that is the same in every frame: where the puffs and particles are, drawn from one seed.
struct Layout {
  std::vector<Puff> puffs;
  std::vector<Particle> particles;

  Layout() {
    // The fixed seed makes every run draw the same scene. Braced initialisers are evaluated left
    // to right, so the draws have a set order; adding or moving one changes everything drawn after
    // it.
    Random random(0xB0A7);
    for (int i = 0; i < 22; ++i) {
      // The square root moves small distances outwards (0.25 becomes 0.5), so the puffs do not
      // crowd in the middle.
      puffs.push_back({random.Range(0.0f, 2.0f * 3.14159f), std::sqrt(random.Unit()) * 0.16f,
                       random.Range(0.07f, 0.13f), random.Range(0.04f, 0.45f), random.Range(0.06f, 0.17f),
                       random.Signed() * 0.04f});
    }
    for (int i = 0; i < 110; ++i) {
      // Every fourth particle is debris, 28 of the 110; the other 82 are sparks, which can be
      // faster and are thinner.
      const bool debris = i % 4 == 0;
      // Mostly upwards and sideways; up is -pi/2 on screen.
      const float angle = -3.14159f / 2.0f + random.Signed() * (debris ? 1.3f : 1.6f);
      particles.push_back({angle, random.Range(debris ? 0.35f : 0.5f, debris ? 0.9f : 1.5f), random.Range(0.0f, 0.09f),
                           random.Range(0.45f, debris ? 1.8f : 1.2f), debris ? random.Range(0.004f, 0.008f) : 0.0026f,
                           debris});
    }
  }
};

// Built on the first call. The language guarantees a single construction even when several drawing
// threads arrive at once, and afterwards the layout is only read, so no lock is needed.
const Layout& SceneLayout() {
  static const Layout layout;
  return layout;
}

constexpr float GROUND = 0.80f;   // the horizon, as a share of the height from the top
constexpr float ORIGIN_X = 0.5f;  // where the bomb was
// Picture heights per second squared; positive pulls down, as y grows downwards.
constexpr float GRAVITY = 0.9f;

// Everything that depends on time alone, worked out once a frame so that the pixels need not
// repeat it. Lengths and positions are shares of the picture, t is in seconds.
struct Scene {
  float t;
  float shakeX, shakeY;
  float fireCx, fireCy, fireR, heatScale, fireLife, glow;
  float smokeLife;
  float waveR, waveWidth, waveStrength;
};

Scene SceneAt(float t) {
  Scene s{};
  s.t = t;
  // The camera shakes hard at the blast and settles within a second.
  const float shake = t < 0.02f ? 0.0f : 0.028f * std::exp(-t / 0.32f);
  // The weights of the two waves add up to 1, so the shift on either axis never exceeds shake.
  s.shakeX = shake * (0.7f * std::sin(t * 71.0f + 1.3f) + 0.3f * std::sin(t * 131.0f));
  s.shakeY = shake * (0.7f * std::cos(t * 59.0f + 0.4f) + 0.3f * std::sin(t * 113.0f + 2.0f));
  // Swells fast and then creeps on: 0 at the start, about 0.16 after 0.11 s and 0.33 after one
  // second.
  s.fireR = 0.25f * (1.0f - std::exp(-t / 0.11f)) * (1.0f + 0.32f * t);
  s.fireCx = ORIGIN_X;
  // The centre climbs as the ball grows, so the ball does not sink into the ground: after one
  // second it is at 0.44 and the lower rim at 0.77, still above the horizon.
  s.fireCy = GROUND - 0.06f - s.fireR * 0.75f - 0.05f * t;
  s.heatScale = 1.2f * std::exp(-t / 0.62f);
  s.fireLife = 1.0f - Smooth(0.9f, 1.9f, t);
  s.glow = std::exp(-t / 0.45f);
  // Smoke builds up in the first half second and later thins to 30 percent instead of vanishing.
  s.smokeLife = Smooth(0.05f, 0.45f, t) * (1.0f - 0.7f * Smooth(1.6f, 2.6f, t));
  s.waveR = 0.03f + 1.45f * t;
  s.waveWidth = 0.010f + 0.03f * t;
  // The time limit also keeps the base of the power from going negative, which would give NaN with
  // this exponent.
  s.waveStrength = t < 0.55f ? std::pow(1.0f - t / 0.55f, 1.5f) : 0.0f;
  return s;
}

Rgb Background(float x, float y, const Scene& s) {
  Rgb color;
  if (y < GROUND) {
    color = Lerp(Rgb{0.02f, 0.025f, 0.05f}, Rgb{0.08f, 0.06f, 0.07f}, y / GROUND);
  } else {
    // The grain is finer vertically than horizontally, so it looks flattened, like ground seen at
    // a low angle.
    const float grain = Fbm(x * 40.0f, y * 90.0f, 3, 7u);
    color = Lerp(Rgb{0.07f, 0.055f, 0.045f}, Rgb{0.035f, 0.03f, 0.028f}, (y - GROUND) / (1.0f - GROUND)) *
            (0.8f + 0.4f * grain);
  }
  // The fire lights the ground and the air around it.
  const float dx = x - s.fireCx;
  // Below the horizon vertical distance counts 2.5 times, which squashes the pool of light into an
  // ellipse on the ground.
  const float dy = (y - GROUND) * (y >= GROUND ? 2.5f : 1.0f);
  // The light falls to half at a distance of about 0.18, where 30 times the square reaches 1.
  const float light = (s.glow * 0.9f + 0.15f * s.fireLife) / (1.0f + 30.0f * (dx * dx + dy * dy));
  return color + Rgb{1.0f, 0.45f, 0.12f} * light * 0.55f;
}

// Smoke density 0..1 and how lit from below it is.
float SmokeDensity(float x, float y, const Scene& s, float& shade) {
  const Layout& layout = SceneLayout();
  float field = 0.0f;
  for (const Puff& puff : layout.puffs) {
    const float age = s.t - puff.start;
    if (age <= 0.0f) continue;
    // How far the puff has opened out: 0 at birth, 0.63 after 0.25 s, then towards 1.
    const float spread = 1.0f - std::exp(-age / 0.25f);
    // Puffs leave the fireball's rim, wrap round it and rise faster than it, spreading into a cloud.
    const float px =
        s.fireCx + std::cos(puff.angle) * (puff.distance + 0.10f) * (0.5f + spread) * 1.3f + puff.drift * age;
    // Smaller y is higher, so the subtracted terms lift the puff, and the squared one makes it
    // climb faster with age.
    const float py = s.fireCy + std::sin(puff.angle) * (puff.distance + 0.08f) * 0.8f * spread -
                     puff.rise * 1.05f * age - 0.015f * age * age;
    const float radius = puff.radius * (0.5f + 0.9f * spread + 0.35f * age);
    const float dx = (x - px) / radius;
    const float dy = (y - py) / radius;
    // Each puff adds 1 at its centre, falling to 0 at its radius. Sums may pass 1 where puffs
    // overlap, which is how they melt into one cloud.
    field += std::max(0.0f, 1.0f - (dx * dx + dy * dy));
  }
  // The column from the ground up into the cloud.
  const float columnTop = s.fireCy - 0.05f;
  if (y > columnTop && y < GROUND + 0.02f) {
    // Half the column's width: 0.05 at the top, about 0.11 at the ground, and 0.02 more each
    // second.
    const float half = 0.05f + 0.06f * (y - columnTop) / (GROUND - columnTop + 1e-3f) + 0.02f * s.t;
    field += 0.7f * std::max(0.0f, 1.0f - std::abs(x - ORIGIN_X) / half) * Smooth(0.1f, 0.5f, s.t);
  }
  // Adding time to y makes the pattern drift upwards on screen, by about 0.085 of the height per
  // second.
  const float billow = Billow(x * 6.5f, y * 6.5f + s.t * 0.55f, 5, 31u);
  // The noise scales the field and is not added to it, so no smoke appears where the field is 0.
  // With a field of 1, a crease (billow 0) keeps a density of only 0.07, while billow 0.5 is
  // already opaque.
  const float density = Smooth(0.25f, 0.85f, field * (0.35f + 1.1f * billow));
  shade = billow;
  return density * s.smokeLife;
}

// Colour of one point of the scene, x and y in 0..1 from the top left. The layers go on from back
// to front, so fire covers smoke and the shockwave crosses both. The shake is added to the sampled
// position, so the picture itself moves the opposite way.
Rgb Pixel(float x, float y, const Scene& s) {
  x += s.shakeX;
  y += s.shakeY;
  Rgb color = Background(x, y, s);

  // Smoke: grey-black, lighter on its rounded tops, lit orange from the fire below while it burns.
  float shade = 0.0f;
  const float smoke = SmokeDensity(x, y, s, shade);
  if (smoke > 0.0f) {
    Rgb smokeColor = Lerp(Rgb{0.025f, 0.024f, 0.026f}, Rgb{0.25f, 0.24f, 0.235f}, std::pow(shade, 1.6f));
    const float dx = (x - s.fireCx) / (s.fireR * 1.6f + 1e-3f);
    const float dy = (y - s.fireCy) / (s.fireR * 1.6f + 1e-3f);
    const float near = std::exp(-(dx * dx + dy * dy));
    smokeColor = smokeColor + Rgb{0.8f, 0.28f, 0.06f} * (near * (0.08f + 0.35f * s.glow) * s.fireLife);
    color = Lerp(color, smokeColor, smoke * 0.93f);
  }

  // Fireball: a turbulent ball that swells, rises and cools; its outer parts go dark first.
  if (s.fireR > 0.001f && s.fireLife > 0.0f) {
    // The radius test above keeps these divisions defined at t = 0, when the ball has no size yet.
    const float dx = (x - s.fireCx) / s.fireR;
    const float dy = (y - s.fireCy) / s.fireR;
    const float r = std::sqrt(dx * dx + dy * dy);
    // Only a shortcut past the costly noise: turbulence moves the edge by at most 0.64, so no fire
    // can show beyond r = 1.64.
    if (r < 1.8f) {
      const float turbulence = Fbm(x * 7.0f, y * 7.0f + s.t * 0.9f, 5, 11u);
      // The rim starts nearly round and grows ragged over the first 0.35 s.
      const float rough = 0.25f + 0.55f * Smooth(0.0f, 0.35f, s.t);
      const float edge = r + (turbulence - 0.5f) * rough * 1.6f;
      const float body = Smooth(1.0f, 0.72f, edge);
      if (body > 0.0f) {
        const float detail = Fbm(x * 16.0f, y * 16.0f + s.t * 1.6f, 4, 23u);
        // Heat falls from the centre to the rim, and a little more towards the top. At 0.62 s,
        // with neutral detail noise, the centre is at 0.46, between red and orange, while the
        // rim's 0.13 is almost soot.
        const float heat = s.heatScale * (1.05f - 0.75f * edge) + (detail - 0.5f) * 0.45f - 0.15f * (dy < 0 ? -dy : 0);
        Rgb fire = FireColor(heat);
        // The hottest parts burn brighter than white paper.
        fire = fire * (1.0f + 0.6f * Smooth(0.75f, 1.1f, heat));
        color = Lerp(color, fire, body * s.fireLife);
      }
    }
    // Heat glow around the ball.
    const float halo = std::exp(-r * r * 1.2f) * s.glow * 0.7f;
    color = color + Rgb{1.0f, 0.55f, 0.15f} * halo;
  }

  // Shockwave: a bright ring racing outwards, and a dust ring along the ground.
  if (s.waveStrength > 0.0f) {
    const float dx = x - ORIGIN_X;
    const float dy = y - (GROUND - 0.06f);
    const float d = std::sqrt(dx * dx + dy * dy);
    // A soft band around the wave's radius, down to 1/e one width away. The width starts at 0.010
    // and only grows, so it is never a zero divisor.
    const float ring = std::exp(-std::pow((d - s.waveR) / s.waveWidth, 2.0f));
    color = color + Rgb{0.85f, 0.88f, 1.0f} * (ring * s.waveStrength * 0.75f);
    // Dividing the height by 0.12 turns the circle into a flat ellipse, which reads as a ring
    // lying on the ground.
    const float gd = std::sqrt(dx * dx + std::pow((y - GROUND - 0.01f) / 0.12f, 2.0f));
    // The comparison counts as 0 or 1 and cuts off dust above the ground line. The dust trails the
    // shockwave at 0.9 of its radius.
    const float dust = std::exp(-std::pow((gd - s.waveR * 0.9f) / (s.waveWidth * 2.5f), 2.0f)) * (y > GROUND - 0.03f);
    color = Lerp(color, Rgb{0.35f, 0.28f, 0.22f}, dust * s.waveStrength * 0.7f);
  }
  return color;
}

// Distance from p to the segment a-b.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax;
  const float vy = by - ay;
  const float wx = px - ax;
  const float wy = py - ay;
  const float length2 = vx * vx + vy * vy;
  // Clamping makes points past an end measure to that end. A segment of no length, as when head
  // and tail coincide, measures to a.
  const float t = length2 > 0.0f ? std::clamp((wx * vx + wy * vy) / length2, 0.0f, 1.0f) : 0.0f;
  const float dx = wx - t * vx;
  const float dy = wy - t * vy;
  return std::sqrt(dx * dx + dy * dy);
}

// Sparks as glowing streaks (added light) and debris as dark chunks with burning tips, drawn over the
// picture only inside each streak's box.
void DrawParticles(std::vector<Rgb>& image, int size, const Scene& s) {
  const float origin[2] = {ORIGIN_X, GROUND - 0.07f};
  for (const Particle& particle : SceneLayout().particles) {
    const float age = s.t - particle.start;
    if (age <= 0.0f || age > particle.life) continue;
    const float fade = 1.0f - age / particle.life;
    auto at = [&](float a) {
      // The distance covered when speed decays exponentially. It tends to 1/2.2, so a spark of
      // speed 1.5 gets at most about 0.68 from the origin, gravity aside.
      const float drag = (1.0f - std::exp(-a * 2.2f)) / 2.2f;  // air slows them
      return std::array<float, 2>{
          origin[0] + std::cos(particle.angle) * particle.speed * drag + s.shakeX * 0,
          origin[1] + std::sin(particle.angle) * particle.speed * drag + 0.5f * GRAVITY * a * a};
    };
    const auto head = at(age);
    // The tail is where the particle was a moment ago. The floor at 0 keeps a new streak from
    // reaching back behind the origin.
    const auto tail = at(std::max(0.0f, age - (particle.debris ? 0.05f : 0.08f)));
    // Subtracted here because Pixel adds the shake to the position it samples; both move the
    // picture the same way.
    const float hx = head[0] - s.shakeX, hy = head[1] - s.shakeY;
    const float tx = tail[0] - s.shakeX, ty = tail[1] - s.shakeY;
    const float w = particle.width;
    // The margin of 3 widths loses nothing, since cover there is about 0.0001, far below the 0.01
    // skipped in the loop. Clamping to the picture leaves an empty range for streaks wholly
    // outside it.
    const int x0 = std::max(0, static_cast<int>((std::min(hx, tx) - 3 * w) * size));
    const int x1 = std::min(size - 1, static_cast<int>((std::max(hx, tx) + 3 * w) * size));
    const int y0 = std::max(0, static_cast<int>((std::min(hy, ty) - 3 * w) * size));
    const int y1 = std::min(size - 1, static_cast<int>((std::max(hy, ty) + 3 * w) * size));
    for (int py = y0; py <= y1; ++py) {
      for (int px = x0; px <= x1; ++px) {
        const float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(size);
        const float y = (static_cast<float>(py) + 0.5f) / static_cast<float>(size);
        const float d = SegmentDistance(x, y, tx, ty, hx, hy);
        const float cover = std::exp(-(d * d) / (w * w));
        if (cover < 0.01f) continue;
        Rgb& pixel = image[static_cast<std::size_t>(py) * size + px];
        if (particle.debris) {
          // Debris covers what is behind it instead of adding light, and starts to fade only in
          // the second half of its life.
          pixel = Lerp(pixel, Rgb{0.06f, 0.04f, 0.03f}, cover * std::min(1.0f, fade * 2.0f));
          const float tip = std::exp(-((x - hx) * (x - hx) + (y - hy) * (y - hy)) / (w * w * 0.6f));
          pixel = pixel + Rgb{1.0f, 0.4f, 0.08f} * (tip * fade * 0.8f);
        } else {
          const Rgb hot = Lerp(Rgb{1.0f, 0.45f, 0.1f}, Rgb{1.0f, 0.95f, 0.7f}, fade);
          // Added, not blended, so crossing sparks grow brighter and can pass 1.
          pixel = pixel + hot * (cover * fade * 1.3f);
        }
      }
    }
  }
}

// Below 0.8 the value is kept; above, it nears 1 without reaching it. Both parts have slope 1 at
// 0.8, so no band shows there. A value of 1.0 gives 236, leaving room for brighter fire.
std::uint8_t ToByte(float value) {
  // A soft shoulder keeps overbright fire from clipping into flat patches.
  const float v = value < 0.8f ? value : 0.8f + 0.2f * (1.0f - std::exp(-(value - 0.8f) * 5.0f));
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// --- Encoding ----------------------------------------------------------------------------------------

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// FFmpeg reports failure with negative codes. Zero and positive results, such as a count of
// samples, pass.
void Check(int result, const std::string& step) {
  if (result < 0) throw std::runtime_error("explosion clip: " + step + ": " + AvError(result));
}

constexpr int OPUS_RATE = 48000;

// Owns the FFmpeg objects for one output file. Call AddPicture for each picture, then AddSound,
// and Finish last. One frame and one packet object serve both tracks in turn, so calls must not
// overlap.
class Encoder {
 public:
  Encoder(const std::filesystem::path& file, int size, const std::string& soundTitle, int sampleRate)
      : _file(file), _size(size) {
    Check(avformat_alloc_output_context2(&_format, nullptr, "mp4", file.c_str()), "cannot make an MP4");
    _format->flags |= AVFMT_FLAG_BITEXACT;  // no tool version or time in the file: the same bytes each run

    // VP9 with Opus: the player decodes them with libvpx and libopus, two small libraries with no
    // dependencies of their own, and the browser's video element plays the same MP4.
    const AVCodec* video = avcodec_find_encoder_by_name("libvpx-vp9");
    if (video == nullptr) throw std::runtime_error("explosion clip: no VP9 encoder (libavcodec without libvpx)");
    _codecName = video->name;
    _videoStream = avformat_new_stream(_format, nullptr);
    _video = avcodec_alloc_context3(video);
    _video->width = size;
    _video->height = size;
    // One tick is one picture, which lets AddPicture use the picture's index as its timestamp.
    _video->time_base = {1, EXPLOSION_CLIP_FPS};
    _video->framerate = {EXPLOSION_CLIP_FPS, 1};
    _video->pix_fmt = AV_PIX_FMT_YUV420P;
    // The matrix the pictures are converted with below, said in the stream so every player undoes it alike.
    _video->colorspace = AVCOL_SPC_SMPTE170M;
    _video->color_primaries = AVCOL_PRI_SMPTE170M;
    _video->color_trc = AVCOL_TRC_SMPTE170M;
    _video->color_range = AVCOL_RANGE_MPEG;
    _video->gop_size = EXPLOSION_CLIP_FPS;
    _video->bit_rate = 0;  // constant quality (crf)
    _video->flags |= AV_CODEC_FLAG_BITEXACT;
    // MP4 keeps codec headers in the container, not in the stream. The flag must be set before the
    // encoder is opened.
    if (_format->oformat->flags & AVFMT_GLOBALHEADER) _video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "deadline", "good", 0);
    av_dict_set(&options, "cpu-used", "2", 0);
    av_dict_set(&options, "crf", "22", 0);
    // No look-ahead and no hidden reference frames: every packet is one shown picture, in order, and the
    // player's decoder keeps few pictures, which matters more on a phone than the bytes they would save.
    av_dict_set(&options, "lag-in-frames", "0", 0);
    av_dict_set(&options, "auto-alt-ref", "0", 0);
    // A fixed thread and tile count: the same stream on every machine, whatever the generator's threads.
    av_dict_set(&options, "threads", "4", 0);
    av_dict_set(&options, "tile-columns", "1", 0);
    av_dict_set(&options, "row-mt", "0", 0);
    Check(avcodec_open2(_video, video, &options), "cannot open the " + _codecName + " encoder");
    av_dict_free(&options);
    // Has to follow the opening, which fills in the codec headers that are copied here.
    Check(avcodec_parameters_from_context(_videoStream->codecpar, _video), "video stream");
    // Only a request: writing the header may choose another time base, which is why Send rescales
    // each packet.
    _videoStream->time_base = _video->time_base;

    const AVCodec* audio = avcodec_find_encoder_by_name("libopus");
    if (audio == nullptr) throw std::runtime_error("explosion clip: no Opus encoder (libavcodec without libopus)");
    _audioStream = avformat_new_stream(_format, nullptr);
    _audio = avcodec_alloc_context3(audio);
    _audio->sample_fmt = AV_SAMPLE_FMT_FLT;
    _audio->sample_rate = OPUS_RATE;
    av_channel_layout_default(&_audio->ch_layout, 1);
    _audio->bit_rate = 96'000;
    _audio->time_base = {1, OPUS_RATE};
    _audio->flags |= AV_CODEC_FLAG_BITEXACT;
    if (_format->oformat->flags & AVFMT_GLOBALHEADER) _audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(_audio, audio, nullptr), "cannot open the Opus encoder");
    Check(avcodec_parameters_from_context(_audioStream->codecpar, _audio), "audio stream");
    _audioStream->time_base = _audio->time_base;
    // MP4 keeps a track's name as its handler name.
    av_dict_set(&_audioStream->metadata, "handler_name", soundTitle.c_str(), 0);
    _soundRate = sampleRate;

    // Opened only after both encoders are ready, so a missing codec throws before an existing file
    // is overwritten.
    Check(avio_open(&_format->pb, file.c_str(), AVIO_FLAG_WRITE), "cannot write " + file.string());
    // Both streams must exist and be described by now, as the header fixes the set of tracks.
    Check(avformat_write_header(_format, nullptr), "header");

    _scaler = sws_getContext(size, size, AV_PIX_FMT_RGB24, size, size, AV_PIX_FMT_YUV420P,
                             SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
    _frame = av_frame_alloc();
    _packet = av_packet_alloc();
    if (_scaler == nullptr || _frame == nullptr || _packet == nullptr)
      throw std::runtime_error("explosion clip: out of memory");
  }

  ~Encoder() {
    sws_freeContext(_scaler);
    av_frame_free(&_frame);
    av_packet_free(&_packet);
    avcodec_free_context(&_video);
    avcodec_free_context(&_audio);
    if (_format != nullptr) {
      // Freeing the format context does not close its file, so that has to happen first.
      if (_format->pb != nullptr) avio_closep(&_format->pb);
      avformat_free_context(_format);
    }
  }
  // A copy would hold the same raw pointers and free them a second time.
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  const std::string& CodecName() const { return _codecName; }

  void AddPicture(const std::vector<std::uint8_t>& rgb, int index) {
    // The encoder may still hold a reference to the last picture, so each one gets a fresh buffer.
    // Unref also clears the format and size, which must be set again before the buffer is
    // allocated.
    av_frame_unref(_frame);
    _frame->format = AV_PIX_FMT_YUV420P;
    _frame->width = _size;
    _frame->height = _size;
    Check(av_frame_get_buffer(_frame, 0), "picture buffer");
    const std::uint8_t* source[1] = {rgb.data()};
    // Rows are tightly packed at 3 bytes per pixel, so the picture must be exactly _size by _size.
    const int stride[1] = {_size * 3};
    sws_scale(_scaler, source, stride, 0, _size, _frame->data, _frame->linesize);
    _frame->pts = index;
    Send(_video, _videoStream, _frame);
  }

  // Opus codes 48 kHz only: the sound is resampled from its own rate first.
  void AddSound(const std::vector<float>& samples) {
    const std::vector<float> resampled = Resample(samples);
    const int frameSize = _audio->frame_size > 0 ? _audio->frame_size : 960;
    std::int64_t pts = 0;
    // The sound goes out in frames of equal length, the last filled up with silence. With frames
    // of 960, 1000 samples make two: a full one, then 40 samples and 920 zeros.
    for (std::size_t at = 0; at < resampled.size(); at += static_cast<std::size_t>(frameSize)) {
      av_frame_unref(_frame);
      _frame->format = _audio->sample_fmt;
      _frame->nb_samples = frameSize;
      _frame->sample_rate = _audio->sample_rate;
      Check(av_channel_layout_copy(&_frame->ch_layout, &_audio->ch_layout), "sound layout");
      Check(av_frame_get_buffer(_frame, 0), "sound buffer");
      auto* out = reinterpret_cast<float*>(_frame->data[0]);
      for (int i = 0; i < frameSize; ++i) {
        const std::size_t k = at + static_cast<std::size_t>(i);
        out[i] = k < resampled.size() ? std::clamp(resampled[k], -1.0f, 1.0f) : 0.0f;
      }
      // Counted in samples, matching the time base of 1/48000.
      _frame->pts = pts;
      pts += frameSize;
      Send(_audio, _audioStream, _frame);
    }
  }

  // A null frame tells an encoder that no more input comes and makes it hand over what it holds.
  // Both must be drained before the trailer, which completes the MP4's index.
  void Finish() {
    Send(_video, _videoStream, nullptr);
    Send(_audio, _audioStream, nullptr);
    Check(av_write_trailer(_format), "trailer");
  }

 private:
  std::vector<float> Resample(const std::vector<float>& samples) const {
    if (_soundRate == OPUS_RATE) return samples;
    AVChannelLayout mono;
    av_channel_layout_default(&mono, 1);
    SwrContext* raw = nullptr;
    Check(swr_alloc_set_opts2(&raw, &mono, AV_SAMPLE_FMT_FLT, OPUS_RATE, &mono, AV_SAMPLE_FMT_FLT, _soundRate, 0,
                              nullptr),
          "sound resampler");
    // Frees the resampler also when one of the checks below throws.
    std::unique_ptr<SwrContext, void (*)(SwrContext*)> swr(raw, [](SwrContext* c) { swr_free(&c); });
    Check(swr_init(swr.get()), "sound resampler");
    // Sized from the library's upper estimate plus headroom, then cut to the samples really made.
    // For mono, samples per channel and floats are the same count.
    std::vector<float> out(static_cast<std::size_t>(swr_get_out_samples(swr.get(), static_cast<int>(samples.size()))) +
                           4096);
    auto* target = reinterpret_cast<std::uint8_t*>(out.data());
    const auto* source = reinterpret_cast<const std::uint8_t*>(samples.data());
    int made = swr_convert(swr.get(), &target, static_cast<int>(out.size()), &source, static_cast<int>(samples.size()));
    Check(made, "resample the sound");
    std::size_t total = static_cast<std::size_t>(made);
    // What the resampler still holds.
    target = reinterpret_cast<std::uint8_t*>(out.data() + total);
    // Null input flushes the filter's delayed samples; without this the end of the sound would be
    // missing.
    made = swr_convert(swr.get(), &target, static_cast<int>(out.size() - total), nullptr, 0);
    Check(made, "resample the sound");
    out.resize(total + static_cast<std::size_t>(made));
    return out;
  }

  // Hands one frame to an encoder, or null to drain it, and writes every packet that is ready. A
  // frame may yield none or several.
  void Send(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
    Check(avcodec_send_frame(codec, frame), "encode");
    while (true) {
      int result = avcodec_receive_packet(codec, _packet);
      // Both codes are negative but normal: the encoder wants more input, or it is fully drained.
      // They must be caught before Check, which would throw on them.
      if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
      Check(result, "encode");
      av_packet_rescale_ts(_packet, codec->time_base, stream->time_base);
      _packet->stream_index = stream->index;
      // Queues packets so the two tracks can be interleaved by time, though pictures are sent
      // before sound. It takes over the packet's data and leaves the object blank for the next
      // round.
      Check(av_interleaved_write_frame(_format, _packet), "write " + _file.string());
    }
  }

  std::filesystem::path _file;
  int _size;
  std::string _codecName;
  AVFormatContext* _format = nullptr;
  // Both streams belong to _format and are freed with it.
  AVStream* _videoStream = nullptr;
  AVStream* _audioStream = nullptr;
  AVCodecContext* _video = nullptr;
  AVCodecContext* _audio = nullptr;
  int _soundRate = OPUS_RATE;
  SwsContext* _scaler = nullptr;
  AVFrame* _frame = nullptr;
  AVPacket* _packet = nullptr;
};

}  // namespace

// Returns size * size * 3 bytes of RGB, rows from the top. The particles need the finished scene
// beneath them, and the flash is blended after the vignette so that it whitens the corners as much
// as the middle.
std::vector<std::uint8_t> DrawExplosionClipFrame(int index, int size) {
  const float t = static_cast<float>(index) / static_cast<float>(EXPLOSION_CLIP_FPS);
  const Scene scene = SceneAt(t);
  std::vector<Rgb> image(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      // Half a pixel is added to sample pixel centres, the same convention DrawParticles uses.
      image[static_cast<std::size_t>(py) * size + px] =
          Pixel((static_cast<float>(px) + 0.5f) / static_cast<float>(size),
                (static_cast<float>(py) + 0.5f) / static_cast<float>(size), scene);
    }
  }
  DrawParticles(image, size, scene);
  // The blast's white flash over everything, gone within a few frames; a vignette frames the rest.
  const float flash = std::exp(-t / 0.05f);
  std::vector<std::uint8_t> rgb(image.size() * 3);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      const float dx = (static_cast<float>(px) + 0.5f) / static_cast<float>(size) - 0.5f;
      const float dy = (static_cast<float>(py) + 0.5f) / static_cast<float>(size) - 0.5f;
      // 1 in the middle, 0.775 at the middle of a side and 0.55 in the corners.
      const float vignette = 1.0f - 0.45f * (dx * dx + dy * dy) * 2.0f;
      const std::size_t i = static_cast<std::size_t>(py) * size + px;
      Rgb c = image[i] * vignette;
      // At t = 0 the flash is 1, so the first frame is one even near-white.
      c = Lerp(c, Rgb{1.0f, 0.98f, 0.92f}, flash);
      rgb[i * 3] = ToByte(c.r);
      rgb[i * 3 + 1] = ToByte(c.g);
      rgb[i * 3 + 2] = ToByte(c.b);
    }
  }
  return rgb;
}

// Draws all frames into memory first, in parallel, then encodes them in order on the calling
// thread. An existing file is overwritten.
ExplosionClipInfo WriteExplosionClip(const std::filesystem::path& file, const std::vector<float>& sound, int sampleRate,
                                     const std::string& soundTitle, int threads) {
  std::vector<std::vector<std::uint8_t>> frames(EXPLOSION_CLIP_FRAMES);
  std::atomic<int> next{0};
  auto work = [&] {
    // The atomic counter hands out each index once, and each thread fills only its own elements of
    // a vector that is not resized, so no lock is needed.
    for (int i = next++; i < EXPLOSION_CLIP_FRAMES; i = next++)
      frames[static_cast<std::size_t>(i)] = DrawExplosionClipFrame(i);
  };
  std::vector<std::thread> pool;
  // The calling thread works too: 4 means three extra threads, and 1 or less means none.
  for (int i = 1; i < std::max(1, threads); ++i) pool.emplace_back(work);
  work();
  // No frame may be read before every worker has finished.
  for (auto& thread : pool) thread.join();

  Encoder encoder(file, EXPLOSION_CLIP_SIZE, soundTitle, sampleRate);
  for (int i = 0; i < EXPLOSION_CLIP_FRAMES; ++i) encoder.AddPicture(frames[static_cast<std::size_t>(i)], i);
  encoder.AddSound(sound);
  encoder.Finish();
  ExplosionClipInfo info;
  info.videoCodec = encoder.CodecName();
  // Counts the pictures only; the sound's length does not enter into it.
  info.lengthSeconds = static_cast<double>(EXPLOSION_CLIP_FRAMES) / EXPLOSION_CLIP_FPS;
  info.width = EXPLOSION_CLIP_SIZE;
  info.height = EXPLOSION_CLIP_SIZE;
  return info;
}

}  // namespace content::generator
