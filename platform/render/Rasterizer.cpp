#include "platform/render/Rasterizer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
// Four pixels at a time where the processor has AVX2 (asked at run time; the build targets plain x86-64).
#define QUELMAR_RASTER_AVX2 1
#include <immintrin.h>
#endif

namespace render {
namespace {

// A premultiplied colour as four 0..255 floats.
struct Premultiplied {
  float r, g, b, a;
};

// Clamps before multiplying, so r, g and b never exceed a. The blends rely on that: a colour of
// alpha 0 has no colour left to add. Half-transparent white (1, 1, 1, 0.5) becomes 127.5 in all
// four channels.
Premultiplied Premultiply(Rgba color) {
  const float a = std::clamp(color.a, 0.0f, 1.0f);
  return {std::clamp(color.r, 0.0f, 1.0f) * a * 255.0f, std::clamp(color.g, 0.0f, 1.0f) * a * 255.0f,
          std::clamp(color.b, 0.0f, 1.0f) * a * 255.0f, a * 255.0f};
}

// Source-over for one pixel; `source` premultiplied, 0..255.
inline void Blend(std::uint8_t* pixel, float r, float g, float b, float a) {
  // The share of the old pixel that shows through: alpha 255 gives 0, alpha 51 gives 0.8.
  const float keep = 1.0f - a / 255.0f;
  // The added half turns the cast's truncation into rounding, and the minimum stops that half, or
  // float error, from wrapping a full channel past 255.
  pixel[0] = static_cast<std::uint8_t>(std::min(255.0f, r + pixel[0] * keep + 0.5f));
  pixel[1] = static_cast<std::uint8_t>(std::min(255.0f, g + pixel[1] * keep + 0.5f));
  pixel[2] = static_cast<std::uint8_t>(std::min(255.0f, b + pixel[2] * keep + 0.5f));
  pixel[3] = static_cast<std::uint8_t>(std::min(255.0f, a + pixel[3] * keep + 0.5f));
}

// How much of the pixel [p, p + 1) lies inside [low, high).
inline float Coverage(float p, float low, float high) {
  // The overlap of two intervals, negative when they are apart, hence the clamp to 0. For p = 3
  // and [3.25, 10) it is 4 - 3.25 = 0.75.
  return std::clamp(std::min(high, p + 1.0f) - std::max(low, p), 0.0f, 1.0f);
}

// Calls draw(begin, end) for the parts of [begin, end) outside `hidden`.
template <class Draw>
inline void Uncovered(int begin, int end, PixelRun hidden, Draw&& draw) {
  // With nothing hidden in the way the range goes out in one piece. The begin < end test is needed
  // here because a caller may pass an empty range.
  if (hidden.Empty() || hidden.right <= begin || hidden.left >= end) {
    if (begin < end) draw(begin, end);
    return;
  }
  // A hidden run inside the range leaves up to two pieces: [0, 10) with [3, 6) hidden gives [0, 3)
  // and [6, 10). A run that spans the whole range leaves none, and draw is not called.
  if (begin < hidden.left) draw(begin, hidden.left);
  if (hidden.right < end) draw(hidden.right, end);
}

// Source-over in integers: `source` premultiplied 0..255 per channel.
inline void BlendInt(std::uint8_t* pixel, unsigned r, unsigned g, unsigned b, unsigned a) {
  // An opaque source replaces the pixel without reading it. The channels are cast straight to
  // bytes here, so r, g and b must already be at most 255.
  if (a >= 255) {
    pixel[0] = static_cast<std::uint8_t>(r);
    pixel[1] = static_cast<std::uint8_t>(g);
    pixel[2] = static_cast<std::uint8_t>(b);
    pixel[3] = 255;
    return;
  }
  const unsigned keep = 255 - a;
  // x * keep / 255, rounded, without a division.
  auto scale = [keep](unsigned x) {
    // For x = 200 and keep = 127, t is 25528, t >> 8 is 99 and (25528 + 99) >> 8 is 100, which is
    // 25400 / 255 = 99.6 rounded.
    const unsigned t = x * keep + 128;
    return (t + (t >> 8)) >> 8;
  };
  // Source and remainder are rounded separately, so their sum can pass 255 by a little; the
  // minimum keeps it from wrapping to a dark value.
  pixel[0] = static_cast<std::uint8_t>(std::min(255u, r + scale(pixel[0])));
  pixel[1] = static_cast<std::uint8_t>(std::min(255u, g + scale(pixel[1])));
  pixel[2] = static_cast<std::uint8_t>(std::min(255u, b + scale(pixel[2])));
  pixel[3] = static_cast<std::uint8_t>(std::min(255u, a + scale(pixel[3])));
}

#if defined(__SSE2__)
inline __m128i Load32(const std::uint8_t* p) {
  int value;
  // A copy rather than a pointer cast, so the four bytes need no int alignment and no aliasing
  // rule is broken.
  std::memcpy(&value, p, 4);
  return _mm_cvtsi32_si128(value);
}

// The bilinear sample of a, b (upper row) and c, d (lower row), tinted and faded by coverage `k`, blended
// over `pixel`: the four channels at once, in 16-bit lanes. Rounds exactly as the plain version does.
inline void SampleAndBlend(const std::uint8_t* a, const std::uint8_t* b, const std::uint8_t* c, const std::uint8_t* d,
                           unsigned wx, unsigned wy, unsigned k, __m128i tint, std::uint8_t* pixel) {
  const __m128i zero = _mm_setzero_si128();
  // The arguments run from the highest lane down: the low four lanes, holding pixel a (or c), get
  // 256 - wx and the high four, holding b (or d), get wx.
  const __m128i weightsX =
      _mm_set_epi16(static_cast<short>(wx), static_cast<short>(wx), static_cast<short>(wx), static_cast<short>(wx),
                    static_cast<short>(256 - wx), static_cast<short>(256 - wx), static_cast<short>(256 - wx),
                    static_cast<short>(256 - wx));
  // Bytes are widened to 16 bits and weighted. The two weights add up to 256, so even the sum of
  // both products is at most 255 * 256 = 65280 and fits an unsigned lane.
  __m128i ab = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi32(Load32(a), Load32(b)), zero), weightsX);
  __m128i cd = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi32(Load32(c), Load32(d)), zero), weightsX);
  // The shift by 8 bytes brings the right pixel's products onto the left pixel's, so the low four
  // lanes hold the row's mix. The division by 256 truncates; a channel of 255 in both pixels still
  // comes out as 255.
  const __m128i upper = _mm_srli_epi16(_mm_add_epi16(ab, _mm_srli_si128(ab, 8)), 8);
  const __m128i lower = _mm_srli_epi16(_mm_add_epi16(cd, _mm_srli_si128(cd, 8)), 8);
  // The vertical mix of the two rows, with the same bounds as the horizontal one: weights adding
  // up to 256 and a logical shift, since the sums use the sign bit.
  const __m128i value =
      _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(upper, _mm_set1_epi16(static_cast<short>(256 - wy))),
                                   _mm_mullo_epi16(lower, _mm_set1_epi16(static_cast<short>(wy)))),
                     8);
  const __m128i half = _mm_set1_epi16(128);
  // Whole coverage leaves the tint as it is (and 256 x 256 would not fit a lane).
  const __m128i factor =
      k >= 256 ? tint
               : _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(tint, _mm_set1_epi16(static_cast<short>(k))), half), 8);
  // Tint and coverage are joined into one factor of 0..256 first, so the sample is rounded once
  // more, not twice. The largest value, 255 * 256 + 128 = 65408, still fits the lane.
  const __m128i source = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(value, factor), half), 8);
  // Lane 3 is alpha. At 0 the target is left untouched, and at 255 the pixel below is not even
  // loaded, since nothing of it would remain.
  const int alpha = _mm_extract_epi16(source, 3);
  if (alpha == 0) return;
  __m128i out = source;
  if (alpha < 255) {
    const __m128i under = _mm_unpacklo_epi8(Load32(pixel), zero);
    __m128i kept = _mm_add_epi16(_mm_mullo_epi16(under, _mm_set1_epi16(static_cast<short>(255 - alpha))), half);
    // The same rounded division by 255 as in BlendInt, done on four lanes at once.
    kept = _mm_srli_epi16(_mm_add_epi16(kept, _mm_srli_epi16(kept, 8)), 8);
    out = _mm_adds_epu16(source, kept);
  }
  // Packing saturates to 0..255, which does the work of the minimum in BlendInt: a sum of 256 is
  // stored as 255.
  const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(out, zero));
  std::memcpy(pixel, &packed, 4);
}

// Where a whole-coverage column reads its two source pixels as one 8-byte load: the left pixel's index
// and the lanes' weights (256 - wx for the left pixel's four channels, wx for the right one's).
struct PairColumn {
  // The load takes this pixel and the next, so left + 1 must also lie inside the image row.
  // DrawImage arranges that when it fills the table.
  int left;
  __m128i weights;
};

// The horizontal pass of two columns on one source row: 0..255 per channel, pixel p0 in the low half.
inline __m128i Horizontal(const std::uint8_t* row, const PairColumn& c0, const PairColumn& c1) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i p0 = _mm_mullo_epi16(
      _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + c0.left * 4)), zero), c0.weights);
  const __m128i p1 = _mm_mullo_epi16(
      _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + c1.left * 4)), zero), c1.weights);
  // The low halves are the two left pixels and the high halves the two right ones, so a single
  // addition finishes both columns, in order.
  return _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(p0, p1), _mm_unpackhi_epi64(p0, p1)), 8);
}

// The horizontal pass of a run of whole-coverage columns on one source row, 16-bit channels, two pixels at
// a time. A target row blends two such rows, and the next target row mostly reads one of them again.
void HorizontalRow(const std::uint8_t* row, const PairColumn* columns, int count, std::uint16_t* out) {
  // Writes four 16-bit channels per column, so `out` needs room for count * 4 values.
  int i = 0;
  for (; i + 2 <= count; i += 2, out += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), Horizontal(row, columns[i], columns[i + 1]));
  }
  // An odd last column is computed twice over and only the low half is stored, so nothing is
  // written past the end of the run.
  if (i < count) _mm_storel_epi64(reinterpret_cast<__m128i*>(out), Horizontal(row, columns[i], columns[i]));
}

// Blends the run of one target row from its two horizontal rows: the vertical pass, the tint and
// source-over, with no branch per pixel. Gives what SampleAndBlend gives pixel by pixel: a sample of alpha
// 0 keeps the pixel under it (its premultiplied channels are 0 too), a sample of alpha 255 replaces it.
// `opaque`: every sample has alpha 255, so the pixels under it are not read.
void BlendRun(const std::uint16_t* upperRow, const std::uint16_t* lowerRow, unsigned wy, int count, __m128i tint,
              bool plainTint, bool opaque, std::uint8_t* pixel) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(128);
  const __m128i upperWeight = _mm_set1_epi16(static_cast<short>(256 - wy));
  const __m128i lowerWeight = _mm_set1_epi16(static_cast<short>(wy));
  const __m128i full = _mm_set1_epi16(255);
  // The four tint factors sit in the low half only; they are repeated here because each register
  // carries two pixels.
  const __m128i tints = _mm_unpacklo_epi64(tint, tint);
  auto blend = [&](__m128i upper, __m128i lower, __m128i under) {
    __m128i source =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(upper, upperWeight), _mm_mullo_epi16(lower, lowerWeight)), 8);
    // A tint of 256 in every channel would give (v * 256 + 128) >> 8 = v, so skipping it changes
    // no result.
    if (!plainTint) source = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(source, tints), half), 8);
    if (opaque) return source;
    // Spreads each pixel's alpha over its own four lanes, so one multiplication weights all the
    // channels below it.
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xFF), 0xFF);
    // The ends need no branch: alpha 255 leaves (0 + 128) >> 8 = 0 of the pixel below, and alpha 0
    // multiplies it by 255, which the rounded division by 255 gives back unchanged.
    __m128i kept = _mm_add_epi16(_mm_mullo_epi16(under, _mm_sub_epi16(full, alpha)), half);
    kept = _mm_srli_epi16(_mm_add_epi16(kept, _mm_srli_epi16(kept, 8)), 8);
    return _mm_adds_epu16(source, kept);
  };
  int i = 0;
  for (; i + 2 <= count; i += 2, pixel += 8) {
    const __m128i under =
        opaque ? zero : _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixel)), zero);
    const __m128i out = blend(_mm_loadu_si128(reinterpret_cast<const __m128i*>(upperRow + i * 4)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(lowerRow + i * 4)), under);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(pixel), _mm_packus_epi16(out, zero));
  }
  // The odd last pixel is loaded and stored as four bytes, so neither the read nor the write
  // touches the pixel to the right of the run.
  if (i < count) {
    const __m128i under = opaque ? zero : _mm_unpacklo_epi8(Load32(pixel), zero);
    const __m128i out = blend(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(upperRow + i * 4)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(lowerRow + i * 4)), under);
    const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(out, zero));
    std::memcpy(pixel, &packed, 4);
  }
}

#if defined(QUELMAR_RASTER_AVX2)
// Horizontal for four columns: pixels 0 and 1 in the low 128 bits, 2 and 3 in the high ones.
__attribute__((target("avx2"))) inline __m256i Horizontal4(const std::uint8_t* row, const PairColumn* c) {
  // Columns are paired 0 with 2 and 1 with 3 because AVX2 unpacks within each 128-bit half: the
  // low half then yields pixels 0 and 1, the high half 2 and 3, in order with no permutation
  // afterwards.
  const __m128i pairs02 = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + c[0].left * 4)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + c[2].left * 4)));
  const __m128i pairs13 = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + c[1].left * 4)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + c[3].left * 4)));
  const __m256i p02 = _mm256_mullo_epi16(_mm256_cvtepu8_epi16(pairs02), _mm256_set_m128i(c[2].weights, c[0].weights));
  const __m256i p13 = _mm256_mullo_epi16(_mm256_cvtepu8_epi16(pairs13), _mm256_set_m128i(c[3].weights, c[1].weights));
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_unpacklo_epi64(p02, p13), _mm256_unpackhi_epi64(p02, p13)), 8);
}

// HorizontalRow four pixels at a time; returns how many it did (a multiple of four), the rest is
// HorizontalRow's.
__attribute__((target("avx2"))) int HorizontalRowAvx2(const std::uint8_t* row, const PairColumn* columns, int count,
                                                      std::uint16_t* out) {
  // Does nothing for fewer than four columns and returns 0, which leaves the whole run to
  // HorizontalRow. May only be called once the processor is known to have AVX2.
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i * 4), Horizontal4(row, columns + i));
  }
  return i;
}

// BlendRun four pixels at a time, with the same arithmetic; returns how many it did (a multiple of four).
__attribute__((target("avx2"))) int BlendRunAvx2(const std::uint16_t* upperRow, const std::uint16_t* lowerRow,
                                                 unsigned wy, int count, __m128i tint, bool plainTint, bool opaque,
                                                 std::uint8_t* pixel) {
  const __m256i half = _mm256_set1_epi16(128);
  const __m256i upperWeight = _mm256_set1_epi16(static_cast<short>(256 - wy));
  const __m256i lowerWeight = _mm256_set1_epi16(static_cast<short>(wy));
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i tints = _mm256_broadcastq_epi64(tint);
  int i = 0;
  for (; i + 4 <= count; i += 4, pixel += 16) {
    const __m256i upper = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upperRow + i * 4));
    const __m256i lower = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lowerRow + i * 4));
    __m256i source = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(upper, upperWeight), _mm256_mullo_epi16(lower, lowerWeight)), 8);
    if (!plainTint) source = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(source, tints), half), 8);
    __m256i out = source;
    if (!opaque) {
      const __m256i under = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel)));
      const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(source, 0xFF), 0xFF);
      __m256i kept = _mm256_add_epi16(_mm256_mullo_epi16(under, _mm256_sub_epi16(full, alpha)), half);
      kept = _mm256_srli_epi16(_mm256_add_epi16(kept, _mm256_srli_epi16(kept, 8)), 8);
      out = _mm256_adds_epu16(source, kept);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel),
                     _mm_packus_epi16(_mm256_castsi256_si128(out), _mm256_extracti128_si256(out, 1)));
  }
  return i;
}

// One row of a turned picture, as the plain loop in DrawImage walks it.
struct TurnedRow {
  float cx, dySin, dyCos, cosA, sinA, halfW, halfH, sourceX, sourceY, scaleX, scaleY, lowX, highX, lowY, highY;
  int lastColumn, lastRow;  // the bounds' right and bottom pixels
};

// Where eight pixels from `x` on sample the turned picture: the same float steps as the plain loop, in the
// same order, eight lanes at a time (so the same values). `mask` has a bit for each pixel the picture covers.
struct TurnedTaps {
  alignas(32) std::int32_t x0[8], x1[8], y0[8], y1[8], wx[8], wy[8], k[8];
  int mask;
};

__attribute__((target("avx2"))) inline __m256 ClampUnit(__m256 v) {
  return _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
}

// The picture's point for the turned offsets `l`, clamped to its bounds.
__attribute__((target("avx2"))) inline __m256 Place(__m256 l, float halfSize, float start, float step, float low,
                                                    float high) {
  const __m256 f =
      _mm256_sub_ps(_mm256_add_ps(_mm256_set1_ps(start),
                                  _mm256_mul_ps(_mm256_add_ps(l, _mm256_set1_ps(halfSize)), _mm256_set1_ps(step))),
                    _mm256_set1_ps(0.5f));
  return _mm256_min_ps(_mm256_max_ps(f, _mm256_set1_ps(low)), _mm256_set1_ps(high));
}

// 0..256: the fraction of `f` past its whole part, rounded.
__attribute__((target("avx2"))) inline __m256i Weight(__m256 f, __m256i whole) {
  return _mm256_cvttps_epi32(_mm256_add_ps(
      _mm256_mul_ps(_mm256_sub_ps(f, _mm256_cvtepi32_ps(whole)), _mm256_set1_ps(256.0f)), _mm256_set1_ps(0.5f)));
}

__attribute__((target("avx2"))) void TurnedTaps8(const TurnedRow& r, int x, TurnedTaps& out) {
  const __m256 half = _mm256_set1_ps(0.5f);
  const __m256 sign = _mm256_set1_ps(-0.0f);
  const __m256 px =
      _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
  const __m256 dx = _mm256_sub_ps(_mm256_add_ps(px, half), _mm256_set1_ps(r.cx));
  const __m256 lx = _mm256_add_ps(_mm256_mul_ps(dx, _mm256_set1_ps(r.cosA)), _mm256_set1_ps(r.dySin));
  const __m256 ly =
      _mm256_add_ps(_mm256_mul_ps(_mm256_xor_ps(dx, sign), _mm256_set1_ps(r.sinA)), _mm256_set1_ps(r.dyCos));
  const __m256 coverage =
      _mm256_mul_ps(ClampUnit(_mm256_add_ps(_mm256_sub_ps(_mm256_set1_ps(r.halfW), _mm256_andnot_ps(sign, lx)), half)),
                    ClampUnit(_mm256_add_ps(_mm256_sub_ps(_mm256_set1_ps(r.halfH), _mm256_andnot_ps(sign, ly)), half)));
  out.mask = _mm256_movemask_ps(_mm256_cmp_ps(coverage, _mm256_setzero_ps(), _CMP_GT_OQ));
  if (out.mask == 0) return;
  const __m256 fx = Place(lx, r.halfW, r.sourceX, r.scaleX, r.lowX, r.highX);
  const __m256 fy = Place(ly, r.halfH, r.sourceY, r.scaleY, r.lowY, r.highY);
  const __m256i x0 = _mm256_cvttps_epi32(fx);
  const __m256i y0 = _mm256_cvttps_epi32(fy);
  const __m256i step = _mm256_set1_epi32(1);
  _mm256_store_si256(reinterpret_cast<__m256i*>(out.x0), x0);
  _mm256_store_si256(reinterpret_cast<__m256i*>(out.y0), y0);
  _mm256_store_si256(reinterpret_cast<__m256i*>(out.x1),
                     _mm256_min_epi32(_mm256_add_epi32(x0, step), _mm256_set1_epi32(r.lastColumn)));
  _mm256_store_si256(reinterpret_cast<__m256i*>(out.y1),
                     _mm256_min_epi32(_mm256_add_epi32(y0, step), _mm256_set1_epi32(r.lastRow)));
  _mm256_store_si256(reinterpret_cast<__m256i*>(out.wx), Weight(fx, x0));
  _mm256_store_si256(reinterpret_cast<__m256i*>(out.wy), Weight(fy, y0));
  _mm256_store_si256(reinterpret_cast<__m256i*>(out.k),
                     _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(coverage, _mm256_set1_ps(256.0f)), half)));
}
#endif
#endif

// Where one target column or row samples the picture: the two source pixels, the weight of the second
// (0..256) and the share of the target pixel the picture covers (0..256).
struct Tap {
  // Both are indices into the image itself, not offsets into the source rectangle. They are equal
  // where the sample is clamped at the far edge.
  int first;
  int second;
  unsigned weight;
  unsigned coverage;
};

// Fills one tap for each target pixel in [begin, end), so taps[0] belongs to `begin`. Needs a
// target size above 0 and a bound range that isn't empty; DrawImage and CoverOf return before this
// otherwise.
void Taps(std::vector<Tap>& taps, int begin, int end, float targetStart, float targetSize, float sourceStart,
          float sourceSize, int boundLow, int boundHigh) {
  taps.resize(static_cast<std::size_t>(std::max(0, end - begin)));
  const float step = sourceSize / targetSize;
  for (int i = begin; i < end; ++i) {
    // The target pixel's centre carried over to the source. Four source pixels drawn over eight
    // give step 0.5, so i = 3 lands at u = 3.5 * 0.5 = 1.75.
    const float u = sourceStart + (static_cast<float>(i) + 0.5f - targetStart) * step;
    // Source centres lie at +0.5, so u = 1.75 becomes f = 1.25: pixels 1 and 2 with weight 64. The
    // clamp keeps the filter from reading outside the bounds, and as f is never negative the cast
    // below acts as floor.
    const float f = std::clamp(u - 0.5f, static_cast<float>(boundLow), static_cast<float>(boundHigh - 1));
    const int first = static_cast<int>(f);
    Tap& tap = taps[static_cast<std::size_t>(i - begin)];
    tap.first = first;
    // At the last pixel there is no right neighbour, so the same one is read twice. In the
    // example, i = 7 clamps to f = 3, giving 3 and 3 with weight 0.
    tap.second = std::min(first + 1, boundHigh - 1);
    // Both are 0..256: adding a half and truncating rounds them as lround does, without its call.
    tap.weight = static_cast<unsigned>((f - static_cast<float>(first)) * 256.0f + 0.5f);
    tap.coverage =
        static_cast<unsigned>(Coverage(static_cast<float>(i), targetStart, targetStart + targetSize) * 256.0f + 0.5f);
  }
}

// The picture at (x, y) in its pixel space (pixel centres at +0.5), bilinear, clamped to `bounds`.
inline void Sample(const Bitmap& image, float x, float y, const PixelRect& bounds, float out[4]) {
  // The float counterpart of Taps for a single point. `bounds` must not be empty, or the clamp
  // would have its limits the wrong way round.
  const float fx = std::clamp(x - 0.5f, static_cast<float>(bounds.x), static_cast<float>(bounds.Right() - 1));
  const float fy = std::clamp(y - 0.5f, static_cast<float>(bounds.y), static_cast<float>(bounds.Bottom() - 1));
  const int x0 = static_cast<int>(fx);
  const int y0 = static_cast<int>(fy);
  const int x1 = std::min(x0 + 1, bounds.Right() - 1);
  const int y1 = std::min(y0 + 1, bounds.Bottom() - 1);
  const float tx = fx - static_cast<float>(x0);
  const float ty = fy - static_cast<float>(y0);
  const std::uint8_t* a = image.Row(y0) + x0 * 4;
  const std::uint8_t* b = image.Row(y0) + x1 * 4;
  const std::uint8_t* c = image.Row(y1) + x0 * 4;
  const std::uint8_t* d = image.Row(y1) + x1 * 4;
  for (int i = 0; i < 4; ++i) {
    // Two mixes along x, then one along y. The result stays premultiplied in 0..255 and unrounded,
    // so rounding happens only once, in Blend.
    const float top = a[i] + (b[i] - a[i]) * tx;
    const float bottom = c[i] + (d[i] - c[i]) * tx;
    out[i] = top + (bottom - top) * ty;
  }
}

// The whole pixels that the source rectangle touches, cut to the image: x = 1.5 with width 2 gives
// pixels 1 to 3. Right and bottom are clamped no lower than left and top, so a rectangle beside
// the image comes out empty instead of negative.
PixelRect ImageBounds(const Bitmap& image, const FloatRect& source) {
  const int left = std::clamp(static_cast<int>(std::floor(source.x)), 0, image.width);
  const int top = std::clamp(static_cast<int>(std::floor(source.y)), 0, image.height);
  const int right = std::clamp(static_cast<int>(std::ceil(source.x + source.width)), left, image.width);
  const int bottom = std::clamp(static_cast<int>(std::ceil(source.y + source.height)), top, image.height);
  return {left, top, right - left, bottom - top};
}

// Source-over of one premultiplied colour (0..255 per channel, alpha below 255) onto `count` pixels, as
// BlendInt does pixel by pixel.
void BlendColourRun(std::uint8_t* pixel, int count, const unsigned colour[4]) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(128);
  const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - colour[3]));
  const __m128i source =
      _mm_set_epi16(static_cast<short>(colour[3]), static_cast<short>(colour[2]), static_cast<short>(colour[1]),
                    static_cast<short>(colour[0]), static_cast<short>(colour[3]), static_cast<short>(colour[2]),
                    static_cast<short>(colour[1]), static_cast<short>(colour[0]));
  auto blend = [&](__m128i under) {
    __m128i kept = _mm_add_epi16(_mm_mullo_epi16(under, keep), half);
    kept = _mm_srli_epi16(_mm_add_epi16(kept, _mm_srli_epi16(kept, 8)), 8);
    return _mm_adds_epu16(source, kept);
  };
  for (; i + 4 <= count; i += 4, pixel += 16) {
    const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
    const __m128i low = blend(_mm_unpacklo_epi8(under, zero));
    const __m128i high = blend(_mm_unpackhi_epi8(under, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), _mm_packus_epi16(low, high));
  }
#endif
  for (; i < count; ++i, pixel += 4) BlendInt(pixel, colour[0], colour[1], colour[2], colour[3]);
}

// A picture placed pixel on pixel is copied, not filtered; false when it is not placed so.
bool CopyExactly(Bitmap& frame, const Bitmap& image, const FloatRect& source, const FloatRect& target,
                 const PixelRect& area, const Premultiplied& tint, const Cover* cover) {
  // Only a picture placed pixel on pixel: same size, whole-pixel corners.
  auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
  // Tolerances rather than equality, so that small float errors in a computed position don't send
  // an unscaled picture through the filter.
  if (std::abs(source.width - target.width) > 1e-3f || std::abs(source.height - target.height) > 1e-3f) return false;
  if (!whole(source.x) || !whole(source.y) || !whole(target.x) || !whole(target.y) || !whole(target.width) ||
      !whole(target.height)) {
    return false;
  }
  // The step from a frame column to its image column: a source at 4 drawn at 10 gives dx = -6, and
  // frame column 10 reads image column 4.
  const int dx = static_cast<int>(std::lround(source.x - target.x));
  const int dy = static_cast<int>(std::lround(source.y - target.y));
  // All in frame coordinates: the visible area, the target rectangle and the image shifted to
  // where it lands. The last one matters when the source rectangle reaches beyond the image, where
  // there are no pixels to copy.
  const PixelRect inside =
      area.Intersect(
              PixelRect{static_cast<int>(std::lround(source.x)) - dx, static_cast<int>(std::lround(source.y)) - dy,
                        static_cast<int>(std::lround(source.width)), static_cast<int>(std::lround(source.height))})
          .Intersect({-dx, -dy, image.width, image.height});
  // Nothing is visible, but the placement was exact, so the answer is still true; false would make
  // DrawImage go on to filter the picture.
  if (inside.Empty()) return true;
  const bool plain = tint.a >= 254.5f && tint.r >= 254.5f && tint.g >= 254.5f && tint.b >= 254.5f;
  // Factors of 0..256, so full strength is a shift by 8 with no loss. A tint of 127.5 becomes 128,
  // and a channel of 200 then gives (200 * 128 + 128) >> 8 = 100.
  const unsigned kr = static_cast<unsigned>(std::lround(tint.r / 255.0f * 256.0f));
  const unsigned kg = static_cast<unsigned>(std::lround(tint.g / 255.0f * 256.0f));
  const unsigned kb = static_cast<unsigned>(std::lround(tint.b / 255.0f * 256.0f));
  const unsigned ka = static_cast<unsigned>(std::lround(tint.a / 255.0f * 256.0f));
  for (int y = inside.y; y < inside.Bottom(); ++y) {
    const std::uint8_t* fromRow = image.Row(y + dy) + static_cast<std::ptrdiff_t>(dx) * 4;
    std::uint8_t* toRow = frame.Row(y);
    const PixelRun hidden = cover != nullptr ? cover->Row(y) : PixelRun{};
    Uncovered(inside.x, inside.Right(), hidden, [&](int begin, int end) {
      const std::uint8_t* from = fromRow + static_cast<std::ptrdiff_t>(begin) * 4;
      std::uint8_t* to = toRow + static_cast<std::ptrdiff_t>(begin) * 4;
      // Every pixel would simply replace the one below, so the whole piece is copied at once. Both
      // conditions are needed: a tint changes the values, and a translucent pixel needs blending.
      if (plain && image.opaque) {
        std::memcpy(to, from, static_cast<std::size_t>(end - begin) * 4);
        return;
      }
      for (int x = begin; x < end; ++x, from += 4, to += 4) {
        if (from[3] == 0) continue;
        if (plain) {
          BlendInt(to, from[0], from[1], from[2], from[3]);
        } else {
          BlendInt(to, (from[0] * kr + 128) >> 8, (from[1] * kg + 128) >> 8, (from[2] * kb + 128) >> 8,
                   (from[3] * ka + 128) >> 8);
        }
      }
    });
  }
  return true;
}

}  // namespace

namespace {
#if defined(QUELMAR_RASTER_AVX2)
std::atomic<bool> wideTurnedRows{__builtin_cpu_supports("avx2") != 0};
#endif
}  // namespace

void Rasterizer::UseWideTurnedRows([[maybe_unused]] bool wide) {
#if defined(QUELMAR_RASTER_AVX2)
  wideTurnedRows = wide && __builtin_cpu_supports("avx2");
#endif
}

// Drawing starts out limited only by the target's own edges.
Rasterizer::Rasterizer(Bitmap& target) : _target(target), _clip(target.Bounds()) {}

// Replaces the earlier clip rather than narrowing it, and no value opens the whole target again.
// The intersection with the target's bounds is what keeps the drawing methods from writing outside
// the bitmap.
void Rasterizer::SetClip(std::optional<PixelRect> clip) {
  _clip = clip ? clip->Intersect(_target.Bounds()) : _target.Bounds();
}

void Rasterizer::Clear(const PixelRect& rect, Rgba color) {
  const PixelRect area = rect.Intersect(_clip);
  if (area.Empty()) return;
  // The colour's own alpha is ignored: the area is overwritten, not blended, and ends up opaque.
  color.a = 1.0f;
  const Premultiplied p = Premultiply(color);
  const std::uint8_t value[4] = {static_cast<std::uint8_t>(p.r + 0.5f), static_cast<std::uint8_t>(p.g + 0.5f),
                                 static_cast<std::uint8_t>(p.b + 0.5f), 255};
  for (int y = area.y; y < area.Bottom(); ++y) {
    std::uint8_t* row = _target.Row(y);
    // Pixels that the cover hides in this row keep their old contents.
    Uncovered(area.x, area.Right(), Hidden(y), [&](int begin, int end) {
      std::uint8_t* pixel = row + static_cast<std::ptrdiff_t>(begin) * 4;
      for (int x = begin; x < end; ++x, pixel += 4) std::copy(value, value + 4, pixel);
    });
  }
}

void Rasterizer::FillRect(const FloatRect& rect, Rgba color) {
  if (rect.width <= 0 || rect.height <= 0 || color.a <= 0.0f) return;
  const PixelRect reach{static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)),
                        static_cast<int>(std::ceil(rect.x + rect.width)) - static_cast<int>(std::floor(rect.x)),
                        static_cast<int>(std::ceil(rect.y + rect.height)) - static_cast<int>(std::floor(rect.y))};
  const PixelRect area = reach.Intersect(_clip);
  if (area.Empty()) return;
  const Premultiplied p = Premultiply(color);
  const std::uint8_t solid[4] = {static_cast<std::uint8_t>(p.r + 0.5f), static_cast<std::uint8_t>(p.g + 0.5f),
                                 static_cast<std::uint8_t>(p.b + 0.5f), 255};
  // Every pixel the rectangle covers wholly gets the same colour: those runs are filled (opaque) or blended
  // (translucent) without working out each pixel's coverage; the edges go pixel by pixel as before.
  const unsigned whole[4] = {static_cast<unsigned>(p.r + 0.5f), static_cast<unsigned>(p.g + 0.5f),
                             static_cast<unsigned>(p.b + 0.5f), static_cast<unsigned>(p.a + 0.5f)};
  const bool opaque = p.a >= 254.5f;
  std::uint32_t solidWord;
  std::memcpy(&solidWord, solid, 4);
  // The columns of whole coverage: pixel x is whole when [x, x + 1) lies inside the rectangle.
  const int innerLeft = std::max(area.x, static_cast<int>(std::ceil(rect.x)));
  const int innerRight = std::max(innerLeft, std::min(area.Right(), static_cast<int>(std::floor(rect.x + rect.width))));
  auto edgePixel = [&](std::uint8_t* pixel, float c) {
    if (c <= 0.0f) return;
    if (c >= 1.0f && opaque) {
      std::memcpy(pixel, solid, 4);
      return;
    }
    BlendInt(pixel, static_cast<unsigned>(p.r * c + 0.5f), static_cast<unsigned>(p.g * c + 0.5f),
             static_cast<unsigned>(p.b * c + 0.5f), static_cast<unsigned>(p.a * c + 0.5f));
  };
  for (int y = area.y; y < area.Bottom(); ++y) {
    const float cy = Coverage(static_cast<float>(y), rect.y, rect.y + rect.height);
    std::uint8_t* row = _target.Row(y);
    if (cy < 1.0f) {
      std::uint8_t* pixel = row + area.x * 4;
      for (int x = area.x; x < area.Right(); ++x, pixel += 4)
        edgePixel(pixel, cy * Coverage(static_cast<float>(x), rect.x, rect.x + rect.width));
      continue;
    }
    for (int x = area.x; x < innerLeft; ++x)
      edgePixel(row + x * 4, Coverage(static_cast<float>(x), rect.x, rect.x + rect.width));
    for (int x = innerRight; x < area.Right(); ++x)
      edgePixel(row + x * 4, Coverage(static_cast<float>(x), rect.x, rect.x + rect.width));
    if (innerRight <= innerLeft) continue;
    if (opaque) {
      // One pixel, then the filled part copied onto the rest, doubling each time.
      std::uint8_t* run = row + static_cast<std::ptrdiff_t>(innerLeft) * 4;
      const std::size_t bytes = static_cast<std::size_t>(innerRight - innerLeft) * 4;
      std::memcpy(run, &solidWord, 4);
      for (std::size_t done = 4; done < bytes;) {
        const std::size_t step = std::min(done, bytes - done);
        std::memcpy(run + done, run, step);
        done += step;
      }
      continue;
    }
    BlendColourRun(row + static_cast<std::ptrdiff_t>(innerLeft) * 4, innerRight - innerLeft, whole);
  }
}

namespace {

// Rows that meet the same whole fills are looked up in tables only when there are this many of them: the
// tables cost about as much as blending 256 such rows.
constexpr int TABLE_ROWS_AT_LEAST = 32;
// The sets of fills whose tables are kept (a frame's sides, each side alone).
constexpr std::size_t TABLES_KEPT = 8;

bool SameFill(const FloatRect& a, const FloatRect& b, const Rgba& ca, const Rgba& cb) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && ca.r == cb.r && ca.g == cb.g &&
         ca.b == cb.b && ca.a == cb.a;
}

}  // namespace

const Rasterizer::ColumnTables& Rasterizer::TablesFor(std::span<const FloatRect> rects, std::span<const Rgba> colors) {
  for (const ColumnTables& kept : _tables) {
    if (kept.rects.size() != rects.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < rects.size() && same; ++i)
      same = SameFill(kept.rects[i], rects[i], kept.colors[i], colors[i]);
    if (same) return kept;
  }
  if (_tables.size() >= TABLES_KEPT) _tables.erase(_tables.begin());
  ColumnTables& made = _tables.emplace_back();
  made.rects.assign(rects.begin(), rects.end());
  made.colors.assign(colors.begin(), colors.end());
  // The columns any of the fills reaches, as runs.
  std::vector<PixelRun> reaches;
  for (const FloatRect& rect : rects) {
    const int left = std::max(0, static_cast<int>(std::floor(rect.x)));
    const int right = std::min(_target.width, static_cast<int>(std::ceil(rect.x + rect.width)));
    if (left < right) reaches.push_back({left, right});
  }
  std::sort(reaches.begin(), reaches.end(), [](const PixelRun& a, const PixelRun& b) { return a.left < b.left; });
  for (const PixelRun& run : reaches) {
    if (!made.runs.empty() && run.left <= made.runs.back().right) {
      made.runs.back().right = std::max(made.runs.back().right, run.right);
    } else {
      made.runs.push_back(run);
    }
  }
  if (made.runs.empty()) return made;
  std::size_t columns = 0;
  for (const PixelRun& run : made.runs) columns += static_cast<std::size_t>(run.right - run.left);
  made.tables.resize(columns * 1024);
  // A probe whose row v holds v in every channel, filled as the target is (every probe row lies wholly
  // inside each fill): its rows are the tables. A band of values at a time keeps the probe small.
  constexpr int BAND = 32;
  Bitmap probe(made.runs.back().right, BAND);
  Rasterizer probing(probe);
  for (int first = 0; first < 256; first += BAND) {
    for (int v = 0; v < BAND; ++v) std::memset(probe.Row(v), first + v, static_cast<std::size_t>(probe.width) * 4);
    for (std::size_t i = 0; i < rects.size(); ++i)
      probing.FillRect({rects[i].x, -1.0f, rects[i].width, BAND + 2.0f}, colors[i]);
    std::uint8_t* table = made.tables.data();
    for (const PixelRun& run : made.runs) {
      for (int x = run.left; x < run.right; ++x, table += 1024) {
        for (int channel = 0; channel < 4; ++channel) {
          for (int v = 0; v < BAND; ++v) table[channel * 256 + first + v] = probe.Row(v)[x * 4 + channel];
        }
      }
    }
  }
  return made;
}

void Rasterizer::FillRects(std::span<const FloatRect> rects, std::span<const Rgba> colors) {
  const std::size_t count = std::min(rects.size(), colors.size());
  // The fills that change any pixel of the clip, with the rows they reach and the rows they cover wholly.
  struct Reaching {
    std::size_t index;
    int top, bottom;            // rows reached
    int wholeTop, wholeBottom;  // rows covered wholly
  };
  thread_local std::vector<Reaching> reaching;
  thread_local std::vector<int> breaks;
  thread_local std::vector<FloatRect> wholeRects;
  thread_local std::vector<Rgba> wholeColors;
  reaching.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const FloatRect& rect = rects[i];
    if (rect.width <= 0 || rect.height <= 0 || colors[i].a <= 0.0f) continue;
    const int left = static_cast<int>(std::floor(rect.x));
    const int top = static_cast<int>(std::floor(rect.y));
    const int right = static_cast<int>(std::ceil(rect.x + rect.width));
    const int bottom = static_cast<int>(std::ceil(rect.y + rect.height));
    if (PixelRect{left, top, right - left, bottom - top}.Intersect(_clip).Empty()) continue;
    reaching.push_back(
        {i, top, bottom, static_cast<int>(std::ceil(rect.y)), static_cast<int>(std::floor(rect.y + rect.height))});
  }
  const PixelRect clip = _clip;
  // Every fill over the rows [top, bottom) of the clip, one after another.
  auto fillDirectly = [&](int top, int bottom) {
    if (bottom <= top) return;
    _clip = PixelRect{clip.x, top, clip.width, bottom - top};
    for (const Reaching& fill : reaching) FillRect(rects[fill.index], colors[fill.index]);
    _clip = clip;
  };
  if (reaching.size() < 2) {
    fillDirectly(clip.y, clip.Bottom());
    return;
  }
  // Between consecutive breaks every fill is absent, whole or partial on all rows alike.
  breaks.clear();
  breaks.push_back(clip.y);
  breaks.push_back(clip.Bottom());
  for (const Reaching& fill : reaching) {
    for (int row : {fill.top, fill.bottom, fill.wholeTop, fill.wholeBottom}) {
      if (row > clip.y && row < clip.Bottom()) breaks.push_back(row);
    }
  }
  std::sort(breaks.begin(), breaks.end());
  breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
  int direct = clip.y;  // rows from here on are not drawn yet
  for (std::size_t b = 0; b + 1 < breaks.size(); ++b) {
    const int top = breaks[b];
    const int bottom = breaks[b + 1];
    if (bottom - top < TABLE_ROWS_AT_LEAST) continue;
    wholeRects.clear();
    wholeColors.clear();
    bool partial = false;
    for (const Reaching& fill : reaching) {
      if (bottom <= fill.top || top >= fill.bottom) continue;
      if (top < fill.wholeTop || bottom > fill.wholeBottom) {
        partial = true;
        break;
      }
      wholeRects.push_back(rects[fill.index]);
      wholeColors.push_back(colors[fill.index]);
    }
    if (partial || wholeRects.empty()) continue;
    fillDirectly(direct, top);
    direct = bottom;
    const ColumnTables& tables = TablesFor(wholeRects, wholeColors);
    for (int y = top; y < bottom; ++y) {
      std::uint8_t* row = _target.Row(y);
      const std::uint8_t* table = tables.tables.data();
      for (const PixelRun& run : tables.runs) {
        const int left = std::max(run.left, clip.x);
        const int right = std::min(run.right, clip.Right());
        const std::uint8_t* column = table + static_cast<std::ptrdiff_t>(left - run.left) * 1024;
        std::uint8_t* pixel = row + static_cast<std::ptrdiff_t>(left) * 4;
        for (int x = left; x < right; ++x, pixel += 4, column += 1024) {
          pixel[0] = column[pixel[0]];
          pixel[1] = column[256 + pixel[1]];
          pixel[2] = column[512 + pixel[2]];
          pixel[3] = column[768 + pixel[3]];
        }
        table += static_cast<std::ptrdiff_t>(run.right - run.left) * 1024;
      }
    }
  }
  fillDirectly(direct, clip.Bottom());
}

void Rasterizer::DrawImage(const Bitmap& image, const FloatRect& source, const FloatRect& target, float degrees,
                           Rgba tint) {
  if (image.Empty() || target.width <= 0 || target.height <= 0 || source.width <= 0 || source.height <= 0) return;
  if (tint.a <= 0.0f) return;
  const PixelRect bounds = ImageBounds(image, source);
  if (bounds.Empty()) return;
  const float halfW = target.width / 2;
  const float halfH = target.height / 2;
  const float cx = target.x + halfW;
  const float cy = target.y + halfH;
  const float radians = degrees * 3.14159265358979f / 180.0f;
  const float cosA = std::cos(radians);
  const float sinA = std::sin(radians);
  // The turned rectangle's reach on the target.
  const float extentX = std::abs(halfW * cosA) + std::abs(halfH * sinA);
  const float extentY = std::abs(halfW * sinA) + std::abs(halfH * cosA);
  const int left = static_cast<int>(std::floor(cx - extentX));
  const int top = static_cast<int>(std::floor(cy - extentY));
  const PixelRect reach{left, top, static_cast<int>(std::ceil(cx + extentX)) - left,
                        static_cast<int>(std::ceil(cy + extentY)) - top};
  const PixelRect area = reach.Intersect(_clip);
  if (area.Empty()) return;
  const Premultiplied t = Premultiply(tint);
  const float tr = t.r / 255.0f, tg = t.g / 255.0f, tb = t.b / 255.0f, ta = t.a / 255.0f;
  const float scaleX = source.width / target.width;
  const float scaleY = source.height / target.height;
  const bool turned = std::abs(sinA) > 1e-6f;
  if (!turned && cosA > 0 && CopyExactly(_target, image, source, target, area, t, _cover)) return;
  if (!turned && cosA > 0) {
    // Upright: every column samples the same source columns, every row the same rows; integers only.
    thread_local std::vector<Tap> columns;
    thread_local std::vector<Tap> rows;
    Taps(columns, area.x, area.Right(), target.x, target.width, source.x, source.width, bounds.x, bounds.Right());
    Taps(rows, area.y, area.Bottom(), target.y, target.height, source.y, source.height, bounds.y, bounds.Bottom());
    // The tint, premultiplied, as 0..256 factors.
    const unsigned kr = static_cast<unsigned>(std::lround(t.r / 255.0f * 256.0f));
    const unsigned kg = static_cast<unsigned>(std::lround(t.g / 255.0f * 256.0f));
    const unsigned kb = static_cast<unsigned>(std::lround(t.b / 255.0f * 256.0f));
    const unsigned ka = static_cast<unsigned>(std::lround(t.a / 255.0f * 256.0f));
#if defined(__SSE2__)
    const __m128i tintLanes = _mm_set_epi16(0, 0, 0, 0, static_cast<short>(ka), static_cast<short>(kb),
                                            static_cast<short>(kg), static_cast<short>(kr));
#endif
#if defined(__SSE2__)
    // The columns the picture covers wholly, as 8-byte pair loads: a pair clamped at the picture's right
    // edge (both pixels the same, weight 0) reads its left neighbour at weight 0 instead, which gives the
    // same sample. A picture one pixel wide has no such neighbour and goes pixel by pixel.
    int wholeBegin = 0;
    int wholeEnd = 0;
    thread_local std::vector<PairColumn> pairs;
    if (image.width >= 2) {
      const int count = static_cast<int>(columns.size());
      while (wholeBegin < count && columns[static_cast<std::size_t>(wholeBegin)].coverage < 256) ++wholeBegin;
      wholeEnd = count;
      while (wholeEnd > wholeBegin && columns[static_cast<std::size_t>(wholeEnd - 1)].coverage < 256) --wholeEnd;
      pairs.resize(static_cast<std::size_t>(wholeEnd - wholeBegin));
      for (int i = wholeBegin; i < wholeEnd; ++i) {
        const Tap& column = columns[static_cast<std::size_t>(i)];
        int left = column.first;
        unsigned wx = column.weight;
        if (column.coverage < 256) {
          wholeEnd = wholeBegin;  // not one run: every column goes pixel by pixel
          break;
        }
        if (column.second != left + 1) {
          left = std::max(0, column.second - 1);
          wx = column.second > left ? 256 : 0;
        }
        const short l = static_cast<short>(256 - wx);
        const short r = static_cast<short>(wx);
        pairs[static_cast<std::size_t>(i - wholeBegin)] = {left, _mm_set_epi16(r, r, r, r, l, l, l, l)};
      }
    }
    const bool plainTint = kr == 256 && kg == 256 && kb == 256 && ka == 256;
#if defined(QUELMAR_RASTER_AVX2)
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
#endif
    // The horizontal passes of the last two source rows the run read, kept for the next target row.
    thread_local std::vector<std::uint16_t> passes[2];
    int passRow[2] = {-1, -1};
    // The pass of source row `index`, computed unless kept; `keep`: a row whose pass must stay.
    auto horizontal = [&](int index, int keep = -1) -> const std::uint16_t* {
      for (int slot = 0; slot < 2; ++slot) {
        if (passRow[slot] == index) return passes[slot].data();
      }
      const int slot = passRow[0] == keep ? 1 : 0;
      std::vector<std::uint16_t>& pass = passes[slot];
      const int run = wholeEnd - wholeBegin;
      pass.resize(static_cast<std::size_t>(run) * 4);
      passRow[slot] = index;
      int done = 0;
#if defined(QUELMAR_RASTER_AVX2)
      if (hasAvx2) done = HorizontalRowAvx2(image.Row(index), pairs.data(), run, pass.data());
#endif
      HorizontalRow(image.Row(index), pairs.data() + done, run - done, pass.data() + done * 4);
      return pass.data();
    };
#endif
    for (int y = area.y; y < area.Bottom(); ++y) {
      const Tap& row = rows[static_cast<std::size_t>(y - area.y)];
      if (row.coverage == 0) continue;
      const std::uint8_t* top = image.Row(row.first);
      const std::uint8_t* bottom = image.Row(row.second);
      const unsigned wy = row.weight;
      std::uint8_t* pixel = _target.Row(y) + area.x * 4;
      const PixelRun hidden = Hidden(y);
      auto isHidden = [&](int i) { return area.x + i >= hidden.left && area.x + i < hidden.right; };
#if defined(__SSE2__)
      if (row.coverage >= 256 && wholeEnd > wholeBegin) {
        // The edges pixel by pixel, the run between them in pairs.
        for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
          if (i == wholeBegin) {
            i = wholeEnd - 1;
            continue;
          }
          const Tap& column = columns[static_cast<std::size_t>(i)];
          if (column.coverage == 0 || isHidden(i)) continue;
          SampleAndBlend(top + column.first * 4, top + column.second * 4, bottom + column.first * 4,
                         bottom + column.second * 4, column.weight, wy, (row.coverage * column.coverage) >> 8,
                         tintLanes, pixel + static_cast<std::ptrdiff_t>(i) * 4);
        }
        // Where both source rows are opaque the pixels under the run are replaced, not read.
        int opaqueBegin = wholeBegin;
        int opaqueEnd = plainTint ? wholeEnd : wholeBegin;
        if (plainTint && !image.opaque) {
          const PixelRun solid = image.OpaqueRun(row.first).Intersect(image.OpaqueRun(row.second));
          const PairColumn* firstPair = pairs.data();
          const PairColumn* lastPair = firstPair + (wholeEnd - wholeBegin);
          const PairColumn* from =
              std::partition_point(firstPair, lastPair, [&](const PairColumn& c) { return c.left < solid.left; });
          const PairColumn* to =
              std::partition_point(from, lastPair, [&](const PairColumn& c) { return c.left + 1 < solid.right; });
          opaqueBegin = wholeBegin + static_cast<int>(from - firstPair);
          opaqueEnd = wholeBegin + static_cast<int>(to - firstPair);
        }
        const std::uint16_t* upper = nullptr;
        const std::uint16_t* lower = nullptr;
        auto blend = [&](int begin, int end, bool opaque) {
          if (begin >= end) return;
          if (upper == nullptr) {
            upper = horizontal(row.first, row.second);
            lower = row.second == row.first ? upper : horizontal(row.second, row.first);
          }
          const int offset = (begin - wholeBegin) * 4;
          const int count = end - begin;
          std::uint8_t* start = pixel + static_cast<std::ptrdiff_t>(begin) * 4;
          int done = 0;
#if defined(QUELMAR_RASTER_AVX2)
          if (hasAvx2)
            done = BlendRunAvx2(upper + offset, lower + offset, wy, count, tintLanes, plainTint, opaque, start);
#endif
          BlendRun(upper + offset + done * 4, lower + offset + done * 4, wy, count - done, tintLanes, plainTint, opaque,
                   start + static_cast<std::ptrdiff_t>(done) * 4);
        };
        Uncovered(area.x + wholeBegin, area.x + wholeEnd, hidden, [&](int x0, int x1) {
          const int begin = x0 - area.x;
          const int end = x1 - area.x;
          const int solidBegin = std::clamp(opaqueBegin, begin, end);
          const int solidEnd = std::clamp(opaqueEnd, solidBegin, end);
          blend(begin, solidBegin, false);
          blend(solidBegin, solidEnd, true);
          blend(solidEnd, end, false);
        });
        continue;
      }
#endif
      for (int i = 0; i < static_cast<int>(columns.size()); ++i, pixel += 4) {
        const Tap& column = columns[static_cast<std::size_t>(i)];
        const std::uint8_t* a = top + column.first * 4;
        const std::uint8_t* b = top + column.second * 4;
        const std::uint8_t* c = bottom + column.first * 4;
        const std::uint8_t* d = bottom + column.second * 4;
        if ((a[3] | b[3] | c[3] | d[3]) == 0 || column.coverage == 0 || isHidden(i)) continue;
        const unsigned k = (row.coverage * column.coverage) >> 8;  // 0..256
#if defined(__SSE2__)
        SampleAndBlend(a, b, c, d, column.weight, wy, k, tintLanes, pixel);
#else
        const unsigned wx = column.weight;
        unsigned value[4];
        for (int ch = 0; ch < 4; ++ch) {
          const unsigned upper = (a[ch] * (256 - wx) + b[ch] * wx) >> 8;
          const unsigned lower = (c[ch] * (256 - wx) + d[ch] * wx) >> 8;
          value[ch] = (upper * (256 - wy) + lower * wy) >> 8;
        }
        // value x tint x coverage, each factor 0..256, rounded.
        auto apply = [k](unsigned v, unsigned tint) { return (v * ((tint * k + 128) >> 8) + 128) >> 8; };
        const unsigned sa = apply(value[3], ka);
        if (sa > 0) BlendInt(pixel, apply(value[0], kr), apply(value[1], kg), apply(value[2], kb), sa);
#endif
      }
    }
    return;
  }
  // Turned (or upside down): each pixel finds its point in the picture, stepping along the row; the
  // sample, tint, coverage and blend are done in integers as the upright path does them.
#if defined(__SSE2__)
  const __m128i turnedTint = _mm_set_epi16(
      0, 0, 0, 0, static_cast<short>(std::lround(ta * 256.0f)), static_cast<short>(std::lround(tb * 256.0f)),
      static_cast<short>(std::lround(tg * 256.0f)), static_cast<short>(std::lround(tr * 256.0f)));
#endif
#if defined(QUELMAR_RASTER_AVX2)
  const bool turnedAvx2 = wideTurnedRows.load(std::memory_order_relaxed);
#endif
  const float lowX = static_cast<float>(bounds.x);
  const float highX = static_cast<float>(bounds.Right() - 1);
  const float lowY = static_cast<float>(bounds.y);
  const float highY = static_cast<float>(bounds.Bottom() - 1);
  for (int y = area.y; y < area.Bottom(); ++y) {
    std::uint8_t* pixel = _target.Row(y) + area.x * 4;
    const float dy = static_cast<float>(y) + 0.5f - cy;
    const float rowCoverage = turned ? 1.0f : Coverage(static_cast<float>(y), target.y, target.y + target.height);
    // The part of the row the turned rectangle reaches: |lx| < halfW + 0.5 and |ly| < halfH + 0.5, each
    // linear in dx; a pixel's margin keeps every pixel of any coverage.
    int first = area.x;
    int last = area.Right();
    if (turned) {
      float low = -1e30f;
      float high = 1e30f;
      auto within = [&](float slope, float offset, float half) {
        // |slope * dx + offset| < half
        if (std::abs(slope) < 1e-6f) {
          if (std::abs(offset) >= half) high = low - 1.0f;
          return;
        }
        float a = (-half - offset) / slope;
        float b = (half - offset) / slope;
        if (a > b) std::swap(a, b);
        low = std::max(low, a);
        high = std::min(high, b);
      };
      within(cosA, dy * sinA, halfW + 0.5f);
      within(-sinA, dy * cosA, halfH + 0.5f);
      if (high <= low) continue;
      first = std::max(first, static_cast<int>(std::floor(cx + low - 0.5f)) - 1);
      last = std::min(last, static_cast<int>(std::ceil(cx + high - 0.5f)) + 2);
      if (last <= first) continue;
      pixel += static_cast<std::ptrdiff_t>(first - area.x) * 4;
#if defined(QUELMAR_RASTER_AVX2)
      if (turnedAvx2) {
        // The places and weights eight pixels at a time; each covered pixel then sampled and blended as below.
        const TurnedRow walk{cx,
                             dy * sinA,
                             dy * cosA,
                             cosA,
                             sinA,
                             halfW,
                             halfH,
                             source.x,
                             source.y,
                             scaleX,
                             scaleY,
                             lowX,
                             highX,
                             lowY,
                             highY,
                             bounds.Right() - 1,
                             bounds.Bottom() - 1};
        TurnedTaps taps;
        for (int x = first; x < last; x += 8, pixel += 32) {
          TurnedTaps8(walk, x, taps);
          const int count = std::min(8, last - x);
          for (int i = 0; i < count; ++i) {
            if ((taps.mask & (1 << i)) == 0) continue;
            const std::uint8_t* top = image.Row(taps.y0[i]);
            const std::uint8_t* bottom = image.Row(taps.y1[i]);
            const std::uint8_t* a = top + taps.x0[i] * 4;
            const std::uint8_t* b = top + taps.x1[i] * 4;
            const std::uint8_t* c = bottom + taps.x0[i] * 4;
            const std::uint8_t* d = bottom + taps.x1[i] * 4;
            if ((a[3] | b[3] | c[3] | d[3]) == 0) continue;
            SampleAndBlend(a, b, c, d, static_cast<unsigned>(taps.wx[i]), static_cast<unsigned>(taps.wy[i]),
                           static_cast<unsigned>(taps.k[i]), turnedTint, pixel + i * 4);
          }
        }
        continue;
      }
#endif
    }
    for (int x = first; x < last; ++x, pixel += 4) {
      const float dx = static_cast<float>(x) + 0.5f - cx;
      // Into the picture's own frame: turn back by the angle.
      const float lx = turned ? dx * cosA + dy * sinA : dx * cosA;
      const float ly = turned ? -dx * sinA + dy * cosA : dy * cosA;
      // The share of the pixel inside each pair of edges.
      float coverage;
      if (turned) {
        coverage =
            std::clamp(halfW - std::abs(lx) + 0.5f, 0.0f, 1.0f) * std::clamp(halfH - std::abs(ly) + 0.5f, 0.0f, 1.0f);
      } else {
        coverage = Coverage(static_cast<float>(x), target.x, target.x + target.width) * rowCoverage;
      }
      if (coverage <= 0.0f) continue;
      const float fx = std::clamp(source.x + (lx + halfW) * scaleX - 0.5f, lowX, highX);
      const float fy = std::clamp(source.y + (ly + halfH) * scaleY - 0.5f, lowY, highY);
      const int x0 = static_cast<int>(fx);
      const int y0 = static_cast<int>(fy);
      const int x1 = std::min(x0 + 1, bounds.Right() - 1);
      const int y1 = std::min(y0 + 1, bounds.Bottom() - 1);
      const std::uint8_t* top = image.Row(y0);
      const std::uint8_t* bottom = image.Row(y1);
      const std::uint8_t* a = top + x0 * 4;
      const std::uint8_t* b = top + x1 * 4;
      const std::uint8_t* c = bottom + x0 * 4;
      const std::uint8_t* d = bottom + x1 * 4;
      if ((a[3] | b[3] | c[3] | d[3]) == 0) continue;
      const unsigned wx = static_cast<unsigned>((fx - static_cast<float>(x0)) * 256.0f + 0.5f);
      const unsigned wy = static_cast<unsigned>((fy - static_cast<float>(y0)) * 256.0f + 0.5f);
      const unsigned k = static_cast<unsigned>(coverage * 256.0f + 0.5f);
#if defined(__SSE2__)
      SampleAndBlend(a, b, c, d, wx, wy, k, turnedTint, pixel);
#else
      float sample[4];
      Sample(image, fx + 0.5f, fy + 0.5f, bounds, sample);
      const float alpha = sample[3] * ta * coverage;
      if (alpha > 0.0f)
        Blend(pixel, sample[0] * tr * coverage, sample[1] * tg * coverage, sample[2] * tb * coverage, alpha);
      (void)wx;
      (void)wy;
      (void)k;
#endif
    }
  }
}

// Repeats DrawImage's area and taps for an upright placement; there is no angle to pass, so the
// result doesn't hold for a turned picture. The runs are in target coordinates and limited to the
// current clip.
void Rasterizer::CoverOf(const Bitmap& image, const FloatRect& source, const FloatRect& target, Rgba tint,
                         Cover& out) const {
  // Reset before any test, so that each early return leaves an empty cover and not the one from an
  // earlier call.
  out.top = 0;
  out.rows.clear();
  if (image.Empty() || (!image.opaque && image.opaqueRuns.empty())) return;
  if (target.width <= 0 || target.height <= 0 || source.width <= 0 || source.height <= 0) return;
  // As DrawImage decides it: a tint whose alpha rounds to whole leaves opaque samples opaque.
  if (std::lround(Premultiply(tint).a / 255.0f * 256.0f) != 256) return;
  const PixelRect bounds = ImageBounds(image, source);
  if (bounds.Empty()) return;
  const int left = static_cast<int>(std::floor(target.x));
  const int top = static_cast<int>(std::floor(target.y));
  const PixelRect reach{left, top, static_cast<int>(std::ceil(target.x + target.width)) - left,
                        static_cast<int>(std::ceil(target.y + target.height)) - top};
  const PixelRect area = reach.Intersect(_clip);
  if (area.Empty()) return;
  thread_local std::vector<Tap> columns;
  thread_local std::vector<Tap> rows;
  Taps(columns, area.x, area.Right(), target.x, target.width, source.x, source.width, bounds.x, bounds.Right());
  Taps(rows, area.y, area.Bottom(), target.y, target.height, source.y, source.height, bounds.y, bounds.Bottom());
  // Whole coverage is one run of columns in the middle.
  const Tap* begin = columns.data();
  const Tap* end = begin + columns.size();
  // Partly covered columns at the edges let the background through, so they can't belong to the
  // cover.
  const Tap* firstWhole = std::find_if(begin, end, [](const Tap& c) { return c.coverage >= 256; });
  const Tap* endWhole = std::find_if(firstWhole, end, [](const Tap& c) { return c.coverage < 256; });
  out.top = area.y;
  // One entry per row of the area. The list was cleared above, so rows skipped in the loop keep a
  // default run, which hides nothing.
  out.rows.resize(static_cast<std::size_t>(area.height));
  for (int y = area.y; y < area.Bottom(); ++y) {
    const Tap& row = rows[static_cast<std::size_t>(y - area.y)];
    if (row.coverage < 256) continue;
    const PixelRun solid = image.OpaqueRun(row.first).Intersect(image.OpaqueRun(row.second));
    if (solid.Empty()) continue;
    // Both pixels a column reads lie in the opaque run: the taps only grow from left to right.
    const Tap* from = std::partition_point(firstWhole, endWhole, [&](const Tap& c) { return c.first < solid.left; });
    // With the taps of four pixels drawn over eight and an opaque run [1, 3), columns 3 and 4 read
    // pixels 1 and 2 only; column 2 still reads pixel 0 and column 5 pixel 3. The cover for that
    // row is [3, 5).
    const Tap* to = std::partition_point(from, endWhole, [&](const Tap& c) { return c.second < solid.right; });
    out.rows[static_cast<std::size_t>(y - area.y)] = {area.x + static_cast<int>(from - begin),
                                                      area.x + static_cast<int>(to - begin)};
  }
}

void Rasterizer::DrawTriangles(const Bitmap& image, std::span<const TexturedVertex> vertices,
                               const PixelRect& sourceBounds, Rgba tint) {
  // Texture coordinates are in image pixels and are clamped to these bounds when sampled, so a
  // triangle can't pick up pixels from outside its part of the image.
  const PixelRect bounds = sourceBounds.Intersect(image.Bounds());
  if (bounds.Empty() || tint.a <= 0.0f) return;
  const Premultiplied t = Premultiply(tint);
  const float tr = t.r / 255.0f, tg = t.g / 255.0f, tb = t.b / 255.0f, ta = t.a / 255.0f;
  // Vertices are taken three at a time with nothing shared between triangles; one or two left over
  // at the end are ignored.
  for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
    const TexturedVertex& a = vertices[i];
    const TexturedVertex& b = vertices[i + 1];
    const TexturedVertex& c = vertices[i + 2];
    // Twice the signed area. The sign depends on the winding, and dividing the weights by it
    // cancels that, so triangles of either direction are drawn. One without area is skipped, as
    // the division would fail.
    const float area2 = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::abs(area2) < 1e-6f) continue;
    const int left = static_cast<int>(std::floor(std::min({a.x, b.x, c.x})));
    const int top = static_cast<int>(std::floor(std::min({a.y, b.y, c.y})));
    const int right = static_cast<int>(std::ceil(std::max({a.x, b.x, c.x})));
    const int bottom = static_cast<int>(std::ceil(std::max({a.y, b.y, c.y})));
    const PixelRect area = PixelRect{left, top, right - left, bottom - top}.Intersect(_clip);
    for (int y = area.y; y < area.Bottom(); ++y) {
      std::uint8_t* pixel = _target.Row(y) + area.x * 4;
      const float py = static_cast<float>(y) + 0.5f;
      for (int x = area.x; x < area.Right(); ++x, pixel += 4) {
        const float px = static_cast<float>(x) + 0.5f;
        // Barycentric weights; a pixel centre on a shared edge belongs to one triangle only.
        const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area2;
        // For a = (0, 0), b = (4, 0), c = (0, 4) and the centre (1.5, 0.5), area2 is 16 and the
        // weights are 0.5, 0.375 and 0.125, which give back x = 0.375 * 4 and y = 0.125 * 4.
        const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area2;
        const float w2 = 1.0f - w0 - w1;
        // A pixel is either in or out by its centre: there is no partial coverage here, so the
        // outline of the triangles isn't smoothed.
        if (w0 < 0 || w1 < 0 || w2 <= 0) continue;
        float s[4];
        Sample(image, w0 * a.u + w1 * b.u + w2 * c.u, w0 * a.v + w1 * b.v + w2 * c.v, bounds, s);
        const float alpha = s[3] * ta;
        if (alpha <= 0.0f) continue;
        Blend(pixel, s[0] * tr, s[1] * tg, s[2] * tb, alpha);
      }
    }
  }
}

void Rasterizer::Blit(const Bitmap& image, int x, int y, float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  if (alpha <= 0.0f || image.Empty()) return;
  const PixelRect area = PixelRect{x, y, image.width, image.height}.Intersect(_clip);
  if (area.Empty()) return;
  // The fade as a 0..256 factor: whole text is copied over as it is, in integers.
  const unsigned k = static_cast<unsigned>(std::lround(alpha * 256.0f));
  // A fade too weak to round to 1/256, such as 0.001, draws nothing.
  if (k == 0) return;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(128);
  const __m128i full = _mm_set1_epi16(255);
  const __m128i fade = _mm_set1_epi16(static_cast<short>(k));
  // Alpha is the fourth byte in memory, hence the top byte of each little-endian 32-bit lane.
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  // Two pixels in 16-bit lanes: faded, then over what is there.
  auto blend = [&](__m128i source, __m128i under) {
    // At full strength the fade is left out, since multiplying by 256 and shifting back would
    // change nothing.
    if (k < 256) source = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(source, fade), half), 8);
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xFF), 0xFF);
    __m128i kept = _mm_add_epi16(_mm_mullo_epi16(under, _mm_sub_epi16(full, a)), half);
    kept = _mm_srli_epi16(_mm_add_epi16(kept, _mm_srli_epi16(kept, 8)), 8);
    return _mm_adds_epu16(source, kept);
  };
#endif
  for (int row = area.y; row < area.Bottom(); ++row) {
    // Skips the columns cut off on the left: an image at x = -3 clipped at 0 starts from its
    // column 3.
    const std::uint8_t* source = image.Row(row - y) + (area.x - x) * 4;
    std::uint8_t* pixel = _target.Row(row) + area.x * 4;
    int column = 0;
#if defined(__SSE2__)
    // Four pixels at a time; text is mostly empty around its glyphs and solid inside them.
    for (; column + 4 <= area.width; column += 4, source += 16, pixel += 16) {
      const __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
      const __m128i alphas = _mm_and_si128(from, alphaMask);
      // All four pixels are transparent, so the target isn't touched. The loop header still moves
      // both pointers on.
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF) continue;
      // All four are opaque and unfaded, so they replace the target without reading it. One pixel
      // of another alpha sends the whole group through the blend.
      if (k >= 256 && _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alphaMask)) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), from);
        continue;
      }
      const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
      // The bytes are widened in two halves of two pixels each, blended, and packed back in the
      // same order with saturation at 255.
      const __m128i low = blend(_mm_unpacklo_epi8(from, zero), _mm_unpacklo_epi8(under, zero));
      const __m128i high = blend(_mm_unpackhi_epi8(from, zero), _mm_unpackhi_epi8(under, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), _mm_packus_epi16(low, high));
    }
#endif
    // The up to three pixels left over, or the whole row without SSE2. BlendInt uses the same
    // rounding as the lanes above, so there is no visible seam between the two.
    for (; column < area.width; ++column, source += 4, pixel += 4) {
      if (source[3] == 0) continue;
      if (k >= 256) {
        BlendInt(pixel, source[0], source[1], source[2], source[3]);
      } else {
        BlendInt(pixel, (source[0] * k + 128) >> 8, (source[1] * k + 128) >> 8, (source[2] * k + 128) >> 8,
                 (source[3] * k + 128) >> 8);
      }
    }
  }
}

}  // namespace render
