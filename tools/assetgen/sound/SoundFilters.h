#pragma once
// The filters, resonators and rooms our synthesised sounds are shaped with. Everything runs at
// SAMPLE_RATE in single precision and keeps its own state, one sample per Step.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "tools/assetgen/drawing/Geometry.h"
#include "tools/assetgen/sound/WavFile.h"

namespace content::generator::sound {

inline constexpr float RATE = static_cast<float>(SAMPLE_RATE);
inline constexpr float TWO_PI = 2.0f * PI;

inline int Frames(float seconds) { return std::max(1, static_cast<int>(std::lround(seconds * RATE))); }

// One-pole low-pass: gentle, used for envelopes and dull reflections.
class LowPass {
 public:
  explicit LowPass(float hz) : _a(1.0f - std::exp(-TWO_PI * hz / RATE)) {}
  float Step(float x) { return _y += _a * (x - _y); }
  // A new corner frequency, keeping the filter's state (for a sweep).
  void SetCutoff(float hz) { _a = 1.0f - std::exp(-TWO_PI * hz / RATE); }

 private:
  float _a;
  float _y = 0.0f;
};

class HighPass {
 public:
  explicit HighPass(float hz) : _low(hz) {}
  float Step(float x) { return x - _low.Step(x); }

 private:
  LowPass _low;
};

// Second-order sections after the usual audio cookbook formulas.
class Biquad {
 public:
  static Biquad LowPass(float hz, float q) {
    const Parts p = Prepare(hz, q);
    return Biquad((1.0f - p.cosw) / 2.0f, 1.0f - p.cosw, (1.0f - p.cosw) / 2.0f, p);
  }
  static Biquad HighPass(float hz, float q) {
    const Parts p = Prepare(hz, q);
    return Biquad((1.0f + p.cosw) / 2.0f, -(1.0f + p.cosw), (1.0f + p.cosw) / 2.0f, p);
  }
  // Unit gain at the centre.
  static Biquad BandPass(float hz, float q) {
    const Parts p = Prepare(hz, q);
    return Biquad(p.alpha, 0.0f, -p.alpha, p);
  }

  float Step(float x) {
    const float y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return y;
  }

 private:
  struct Parts {
    float cosw, alpha;
  };
  static Parts Prepare(float hz, float q) {
    const float w = TWO_PI * std::clamp(hz, 10.0f, RATE * 0.45f) / RATE;
    return {std::cos(w), std::sin(w) / (2.0f * q)};
  }
  Biquad(float b0, float b1, float b2, Parts p) {
    const float a0 = 1.0f + p.alpha;
    _b0 = b0 / a0;
    _b1 = b1 / a0;
    _b2 = b2 / a0;
    _a1 = -2.0f * p.cosw / a0;
    _a2 = (1.0f - p.alpha) / a0;
  }

  float _b0, _b1, _b2, _a1, _a2;
  float _x1 = 0.0f, _x2 = 0.0f, _y1 = 0.0f, _y2 = 0.0f;
};

// A diffuse room after the classic parallel-comb and series-allpass design. The damping low-pass in
// every comb's feedback makes the high frequencies die before the low ones, as in a real room.
class Room {
 public:
  // `size` scales the delay lengths (1 = a mid-sized room), `decaySeconds` is the time to fall 60 dB,
  // `dampHz` where the feedback starts to dull.
  Room(float size, float decaySeconds, float dampHz) : _input(dampHz * 1.5f) {
    static constexpr float COMB_MS[] = {29.7f, 37.1f, 41.1f, 43.7f, 31.3f, 47.9f};
    static constexpr float ALLPASS_MS[] = {5.0f, 1.7f};
    for (float ms : COMB_MS) {
      Comb comb;
      const float delay = ms * size / 1000.0f;
      comb.line.assign(static_cast<std::size_t>(Frames(delay)), 0.0f);
      comb.feedback = std::pow(10.0f, -3.0f * delay / std::max(0.05f, decaySeconds));
      comb.damp = std::exp(-TWO_PI * dampHz / RATE);
      _combs.push_back(std::move(comb));
    }
    for (float ms : ALLPASS_MS)
      _allpasses.push_back(std::vector<float>(static_cast<std::size_t>(Frames(ms / 1000.0f)), 0.0f));
    _allpassAt.assign(_allpasses.size(), 0);
  }

  float Step(float x) {
    // Walls take the top off even the first reflections.
    x = _input.Step(x);
    float out = 0.0f;
    for (Comb& comb : _combs) {
      const float delayed = comb.line[comb.at];
      comb.store = delayed * (1.0f - comb.damp) + comb.store * comb.damp;
      comb.line[comb.at] = x + comb.store * comb.feedback;
      comb.at = (comb.at + 1) % comb.line.size();
      out += delayed;
    }
    out /= static_cast<float>(_combs.size());
    for (std::size_t k = 0; k < _allpasses.size(); ++k) {
      std::vector<float>& line = _allpasses[k];
      const float delayed = line[_allpassAt[k]];
      line[_allpassAt[k]] = out + delayed * 0.5f;
      out = delayed - out * 0.5f;
      _allpassAt[k] = (_allpassAt[k] + 1) % line.size();
    }
    return out;
  }

 private:
  struct Comb {
    std::vector<float> line;
    std::size_t at = 0;
    float feedback = 0.0f;
    float damp = 0.0f;
    float store = 0.0f;
  };
  LowPass _input;
  std::vector<Comb> _combs;
  std::vector<std::vector<float>> _allpasses;
  std::vector<std::size_t> _allpassAt;
};

// A struck metal or plastic part: a few inharmonic modes, each a decaying sine.
struct Mode {
  float hz;
  float decaySeconds;
  float gain;
};

}  // namespace content::generator::sound
