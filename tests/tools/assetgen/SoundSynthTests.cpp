/*
 * Renders sound recipes to samples in memory and measures them: level, attack, spectrum, decay and
 * pitch. Recipes made by hand check the synthesiser itself, while most tests take a recipe from
 * the asset data by address and get its samples through a cache, so a clip is rendered once
 * however many tests look at it. The spectrum helper feeds the band, centroid, fall-time and
 * feature helpers, and the features let ten clips of a kind be compared in pairs.
 */
#include "tools/assetgen/sound/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>
#include <stdexcept>

#include "tools/assetgen/AssetData.h"
#include "tools/assetgen/sound/WavFile.h"

namespace {

using content::generator::SoundRecipe;
using content::generator::SynthesizeSound;

constexpr double RATE = content::generator::SAMPLE_RATE;
// 10 to the power -0.5 / 20 is 0.9441, rounded down here.
constexpr float MINUS_HALF_DB = 0.944f;  // -0.5 dBFS

// Address and file are the same for each recipe made here, so two calls with equal arguments give
// equal recipes, which the same-each-time test relies on.
SoundRecipe Recipe(std::string name, std::map<std::string, float, std::less<>> numbers = {}) {
  SoundRecipe recipe;
  recipe.address = "Assets/SFX/Test.wav";
  recipe.file = "test.wav";
  recipe.recipe = std::move(name);
  recipe.numbers = std::move(numbers);
  return recipe;
}

// An empty vector gives 0 / 0, which is NaN and fails a greater-than or less-than check.
float Rms(const std::vector<float>& samples) {
  double sum = 0.0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

// Both ends are cut to the clip's length and the end is never before the start, so a window past
// the end gives a short or empty vector. At 44,100 Hz, 0.0 to 0.2 s is samples 0 to 8,819.
std::vector<float> Slice(const std::vector<float>& samples, double fromSeconds, double toSeconds) {
  const auto from = std::min(samples.size(), static_cast<std::size_t>(fromSeconds * RATE));
  const auto to = std::min(samples.size(), static_cast<std::size_t>(toSeconds * RATE));
  return {samples.begin() + static_cast<long>(from), samples.begin() + static_cast<long>(std::max(from, to))};
}

float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

// --- Measuring a sound as a listener hears it --------------------------------------------------

// Power spectrum of `samples` (zero-padded to a power of two, optionally Hann-windowed); bin k is
// k * RATE / size Hz.
std::vector<double> PowerSpectrum(const std::vector<float>& samples, bool window) {
  // The transform below halves its input again and again, so it needs a power of two; the places
  // beyond the clip stay zero.
  std::size_t size = 1;
  while (size < samples.size()) size *= 2;
  std::vector<std::complex<double>> x(size);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The Hann weight runs from 0 at the ends to 1 in the middle, so the hard edges of a cut-out
    // frame don't smear its tones across the spectrum. The division needs at least two samples.
    const double w =
        window ? 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(samples.size() - 1))
               : 1.0;
    x[i] = samples[i] * w;
  }
  // Puts the samples in bit-reversed order, as the in-place passes below expect; j counts along
  // with its bits reversed. With 8 samples, 1 swaps with 4 and 3 with 6. Testing i < j swaps a
  // pair once instead of undoing it.
  for (std::size_t i = 1, j = 0; i < size; ++i) {
    std::size_t bit = size >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  // Every pass joins neighbouring transforms of half the length into one of `length`, in place,
  // until one covers the whole array. `step` is the turn between one output bin and the next.
  for (std::size_t length = 2; length <= size; length <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2.0 * M_PI / static_cast<double>(length));
    for (std::size_t i = 0; i < size; i += length) {
      std::complex<double> w = 1.0;
      for (std::size_t k = 0; k < length / 2; ++k, w *= step) {
        const auto even = x[i + k];
        const auto odd = x[i + k + length / 2] * w;
        x[i + k] = even + odd;
        x[i + k + length / 2] = even - odd;
      }
    }
  }
  // For real samples the upper half mirrors the lower, so it is dropped. The powers aren't divided
  // by the size, so they mean something only when compared with others from a transform of the
  // same length.
  std::vector<double> power(size / 2);
  for (std::size_t k = 0; k < power.size(); ++k) power[k] = std::norm(x[k]);
  return power;
}

// `power` holds half the transform, hence the 2: 512 bins stand for 1,024 samples and lie about 43
// Hz apart.
double BinHz(const std::vector<double>& power) { return RATE / (2.0 * static_cast<double>(power.size())); }

// Includes fromHz and leaves out toHz, so bands that meet don't count a bin twice. The bins end
// below RATE / 2, so RATE as the upper end takes in the whole spectrum.
double BandPower(const std::vector<double>& power, double fromHz, double toHz) {
  double sum = 0.0;
  for (std::size_t k = 0; k < power.size(); ++k) {
    const double hz = static_cast<double>(k) * BinHz(power);
    if (hz >= fromHz && hz < toHz) sum += power[k];
  }
  return sum;
}

// Amplitude-weighted mean frequency.
double Centroid(const std::vector<float>& samples) {
  const auto power = PowerSpectrum(samples, false);
  double weighted = 0.0, total = 0.0;
  for (std::size_t k = 0; k < power.size(); ++k) {
    const double magnitude = std::sqrt(power[k]);
    weighted += magnitude * static_cast<double>(k) * BinHz(power);
    total += magnitude;
  }
  return weighted / total;
}

// Time to the first sample at half the peak or more. A silent clip gives 0, since half its peak is
// 0 too; an empty one gets the huge value and fails the onset limits.
double OnsetMs(const std::vector<float>& samples) {
  const float half = Peak(samples) * 0.5f;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) >= half) return static_cast<double>(i) / RATE * 1000.0;
  }
  return 1e9;
}

// How long a band takes, after its loudest moment, to fall 25 dB (1024-sample frames, 256 apart).
double FallMs(const std::vector<float>& samples, double fromHz, double toHz) {
  constexpr std::size_t FRAME = 1024, HOP = 256;
  std::vector<double> level;
  for (std::size_t at = 0; at + FRAME <= samples.size(); at += HOP) {
    const std::vector<float> frame(samples.begin() + static_cast<long>(at),
                                   samples.begin() + static_cast<long>(at + FRAME));
    level.push_back(10.0 * std::log10(BandPower(PowerSpectrum(frame, true), fromHz, toHz) + 1e-12));
  }
  const auto loudest = static_cast<std::size_t>(std::max_element(level.begin(), level.end()) - level.begin());
  // Starts at the loudest frame, so a slow rise doesn't count. The answer moves in steps of 256
  // samples, about 5.8 ms, and a band that hasn't dropped 25 dB by the last frame gives the time
  // up to there.
  std::size_t j = loudest;
  while (j < level.size() && level[j] > level[loudest] - 25.0) ++j;
  return static_cast<double>((j - loudest) * HOP) / RATE * 1000.0;
}

// What tells two clips apart: the share of energy in each third of an octave from 80 Hz to 13 kHz and
// in a run of time windows, all in dB.
std::vector<double> Features(const std::vector<float>& samples) {
  std::vector<double> features;
  const auto power = PowerSpectrum(samples, false);
  // Dividing by the total leaves shares, so playing a clip louder or softer hardly changes its
  // features.
  const double total = BandPower(power, 0.0, RATE);
  double low = 0.0;
  // 24 bands: the first takes 0 to 80 Hz, the next 22 a third of an octave each up to about 12.9
  // kHz, and the last everything above.
  for (int band = -1; band < 23; ++band) {
    const double high = band < 22 ? 80.0 * std::pow(2.0, (band + 1) / 3.0) : RATE;
    features.push_back(10.0 * std::log10(BandPower(power, low, high) / total + 1e-12));
    low = high;
  }
  // Eight edges make seven windows, narrow at the start where the attack is and wide in the tail.
  // With the 24 bands that gives 31 features.
  const double edges[] = {0.0, 0.02, 0.06, 0.15, 0.4, 0.9, 3.0, 7.0};
  double energy = 0.0;
  for (float s : samples) energy += static_cast<double>(s) * s;
  for (std::size_t w = 0; w + 1 < std::size(edges); ++w) {
    const std::vector<float> part = Slice(samples, edges[w], edges[w + 1]);
    // A window past the clip's end is empty, and this small start value keeps its logarithm
    // finite.
    double sum = 1e-9;
    for (float s : part) sum += static_cast<double>(s) * s;
    features.push_back(10.0 * std::log10(sum / energy));
  }
  return features;
}

// Root mean square of the differences, in dB: two clips that differ by 3.5 dB in every feature are
// 3.5 apart. Features returns the same count for each clip, so the indexes line up.
double Distance(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum / static_cast<double>(a.size()));
}

// The period of the steady middle, by autocorrelation, in Hz (with a parabolic fit of the lag).
double Fundamental(const std::vector<float>& samples, double lowHz, double highHz) {
  const std::size_t from = samples.size() / 3;
  // Leaves 1,024 samples free after the stretch for the shifted copy: down to 60 Hz the longest
  // lag is 735. The clip has to be well over 1,536 samples long for the subtraction to stay
  // positive.
  const std::size_t length = std::min<std::size_t>(8192, samples.size() - from - 1024);
  const auto minLag = static_cast<std::size_t>(RATE / highHz);
  const auto maxLag = static_cast<std::size_t>(RATE / lowHz);
  // Room for one lag more on either side of the search range, so the fit below has both neighbours
  // even when the best lag is at an edge.
  std::vector<double> correlation(maxLag + 2, 0.0);
  for (std::size_t lag = minLag - 1; lag <= maxLag + 1; ++lag) {
    for (std::size_t i = 0; i < length; ++i)
      correlation[lag] += static_cast<double>(samples[from + i]) * samples[from + i + lag];
  }
  std::size_t best = minLag;
  for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
    if (correlation[lag] > correlation[best]) best = lag;
  }
  const double a = correlation[best - 1], b = correlation[best], c = correlation[best + 1];
  // Tip of the parabola through the three points. With 0.8, 1.0 and 0.9 the shift is 0.5 * -0.1 /
  // -0.3 = 0.17, so a lag of 200 becomes 200.17.
  const double shift = 0.5 * (a - c) / (a - 2.0 * b + c);
  return RATE / (static_cast<double>(best) + shift);
}

// Loaded on first use and kept for the whole run, so the references Catalogued returns stay valid.
const content::generator::AssetData& Data() {
  static const content::generator::AssetData data = content::generator::LoadAssetData(QUELMAR_ASSET_DATA);
  return data;
}

const SoundRecipe& Catalogued(const std::string& address) {
  for (const SoundRecipe& sound : Data().sounds) {
    if (sound.address == address) return sound;
  }
  throw std::runtime_error("no sound " + address);
}

std::string Numbered(const std::string& prefix, int n) { return prefix + std::to_string(n) + ".wav"; }

// Renders a clip the first time it is asked for and keeps it. The reference stays valid as more
// clips are added, because std::map doesn't move its elements.
const std::vector<float>& Clip(const std::string& address) {
  static std::map<std::string, std::vector<float>> made;
  auto found = made.find(address);
  if (found == made.end()) found = made.emplace(address, SynthesizeSound(Catalogued(address))).first;
  return found->second;
}

std::string GunAddress(int n) { return Numbered("Assets/SFX/GunSounds/Gun_", n); }
std::string TaserAddress(int n) { return Numbered("Assets/SFX/Taser/Taser_", n); }
std::string ClipperAddress(int n) { return Numbered("Assets/SFX/Hair Clipper/Hair Clipper_", n); }

std::string Name(const ::testing::TestParamInfo<int>& info) { return "Item" + std::to_string(info.param); }

// --- Every recipe ---------------------------------------------------------------------------------

class AssetGenRecipeTest : public ::testing::TestWithParam<std::string> {};

TEST_P(AssetGenRecipeTest, IsAudibleWithinRangeAndTheSameEachTime) {
  const auto samples = SynthesizeSound(Recipe(GetParam()));
  ASSERT_FALSE(samples.empty());
  EXPECT_GT(Rms(samples), 0.02f);
  EXPECT_LE(Peak(samples), MINUS_HALF_DB);
  EXPECT_LE(samples.size(), static_cast<std::size_t>(6 * content::generator::SAMPLE_RATE));
  // Exact equality without a tolerance: noise in a recipe has to come out the same, sample for
  // sample, on both calls.
  EXPECT_EQ(samples, SynthesizeSound(Recipe(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(AllRecipes, AssetGenRecipeTest,
                         ::testing::Values("gunshot", "reload", "empty-click", "zap-loop", "zap-start", "clipper-loop",
                                           "beep", "tick", "explosion", "tap"),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names.
                           std::string name = info.param;
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

TEST(AssetGenSoundSynthTest, AnUnknownRecipeIsRefused) {
  EXPECT_THROW(SynthesizeSound(Recipe("kazoo")), std::invalid_argument);
}

TEST(AssetGenSoundSynthTest, EveryCataloguedSoundStaysBelowHalfADecibelUnderFullScaleAndCentredOnZero) {
  for (const SoundRecipe& sound : Data().sounds) {
    const std::vector<float>& samples = Clip(sound.address);
    EXPECT_LE(Peak(samples), MINUS_HALF_DB) << sound.address;
    const double mean = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    EXPECT_LT(std::abs(mean), 0.02) << sound.address << " sits off zero";
  }
}

TEST(AssetGenSoundSynthTest, ZapLoopsLastExactlyTheirLengthAndJoinSmoothly) {
  const auto loop = SynthesizeSound(Recipe("zap-loop", {{"length", 0.8f}}));
  ASSERT_EQ(loop.size(), static_cast<std::size_t>(0.8f * content::generator::SAMPLE_RATE));
  float largestStep = 0.0f;
  for (std::size_t i = 1; i < loop.size(); ++i) largestStep = std::max(largestStep, std::abs(loop[i] - loop[i - 1]));
  EXPECT_LE(std::abs(loop.front() - loop.back()), largestStep);
}

TEST(AssetGenSoundSynthTest, GunKindsSoundDifferent) {
  const auto pistol =
      SynthesizeSound(Recipe("gunshot", {{"thumpHz", 85}, {"roomDecay", 0.4f}, {"wet", 0.2f}, {"length", 0.7f}}));
  const auto shotgun = SynthesizeSound(Recipe(
      "gunshot",
      {{"thumpHz", 50}, {"pulseMs", 2.6f}, {"roomDecay", 1.4f}, {"wet", 0.3f}, {"echo", 0.3f}, {"length", 1.4f}}));
  EXPECT_NE(pistol.size(), shotgun.size());
  // The shotgun's tail carries on well after the pistol's has died.
  const std::vector<float> pistolTail = Slice(pistol, 0.5, 0.7);
  // Both clips are asked to last at least 0.7 s, so the window from 0.5 to 0.7 s lies inside each.
  // A factor of 2 is about 6 dB.
  const std::vector<float> shotgunTail = Slice(shotgun, 0.5, 0.7);
  EXPECT_GT(Rms(shotgunTail), Rms(pistolTail) * 2.0f);
}

// --- Gunshots -------------------------------------------------------------------------------------

class AssetGenGunshotTest : public ::testing::TestWithParam<int> {};

TEST_P(AssetGenGunshotTest, IsASharpLoudBlastWithABodyAndATailThatDullsAsItDies) {
  const std::string address = GunAddress(GetParam());
  // Ties the number in the address to the number in the file name, so two guns can't have their
  // files swapped.
  ASSERT_EQ(Catalogued(address).file, Numbered("sounds/gun/Gun_", GetParam()));
  const std::vector<float>& shot = Clip(address);
  const double seconds = static_cast<double>(shot.size()) / RATE;
  EXPECT_GE(seconds, 0.4);
  EXPECT_LE(seconds, 2.5);
  EXPECT_GE(Peak(shot), 0.9f) << "a shot is played near full scale";
  EXPECT_LE(OnsetMs(shot), 3.0) << "half the peak within a few ms";
  // The blast sits in the low kHz; a hiss (today's old clips) centres near 9 kHz.
  const double centroid = Centroid(Slice(shot, 0.0, 0.03));
  EXPECT_GT(centroid, 600.0);
  EXPECT_LT(centroid, 4000.0);
  // The thump: a good share of the first 200 ms lies below 300 Hz.
  const auto body = PowerSpectrum(Slice(shot, 0.0, 0.2), false);
  EXPECT_GT(BandPower(body, 0.0, 300.0) / BandPower(body, 0.0, RATE), 0.3);
  // The room takes the highs first.
  const double lowFall = FallMs(shot, 100.0, 1000.0);
  const double highFall = FallMs(shot, 3000.0, 12000.0);
  // The low band must take over a tenth longer: if the highs fall in 100 ms, the lows need more
  // than 110.
  EXPECT_LT(highFall * 1.1, lowFall) << "high band falls 25 dB in " << highFall << " ms, low band in " << lowFall;
}

INSTANTIATE_TEST_SUITE_P(TenGuns, AssetGenGunshotTest, ::testing::Range(1, 11), Name);

TEST(AssetGenGunshotsTest, NoTwoGunsSoundAlike) {
  std::vector<std::vector<double>> features;
  for (int n = 1; n <= 10; ++n) features.push_back(Features(Clip(GunAddress(n))));
  for (std::size_t a = 0; a < features.size(); ++a) {
    for (std::size_t b = a + 1; b < features.size(); ++b) {
      EXPECT_GT(Distance(features[a], features[b]), 3.5)
          << "Gun " << a + 1 << " and Gun " << b + 1 << " are near twins";
    }
  }
}

TEST(AssetGenGunshotsTest, TheReloadTakesOutAMagazineSeatsOneAndRacksTheSlide) {
  const std::vector<float>& reload = Clip("Assets/SFX/GunSounds/Gun_Reload.wav");
  const double seconds = static_cast<double>(reload.size()) / RATE;
  EXPECT_GE(seconds, 0.8);
  EXPECT_LE(seconds, 1.5);
  // Separate mechanical events: 10 ms windows loud within 20 dB of the loudest, at least 0.15 s apart.
  const std::size_t window = static_cast<std::size_t>(RATE / 100);
  std::vector<float> level;
  for (std::size_t at = 0; at + window <= reload.size(); at += window)
    level.push_back(Peak(Slice(reload, at / RATE, (at + window) / RATE)));
  const float loudest = *std::max_element(level.begin(), level.end());
  int events = 0;
  int last = -100;
  for (int w = 0; w < static_cast<int>(level.size()); ++w) {
    // 0.1 of the loudest level is 20 dB down, and 15 windows of 10 ms are 0.15 s. `last` moves
    // only when an event is counted, so the gap is measured from the previous counted window.
    if (level[static_cast<std::size_t>(w)] >= loudest * 0.1f && w - last >= 15) {
      ++events;
      last = w;
    }
  }
  EXPECT_GE(events, 3);
}

// --- Taser zaps -----------------------------------------------------------------------------------

class AssetGenZapTest : public ::testing::TestWithParam<int> {};

TEST_P(AssetGenZapTest, IsASteadyCracklingArcOverABuzzThatLoopsWithoutAClick) {
  const std::string address = TaserAddress(GetParam());
  const SoundRecipe& recipe = Catalogued(address);
  ASSERT_EQ(recipe.file, Numbered("sounds/taser/Taser_", GetParam()));
  const std::vector<float>& zap = Clip(address);
  ASSERT_EQ(zap.size(), static_cast<std::size_t>(std::lround(recipe.Number("length", 1.0f) * RATE)));
  const std::size_t n = zap.size();
  // The seam: the last and first samples meet, and the slope bends there no more than it does at a
  // typical moment of the loop.
  std::vector<float> bends;
  // The second difference: how much the slope changes over three neighbouring samples.
  for (std::size_t i = 2; i < n; ++i) bends.push_back(std::abs(zap[i] - 2.0f * zap[i - 1] + zap[i - 2]));
  // The median needs just the middle element in place, which nth_element gives without a full
  // sort. It reorders `bends`, so their order in time is lost.
  std::nth_element(bends.begin(), bends.begin() + static_cast<long>(bends.size() / 2), bends.end());
  // The floor keeps a very smooth loop from setting a limit near zero.
  const float typicalBend = std::max(0.02f, bends[bends.size() / 2]);
  const float step = zap[0] - zap[n - 1];
  EXPECT_LE(std::abs(step), 0.02f);
  // The same second difference as above, taken with the seam between its samples, first ending on
  // sample 0 and then on sample 1.
  EXPECT_LE(std::abs(step - (zap[n - 1] - zap[n - 2])), typicalBend);
  EXPECT_LE(std::abs((zap[1] - zap[0]) - step), typicalBend);
  // Steady loudness across the loop, loud enough for a phone.
  const float rms = Rms(zap);
  EXPECT_GT(rms, 0.15f);
  for (double at = 0.0; at + 0.25 <= static_cast<double>(n) / RATE; at += 0.25) {
    const float part = Rms(Slice(zap, at, at + 0.25));
    EXPECT_GT(part, rms * 0.7f) << "at " << at << " s";
    EXPECT_LT(part, rms * 1.4f) << "at " << at << " s";
  }
  // Discharges: a plain buzz makes the same steepest step in every one of its periods; sharp arcs at
  // random moments make it vary widely from period to period.
  const float loopSeconds = recipe.Number("length", 1.0f);
  // The buzz is taken to fit a whole number of cycles in the loop: 182 Hz over 0.8 s is 145.6
  // cycles, rounded to 146, so 182.5 Hz.
  const double buzzHz = std::round(recipe.Number("buzzHz", 180.0f) * loopSeconds) / loopSeconds;
  const auto period = static_cast<std::size_t>(std::lround(RATE / buzzHz));
  std::vector<double> steepest;
  // Starts at 1 because each step looks one sample back; a last, incomplete period is left out.
  for (std::size_t at = 1; at + period <= n; at += period) {
    float most = 0.0f;
    for (std::size_t i = at; i < at + period; ++i) most = std::max(most, std::abs(zap[i] - zap[i - 1]));
    steepest.push_back(most);
  }
  const double mean = std::accumulate(steepest.begin(), steepest.end(), 0.0) / static_cast<double>(steepest.size());
  double variance = 0.0;
  for (double most : steepest) variance += (most - mean) * (most - mean);
  // Spread divided by mean, so the loudness of the loop cancels out.
  EXPECT_GT(std::sqrt(variance / static_cast<double>(steepest.size())) / mean, 0.2)
      << "no irregular discharges over the buzz";
  // The buzz: its fundamental stands well out of the low spectrum.
  const auto power = PowerSpectrum(zap, true);
  const double atBuzz = BandPower(power, buzzHz - 3.0, buzzHz + 3.0);
  // The two side bands together are 0.6 * buzzHz wide. Dividing by that gives power per Hz, and 6
  // brings it to the 6 Hz width of `atBuzz`, so the 10 dB below compares like with like.
  const double around = (BandPower(power, buzzHz * 0.6, buzzHz * 0.9) + BandPower(power, buzzHz * 1.1, buzzHz * 1.4)) /
                        (buzzHz * 0.6) * 6.0;
  EXPECT_GT(10.0 * std::log10(atBuzz / around), 10.0);
}

INSTANTIATE_TEST_SUITE_P(TenTasers, AssetGenZapTest, ::testing::Range(1, 11), Name);

TEST(AssetGenZapsTest, NoTwoTasersSoundAlike) {
  std::vector<std::vector<double>> features;
  for (int n = 1; n <= 10; ++n) features.push_back(Features(Clip(TaserAddress(n))));
  for (std::size_t a = 0; a < features.size(); ++a) {
    for (std::size_t b = a + 1; b < features.size(); ++b) {
      EXPECT_GT(Distance(features[a], features[b]), 3.5)
          << "Taser " << a + 1 << " and Taser " << b + 1 << " are near twins";
    }
  }
}

// --- Hair clippers --------------------------------------------------------------------------------

class AssetGenClipperTest : public ::testing::TestWithParam<int> {};

TEST_P(AssetGenClipperTest, IsAMotorBuzzWithHarmonicsAWobbleAndSoftEnds) {
  const std::string address = ClipperAddress(GetParam());
  const SoundRecipe& recipe = Catalogued(address);
  ASSERT_EQ(recipe.file, Numbered("sounds/clipper/HairClipper_", GetParam()));
  const std::vector<float>& buzz = Clip(address);
  const double seconds = static_cast<double>(buzz.size()) / RATE;
  EXPECT_GE(seconds, 1.5);
  EXPECT_LE(seconds, 6.0);
  const double f0 = Fundamental(buzz, 60.0, 400.0);
  // 120 Hz in the recipe allows 115.2 to 124.8. A recipe without motorHz falls back to 0,
  // tolerance included, and fails.
  EXPECT_NEAR(f0, recipe.Number("motorHz", 0.0f), recipe.Number("motorHz", 0.0f) * 0.04);
  EXPECT_GE(f0, 95.0);
  EXPECT_LE(f0, 260.0);
  // Harmonics: the second to sixth stand out of the gaps between them.
  const auto power = PowerSpectrum(Slice(buzz, seconds * 0.3, seconds * 0.3 + 0.74), true);
  for (int k = 2; k <= 6; ++k) {
    // Both bands are 0.3 * f0 wide, so their powers compare directly. With f0 at 120 Hz the second
    // harmonic is 222 to 258 Hz and its gap 282 to 318 Hz.
    const double peak = BandPower(power, f0 * (k - 0.15), f0 * (k + 0.15));
    const double gap = BandPower(power, f0 * (k + 0.35), f0 * (k + 0.65));
    EXPECT_GT(10.0 * std::log10(peak / gap), 8.0) << "harmonic " << k;
  }
  // A slight wobble: the loudness of 50 ms windows over the steady part moves, but only a little.
  std::vector<float> levels;
  // 0.6 s at either end is left out, where the motor spins up and runs down.
  for (double at = 0.6; at + 0.05 <= seconds - 0.6; at += 0.05) levels.push_back(Rms(Slice(buzz, at, at + 0.05)));
  const auto [quietest, loudest] = std::minmax_element(levels.begin(), levels.end());
  EXPECT_GT(*loudest / *quietest, 1.01f);
  EXPECT_LT(*loudest / *quietest, 1.5f);
  // Spins up and runs down: no click at either end.
  const float steady = Rms(Slice(buzz, seconds * 0.4, seconds * 0.4 + 0.2));
  EXPECT_GT(steady, 0.2f);
  EXPECT_LT(Rms(Slice(buzz, 0.0, 0.02)), steady * 0.2f);
  EXPECT_LT(Rms(Slice(buzz, seconds - 0.02, seconds)), steady * 0.2f);
  EXPECT_LT(std::abs(buzz.front()), 0.01f);
  EXPECT_LT(std::abs(buzz.back()), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(TenClippers, AssetGenClipperTest, ::testing::Range(1, 11), Name);

TEST(AssetGenClippersTest, NoTwoClippersSoundAlike) {
  std::vector<std::vector<double>> features;
  for (int n = 1; n <= 10; ++n) features.push_back(Features(Clip(ClipperAddress(n))));
  for (std::size_t a = 0; a < features.size(); ++a) {
    for (std::size_t b = a + 1; b < features.size(); ++b) {
      EXPECT_GT(Distance(features[a], features[b]), 3.5)
          << "Clipper " << a + 1 << " and Clipper " << b + 1 << " are near twins";
    }
  }
}

// --- Bomb ------------------------------------------------------------------------------------------

TEST(AssetGenBombSoundsTest, TheBeepIsAShortCleanToneOfTwoToThreeKilohertz) {
  const std::vector<float>& beep = Clip("Assets/SFX/Bomb/Bomb_Beep.wav");
  const double seconds = static_cast<double>(beep.size()) / RATE;
  EXPECT_GE(seconds, 0.1);
  EXPECT_LE(seconds, 0.15);
  const auto power = PowerSpectrum(beep, true);
  const auto loudest = static_cast<double>(std::max_element(power.begin(), power.end()) - power.begin()) * BinHz(power);
  EXPECT_GE(loudest, 2000.0);
  EXPECT_LE(loudest, 3000.0);
  EXPECT_GT(BandPower(power, loudest - 200.0, loudest + 200.0) / BandPower(power, 0.0, RATE), 0.9) << "a clean tone";
  // Rounded ends: no click when it starts or stops.
  EXPECT_LT(std::abs(beep.front()), 0.01f);
  EXPECT_LT(std::abs(beep.back()), 0.01f);
  EXPECT_LT(Rms(Slice(beep, 0.0, 0.001)), Rms(beep) * 0.3f);
  EXPECT_LT(Rms(Slice(beep, seconds - 0.001, seconds)), Rms(beep) * 0.3f);
}

TEST(AssetGenBombSoundsTest, TheExplosionIsADeepBoomWithASharpOnsetARumbleAndADebrisTail) {
  const std::string address = Data().videoSoundAddress;
  ASSERT_EQ(address, "Assets/SFX/Bomb/Bomb_Explosion.wav");
  const std::vector<float>& boom = Clip(address);
  const double seconds = static_cast<double>(boom.size()) / RATE;
  EXPECT_GE(seconds, 2.0);
  EXPECT_LE(seconds, 3.0);
  EXPECT_GE(Peak(boom), 0.9f);
  EXPECT_LE(OnsetMs(boom), 5.0);
  const auto power = PowerSpectrum(boom, false);
  EXPECT_GT(BandPower(power, 0.0, 300.0) / BandPower(power, 0.0, RATE), 0.4) << "deep";
  // Rumble and debris go on for a second or more, then die to nothing.
  const float start = Rms(Slice(boom, 0.0, 0.3));
  const float tail = Rms(Slice(boom, 1.0, 2.0));
  // Together with the next line this puts the tail between about 30 dB and 6 dB under the start:
  // still there, but clearly on its way out.
  EXPECT_GT(tail, start * 0.03f);
  EXPECT_LT(tail, start * 0.5f);
  const auto tailPower = PowerSpectrum(Slice(boom, 1.0, 2.0), false);
  EXPECT_GT(BandPower(tailPower, 1000.0, 8000.0) / BandPower(tailPower, 0.0, RATE), 0.01) << "debris in the tail";
  EXPECT_LT(Rms(Slice(boom, seconds - 0.02, seconds)), start * 0.01f);
}

}  // namespace

namespace {

// --- Every catalogued clip, as the app plays it ---------------------------------------------------

float NumberOf(const SoundRecipe& sound, const char* key, float fallback) { return sound.Number(key, fallback); }

TEST(AssetGenEveryClipTest, OneShotsStartAndEndOnZeroAndFadeOutLoopsJoinWithoutAStep) {
  for (const SoundRecipe& sound : Data().sounds) {
    const std::vector<float>& samples = Clip(sound.address);
    ASSERT_GT(samples.size(), 64u) << sound.address;
    const float peak = Peak(samples);
    EXPECT_EQ(std::count_if(samples.begin(), samples.end(), [](float s) { return std::abs(s) >= 0.999f; }), 0)
        << sound.address << " has clipped samples";
    if (content::generator::IsSeamlessLoop(sound)) {
      // The end runs on into the start: the step across the seam is no larger than the clip's own steps.
      float largestStep = 0.0f;
      for (std::size_t i = 1; i < samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
      EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep) << sound.address;
      // A loop is still sounding at its ends, so the zero and fade checks below don't apply to it.
      continue;
    }
    // 1e-4 is about three steps of a 16-bit sample.
    EXPECT_LT(std::abs(samples.front()), 1e-4f) << sound.address << " starts on " << samples.front();
    EXPECT_LT(std::abs(samples.back()), 1e-4f) << sound.address << " ends on " << samples.back();
    // It has died away by its end: the last 10 ms are at least 40 dB under the peak.
    const std::vector<float> last(samples.end() - static_cast<long>(0.01 * RATE), samples.end());
    EXPECT_LT(Rms(last), peak * 0.01f) << sound.address << " is cut off while still sounding";
  }
}

TEST(AssetGenEveryClipTest, AClipperPlayedAgainItsOverlapBeforeTheEndRunsOnAtAnEvenLevel) {
  for (const SoundRecipe& sound : Data().sounds) {
    if (sound.recipe != "clipper-loop") continue;
    const std::vector<float>& clip = Clip(sound.address);
    const auto overlap = static_cast<std::size_t>(std::lround(NumberOf(sound, "overlap", 0.3f) * RATE));
    // With the overlap under half the clip, no more than two plays sound at once, however often it
    // is restarted.
    ASSERT_LT(2 * overlap, clip.size()) << sound.address;
    // Two plays the way the loop toggle makes them: the second starts `overlap` before the first ends.
    const std::size_t restart = clip.size() - overlap;
    // A 2 s clip with an overlap of 0.3 s restarts at 1.7 s and makes 3.7 s of sound.
    std::vector<float> looped(restart + clip.size(), 0.0f);
    for (std::size_t i = 0; i < clip.size(); ++i) {
      looped[i] += clip[i];
      // Plain addition, as in a mixer, so the overlap can rise above either play; the peak check
      // after the loop looks for that.
      looped[restart + i] += clip[i];
    }
    EXPECT_LE(Peak(looped), MINUS_HALF_DB) << sound.address << " clips where the plays overlap";
    // 10 ms windows from the middle of the first play to the middle of the second: none dips or swells
    // more than 2 dB from the steady buzz (whose own wobble moves it by up to about 1 dB).
    const float steady = Rms(Slice(looped, 0.4 * static_cast<double>(restart) / RATE, 0.8 * restart / RATE));
    const std::size_t window = static_cast<std::size_t>(0.01 * RATE);
    float lowest = 1e9f;
    float highest = 0.0f;
    for (std::size_t at = restart / 2; at + window < restart + clip.size() / 2; at += window) {
      const float level = Rms(
          std::vector<float>(looped.begin() + static_cast<long>(at), looped.begin() + static_cast<long>(at + window)));
      lowest = std::min(lowest, level);
      highest = std::max(highest, level);
    }
    // Minus 2 dB is a factor of about 0.79, plus 2 dB about 1.26.
    EXPECT_GT(20.0f * std::log10(lowest / steady), -2.0f) << sound.address << " dips at the join";
    EXPECT_LT(20.0f * std::log10(highest / steady), 2.0f) << sound.address << " swells at the join";
  }
}

TEST(AssetGenEveryClipTest, TheClippersOverlapIsTheOneTheGameLoopsThemWith) {
  // The game view's table and the asset data say the same, clipper by clipper.
  const std::vector<double> game = {0.3, 0.3, 0.45, 0.45, 0.45, 0.45, 0.45, 0.8, 0.35, 0.35};
  for (int n = 1; n <= 10; ++n) {
    // The fallback of 0 matches no value in the table, so a clipper without its own overlap fails.
    EXPECT_NEAR(NumberOf(Catalogued(ClipperAddress(n)), "overlap", 0.0f), game[static_cast<std::size_t>(n - 1)], 1e-6)
        << ClipperAddress(n);
  }
}

}  // namespace
