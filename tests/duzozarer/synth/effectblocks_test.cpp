// Every whole-fragment form in the catalogue against its kind's per-frame step, from the same
// state, on hard inputs (signed zeros, subnormals, infinities, NaNs, huge and random values,
// the values where a step's comparison flips),
// over fragments of several lengths, on both lane roads: the bits must be the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "duzozarer/synth/edgecompare.h"
#include "duzozarer/synth/effectblocks.h"
#include "duzozarer/synth/effects_level.h"
#include "duzozarer/synth/voice.h"
#include "duzozarer/synth/widevectors.h"
#include "platform/random.h"
#include "render_support.h"

using namespace audio;

namespace {

constexpr int FRAGMENTS[] = {512, 3, 1, 77, 512, 29, 512};

// The chain's values of one fragment as the head hands them to the tail.
struct Fragment {
  std::vector<double> L, R, pos;
  std::vector<uint8_t> stereo;
};

// The values where a step's comparison of a side flips, each with its neighbours on both
// sides: a form that restates the comparison (>= for >) differs from the step on one of them.
// Every edge the kinds compare a magnitude with (edgecompare.h), the fast paths' bound of an
// ordinary value among them.
std::vector<double> BranchPoints() {
  std::vector<double> edges(ComparedEdges().begin(), ComparedEdges().end());
  std::sort(edges.begin(), edges.end());  // registered in the order the program started
  std::vector<double> points;
  for (double at : edges)
    for (double v : {at, std::nextafter(at, 0.0), std::nextafter(at, HUGE_VAL)}) {
      points.push_back(v);
      points.push_back(-v);
    }
  return points;
}

double Special(std::mt19937_64& rng) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  static const std::vector<double> specials = [] {
    std::vector<double> v = {0.0,
                             -0.0,
                             std::numeric_limits<double>::denorm_min(),
                             -4.9e-320,
                             2.2e-308,
                             inf,
                             -inf,
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN(),
                             1e300,
                             -1e300,
                             1.0,
                             -1.0,
                             0.5};
    const std::vector<double> branches = BranchPoints();
    v.insert(v.end(), branches.begin(), branches.end());
    return v;
  }();
  return specials[rng() % specials.size()];
}

// Fragment f of a run: the first ones hold runs of hard values among random ones, the later
// ones random values only (they show what the hard ones left in the state). Sides alike on
// request.
Fragment MakeFragment(std::mt19937_64& rng, int f, int n, bool sameSides) {
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  Fragment x;
  x.L.resize(size_t(n));
  x.R.resize(size_t(n));
  x.pos.resize(size_t(n));
  x.stereo.resize(size_t(n));
  const bool hard = f < 4;
  const double starts[] = {0.0, 12345.5, 2147483000.0, 3.9e9, 1e15};
  double p = starts[size_t(f) % std::size(starts)], step = 0.5 + double(rng() % 8) * 0.37;
  const bool mixedSources = f % 3 == 1;
  for (int i = 0; i < n; ++i) {
    double l = hard && rng() % 3 == 0 ? Special(rng) : value(rng);
    double r = hard && rng() % 3 == 0 ? Special(rng) : value(rng);
    x.L[size_t(i)] = l;
    x.R[size_t(i)] = sameSides ? l : r;
    x.pos[size_t(i)] = (hard && i == 0) ? -0.0 : p;
    p += step;
    x.stereo[size_t(i)] = mixedSources ? uint8_t(rng() % 2) : uint8_t(f % 2);
  }
  return x;
}

enum class Form { Frames, Fragment, SameSides };

// Input values of the first kind, in input order, set in place of the drawn ones (`before`) and
// again once the lines are filled (`after`), as a control moving between fragments sets them.
struct FixedInputs {
  std::vector<double> before, after;
};

void SetInputs(Voice& v, int kind, const std::vector<double>& values) {
  for (size_t i = 0; i < values.size(); ++i) v.SetFXInput(kind, int(i) + 1, values[i]);
}

// A voice set up alike for every form: the sample bound, the kinds' inputs from `inputs` (0, 1
// or random per input) or as fixed, its lines filled by a fragment of frame steps.
void Prepare(Voice& v, const std::vector<int>& kinds, int inputs,
             const std::shared_ptr<mojo::AudioData>& sample, uint64_t seed, bool sameSides,
             const FixedInputs& fixed) {
  mojo::SeedRnd(seed);
  v.NoteOn(sample, nullptr);
  double l[1] = {0}, r[1] = {0};
  v.Mix(l, r, 0);  // binds the sample and resolves the controls
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int kind : kinds)
    for (int input = 1; input <= Voice::GetFXInputCount(kind); ++input)
      v.SetFXInput(kind, input, inputs == 0 ? 0.0 : inputs == 1 ? 1.0 : unit(rng));
  SetInputs(v, kinds[0], fixed.before);
  v.elapsedTime = 123456;
  std::uniform_real_distribution<double> value(-0.5, 0.5);
  for (int i = 0; i < 700; ++i) {
    v.frameCounter = i % 512;
    v.playPos = i * 1.3;
    v.accL = value(rng);
    v.accR = sameSides ? v.accL : value(rng);
    for (int kind : kinds) v.FXMix(kind);
  }
  SetInputs(v, kinds[0], fixed.after);
}

// Runs the kinds (one, or two that run as one form) over the fragments in the given form and
// returns every value they gave.
std::vector<double> RunForm(const std::vector<int>& kinds, int inputs,
                            const std::shared_ptr<mojo::AudioData>& sample, uint64_t seed, bool sameSides,
                            Form form, const FixedInputs& fixed) {
  Voice v(nullptr);
  while (v.chainEnd >= 0) v.RemoveChain(0);
  for (size_t c = 0; c < kinds.size(); ++c) v.InsertFXIntoChain(kinds[c], int(c));
  Prepare(v, kinds, inputs, sample, seed, sameSides, fixed);
  std::mt19937_64 rng(seed * 31 + 7);
  std::vector<double> out;
  for (int f = 0; f < int(std::size(FRAGMENTS)); ++f) {
    const int n = FRAGMENTS[f];
    Fragment x = MakeFragment(rng, f, n, sameSides);
    double* L = x.L.data();
    double* R = x.R.data();
    if (form == Form::Frames) {
      for (int i = 0; i < n; ++i) {
        v.frameCounter = i;
        v.playPos = x.pos[size_t(i)];
        v.stereoRead = x.stereo[size_t(i)] != 0;
        v.accL = L[i];
        v.accR = R[i];
        for (int kind : kinds) v.FXMix(kind);
        L[i] = v.accL;
        R[i] = v.accR;
      }
    } else if (form == Form::Fragment) {
      const FXKindInfo* row = FXInfo(kinds[0]);
      (kinds.size() == 2 ? row->traits.pairForm : row->blockForm)(v, L, R, x.stereo.data(), x.pos.data(), n);
    } else {
      if (!FXInfo(kinds[0])->traits.sameSides(v, L, n)) return {};  // the form declined: nothing to compare
      std::memcpy(R, L, size_t(n) * sizeof(double));
    }
    out.insert(out.end(), x.L.begin(), x.L.end());
    out.insert(out.end(), x.R.begin(), x.R.end());
  }
  return out;
}

// Which fragment, side and frame value i of Run's output is.
std::string Where(long i) {
  for (int f = 0; f < int(std::size(FRAGMENTS)); ++f) {
    const long n = FRAGMENTS[f];
    if (i < 2 * n)
      return "fragment " + std::to_string(f) + (i < n ? " left " : " right ") + std::to_string(i % n);
    i -= 2 * n;
  }
  return "past the end";
}

class FragmentForms : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { WideVectorsAllowed() = GetParam(); }
  void TearDown() override { WideVectorsAllowed() = true; }

  // Compares `form` with the frame steps on every input set, sample and seed; the number of
  // runs compared (the same-sides form may decline some).
  int Check(const std::vector<int>& kinds, bool sameSides, Form form, const FixedInputs& fixed = {}) {
    std::shared_ptr<mojo::AudioData> samples[] = {audio_test::MakeSine(30000, 377, 20000),
                                                  audio_test::MakeSamples(std::vector<int>(40000, 0), true)};
    for (int i = 0; i < samples[1]->Length(); ++i) {
      samples[1]->SetSampleStereo16(i, int16_t(15000 * std::sin(i * 0.05)), 0);
      samples[1]->SetSampleStereo16(i, int16_t(9000 * std::sin(i * 0.11)), 1);
    }
    int compared = 0;
    for (int inputs = 0; inputs < 5; ++inputs)
      for (int s = 0; s < 2; ++s) {
        const uint64_t seed = 1000 + uint64_t(inputs * 2 + s);
        std::vector<double> frames = RunForm(kinds, inputs, samples[s], seed, sameSides, Form::Frames, fixed);
        std::vector<double> other = RunForm(kinds, inputs, samples[s], seed, sameSides, form, fixed);
        if (other.empty()) continue;
        ++compared;
        // Any NaN matches any NaN: which NaN a sum of two gives is the compiler's choice (it may
        // swap the operands), and no NaN reaches the mix (the output stage zeroes it and scrubs
        // the state).
        long at = audio_test::FirstBitDifference(frames, other, true);
        EXPECT_EQ(at, -1) << "kinds " << testing::PrintToString(kinds) << " inputs " << inputs << " sample "
                          << s << ": " << Where(at) << " frame form " << frames[size_t(at)]
                          << " fragment form " << other[size_t(at)];
        if (at != -1) return compared;
      }
    EXPECT_GT(compared, 0) << "the form declined every run";
    return compared;
  }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Lanes, FragmentForms, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "Wide" : "Narrow"; });

// How many catalogue rows have what `has` looks for.
template <class Has>
int RowsWith(Has has) {
  return int(std::count_if(std::begin(FXCatalogue::ROWS), std::end(FXCatalogue::ROWS), has));
}

namespace {

// Where the kinds' code compares a magnitude with fabs or abs written out: "file:line" of each,
// the comparison's operator next to the call on either side (not a shift).
std::vector<std::string> RawMagnitudeComparisons(const std::string& name, const std::string& text) {
  std::vector<std::string> found;
  std::string code = text;
  for (size_t c = code.find("//"); c != std::string::npos; c = code.find("//", c))
    for (; c < code.size() && code[c] != '\n'; ++c) code[c] = ' ';
  auto isCompare = [&](size_t at, int towards) {
    const char c = code[at];
    if (c != '<' && c != '>') return false;
    const size_t other = towards > 0 ? at + 1 : at - 1;
    return other >= code.size() || (code[other] != c && code[other] != '-');
  };
  for (size_t at = code.find("abs("); at != std::string::npos; at = code.find("abs(", at + 1)) {
    size_t start = at;
    if (start > 0 && code[start - 1] == 'f') --start;
    if (start > 0 && (std::isalnum(static_cast<unsigned char>(code[start - 1])) || code[start - 1] == '_'))
      continue;
    if (start >= 5 && code.compare(start - 5, 5, "std::") == 0) start -= 5;
    size_t end = at + 4;
    for (int depth = 1; end < code.size() && depth > 0; ++end)
      depth += code[end] == '(' ? 1 : code[end] == ')' ? -1 : 0;
    size_t after = end;
    while (after < code.size() && code[after] == ' ') ++after;
    size_t before = start;
    while (before > 0 && code[before - 1] == ' ') --before;
    if (before > 0 && code[before - 1] == '=' && before > 1) --before;  // <= or >=
    const bool compared =
        (after < code.size() && isCompare(after, 1)) || (before > 0 && isCompare(before - 1, -1));
    if (compared)
      found.push_back(name + ":" +
                      std::to_string(1 + std::count(code.begin(), code.begin() + long(at), '\n')));
  }
  return found;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// A step compares a magnitude with an edge only through edgecompare.h, which names the edge
// where it is compared and registers it for the proofs below: a comparison written out in the
// kinds' family files (effects_*, voicemath.h) would flip at a value the proofs never walk, so
// a form restating it (>= for >) would pass them. Their comparisons are registered; a planted
// raw one, as a maintainer might write it, is found.
TEST(EffectCatalogue, KindsCompareMagnitudesOnlyThroughTheirEdges) {
  const std::filesystem::path dir = std::filesystem::path(MARROW_SOURCE_DIR) / "duzozarer/synth";
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("effects_", 0) != 0 && name != "voicemath.h") continue;
    ++files;
    EXPECT_EQ(RawMagnitudeComparisons(name, ReadFile(e.path())), std::vector<std::string>{})
        << "compare through MagnitudeAbove, MagnitudeBelow or MagnitudeAtMost (edgecompare.h)";
  }
  EXPECT_GE(files, 6) << "the family files under " << dir << " were not read";

  const std::string level = ReadFile(dir / "effects_level.cpp");
  const std::string drive = "inline void DriveStep(double gain, double& l, double& r) {\n  l *= gain;";
  ASSERT_NE(level.find(drive), std::string::npos);
  struct Plant {
    const char* what;
    std::string replace, with;
  };
  const Plant plants[] = {
      {"Drive cutting past 0.7", "  l *= gain;", "  if (std::fabs(l) > 0.7) l *= gain;"},
      {"the edge on the left", "  l *= gain;", "  if (0.7 <= fabs(l)) l *= gain;"},
      {"an integer's magnitude", "  l *= gain;", "  if (std::abs(int(l)) >= 1) l *= gain;"},
  };
  for (const Plant& p : plants) {
    SCOPED_TRACE(p.what);
    std::string planted = level;
    planted.replace(planted.find(drive) + drive.size() - p.replace.size(), p.replace.size(), p.with);
    EXPECT_EQ(RawMagnitudeComparisons("effects_level.cpp", planted).size(), 1u);
  }
  // Neither a magnitude used as a value nor a shift of one is a comparison.
  EXPECT_TRUE(RawMagnitudeComparisons("x", "a = std::fabs(std::sin(t)) * 2; b = std::abs(o) << 2;").empty());

  const std::span<const double> edges = ComparedEdges();
  for (double edge : {DISTORT_ABOVE, QUANTISE_EXACT_BELOW, ORDINARY_LIMIT, 9.0e18 / 32767.0})
    EXPECT_NE(std::find(edges.begin(), edges.end(), edge), edges.end()) << edge;
  for (double edge : edges) EXPECT_TRUE(std::isfinite(edge)) << edge;
}

TEST_P(FragmentForms, EveryKindsFragmentFormGivesItsFrameFormsBits) {
  int checked = 0;
  for (const FXKindInfo& row : FXCatalogue::ROWS) {
    if (!row.blockForm) continue;
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.step, nullptr) << "a fragment form without the frame step it must match";
    checked += Check({row.kind}, false, Form::Fragment) > 0 && Check({row.kind}, true, Form::Fragment) > 0;
  }
  EXPECT_EQ(checked, RowsWith([](const FXKindInfo& row) { return row.blockForm != nullptr; }));
}

// Kinds that share their state, side by side, and the kinds that run one side for two.
TEST_P(FragmentForms, PairAndSameSidesFormsGiveTheFrameFormsBits) {
  int pairs = 0, sameSides = 0;
  for (const FXKindInfo& row : FXCatalogue::ROWS) {
    const FXTraits& t = row.traits;
    SCOPED_TRACE(row.name);
    if (t.pairsWith != FX_KINDS) {
      EXPECT_EQ(FXInfo(t.pairsWith)->traits.pairsWith, row.kind);
      pairs += Check({row.kind, t.pairsWith}, false, Form::Fragment) > 0;
    }
    if (t.sameSides) sameSides += Check({row.kind}, true, Form::SameSides) > 0;
  }
  EXPECT_EQ(pairs, RowsWith([](const FXKindInfo& row) { return row.traits.pairsWith != FX_KINDS; }));
  EXPECT_EQ(sameSides, RowsWith([](const FXKindInfo& row) { return row.traits.sameSides != nullptr; }));
}

// The smallest value of a kind's input at which `reached` holds of the state it sets: where a
// branch on that state flips, found through the setter itself.
double InputWhere(int kind, int input, const std::function<bool(const Voice&)>& reached) {
  Voice v(nullptr);
  double below = 0, at = 1;
  for (int i = 0; i < 64; ++i) {
    const double mid = (below + at) / 2;
    v.SetFXInput(kind, input, mid);
    (reached(v) ? at : below) = mid;
  }
  return at;
}

// The forms on either side of the branches their inputs choose: Bits quantising to one step
// or more (`crushSteps`), Delay's line of no, one or two cells (`delayLength`, the one-cell
// echo past one).
TEST_P(FragmentForms, FormsGiveTheFrameFormsBitsOnBothSidesOfTheirInputsBranches) {
  const double twoSteps = InputWhere(FX_BITS, 1, [](const Voice& v) { return v.level.crushSteps >= 2; });
  const double oneCell = InputWhere(FX_DELAY, 2, [](const Voice& v) { return v.delay.delayLength >= 1; });
  const double twoCells = InputWhere(FX_DELAY, 2, [](const Voice& v) { return v.delay.delayLength >= 2; });
  struct Row {
    int kind;
    FixedInputs inputs;
    bool sameSides;  // the same-sides form takes the run (a line of one cell at most)
  };
  const Row rows[] = {
      {FX_BITS, {{twoSteps}, {}}, true},
      {FX_BITS, {{std::nextafter(twoSteps, 0.0)}, {}}, true},
      {FX_BITS, {{std::nextafter(twoSteps, 0.0)}, {twoSteps}}, true},
      {FX_DELAY, {{0.6, std::nextafter(oneCell, 0.0), 0.5}, {}}, true},
      {FX_DELAY, {{0.6, oneCell, 0.5}, {}}, true},
      {FX_DELAY, {{0.6, std::nextafter(twoCells, 0.0), 0.5}, {}}, true},
      {FX_DELAY, {{0.6, twoCells, 0.5}, {}}, false},
      {FX_DELAY, {{0.6, twoCells, 0.5}, {0.6, oneCell, 0.5}}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(FXInfo(row.kind)->name) + " " + testing::PrintToString(row.inputs.before) +
                 " then " + testing::PrintToString(row.inputs.after));
    Check({row.kind}, false, Form::Fragment, row.inputs);
    Check({row.kind}, true, Form::Fragment, row.inputs);
    if (row.sameSides) Check({row.kind}, true, Form::SameSides, row.inputs);
  }
}

// The stereo width that gives a delay of `offset` frames (negative: the other side).
double WidthFor(int offset) { return 0.5 + (offset + (offset < 0 ? -0.5 : 0.5)) / 6048.0; }

// The lowpass and stereo kinds at the inputs a fresh voice's codes give them and around them:
// the lowpass without and with enhance, the stereo line from no cells to more than a fragment,
// and a line made shorter than the position it has reached.
TEST_P(FragmentForms, LowpassAndStereoFormsGiveTheFrameFormsBitsAtEveryLength) {
  struct Row {
    int kind;
    FixedInputs inputs;
  };
  const Row rows[] = {
      {FX_LOWPASS, {{16.0 / 127.0, 0.0}, {}}},
      {FX_LOWPASS, {{1.0, 0.0}, {}}},
      {FX_LOWPASS, {{0.4, 0.3}, {}}},
      {FX_LOWPASS, {{0.0, 0.0}, {16.0 / 127.0, 0.0}}},
      {FX_STEREO, {{63.0 / 127.0, 1.0}, {}}},
      {FX_STEREO, {{WidthFor(0), 0.6}, {}}},
      {FX_STEREO, {{WidthFor(1), 0.6}, {}}},
      {FX_STEREO, {{WidthFor(-2), 0.6}, {}}},
      {FX_STEREO, {{WidthFor(29), 0.0}, {}}},
      {FX_STEREO, {{WidthFor(-511), 0.6}, {}}},
      {FX_STEREO, {{WidthFor(512), 0.6}, {}}},
      {FX_STEREO, {{WidthFor(-513), 0.6}, {}}},
      {FX_STEREO, {{WidthFor(600), 0.6}, {WidthFor(-23), 0.6}}},
      {FX_STEREO, {{WidthFor(-600), 0.6}, {WidthFor(0), 0.6}}},
      {FX_STEREO, {{WidthFor(600), 0.6}, {WidthFor(100), 0.6}}},  // 700 frames leave the position at 100
  };
  for (int offset : {0, 1, -2, 29, -511, 512, -513, 600, -600, -23, 100})
    EXPECT_EQ(StereoOffsetOf(WidthFor(offset)), offset);
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.inputs.before) + " then " +
                 testing::PrintToString(row.inputs.after));
    Check({row.kind}, false, Form::Fragment, row.inputs);
    Check({row.kind}, true, Form::Fragment, row.inputs);
  }
}
