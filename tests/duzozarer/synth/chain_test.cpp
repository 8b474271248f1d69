// The effect catalogue as one table, chain editing, and the input conversions that round-trip.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "duzozarer/synth/effectcatalogue.h"
#include "duzozarer/synth/synth.h"

using namespace audio;

namespace {

// Lists the kinds from cell 0 up to and including chainEnd, one space between them, so a test can
// compare a whole chain at once. chainEnd is the index of the last cell, not a count: with -1 the
// loop never runs and the result is empty.
std::string ChainOf(const Voice& v) {
  std::string s;
  for (int i = 0; i <= v.chainEnd; ++i) s += (i ? " " : "") + std::to_string(v.GetChain(i));
  return s;
}

}  // namespace

// The voice's catalogue calls read the table's rows, and the rows keep its rules: one row per
// kind in kind order, a name of its own, a category, and input codes of the row's block (the
// block's number, then the input's), which no other block's kind answers to.
TEST(Catalogue, KindsNamesCategoriesInputsAndCodes) {
  std::set<std::string> names;
  // Keeps the first row seen for each code; later rows giving the same code are compared with that
  // one.
  std::map<int, const FXKindInfo*> byCode;
  // GetFXLength gives the highest kind number, one less than the number of rows, hence the + 1.
  ASSERT_EQ(Voice::GetFXLength() + 1, FX_KINDS);
  for (int kind = 0; kind < FX_KINDS; ++kind) {
    SCOPED_TRACE(kind);
    const FXKindInfo& row = *FXInfo(kind);
    EXPECT_EQ(row.kind, kind);
    EXPECT_EQ(Voice::GetFXName(kind), row.name);
    // An empty name stops at the left operand and is never inserted; for a name already in the
    // set, insert returns false in second, which catches duplicates across the table.
    EXPECT_TRUE(*row.name && names.insert(row.name).second) << row.name;
    EXPECT_EQ(Voice::GetFXKind(kind), row.category);
    EXPECT_TRUE(row.category >= -1 && row.category <= 3);
    // These two checks end the test on failure because the loop below indexes row.inputs by this
    // count.
    ASSERT_EQ(Voice::GetFXInputCount(kind), row.inputCount);
    // Nine is the limit because a code is block * 10 + input: while the input fits one digit, the
    // codes of two blocks cannot meet. An eleventh input of block 1 would give 21, the code of
    // block 2's first.
    ASSERT_TRUE(row.inputCount >= 0 && row.inputCount <= 9);
    // A negative block marks a kind without inputs, and the two must agree in both directions.
    EXPECT_EQ(row.block < 0, row.inputCount == 0);
    EXPECT_TRUE(!row.singleInput || row.inputCount == 1);
    for (int input = 1; input <= row.inputCount; ++input) {
      EXPECT_EQ(Voice::GetFXInputName(kind, input), row.inputs[input - 1].name);
      EXPECT_TRUE(*row.inputs[input - 1].name) << input;
      const int code = Voice::GetFXInputRef(kind, input);
      EXPECT_EQ(code, row.block * 10 + input) << input;
      // A code two kinds give is one block's: the same inputs, named alike.
      auto [at, fresh] = byCode.emplace(code, &row);
      // emplace leaves an existing entry alone, so when fresh is false, at points to the earlier
      // kind that gave this code.
      if (!fresh) {
        EXPECT_EQ(at->second->block, row.block) << code;
        EXPECT_STREQ(at->second->inputs[input - 1].name, row.inputs[input - 1].name) << code;
      }
    }
    // One number past the last input: a single-input kind still gives its only code, others give
    // -1.
    EXPECT_EQ(Voice::GetFXInputRef(kind, row.inputCount + 1), row.singleInput ? row.block * 10 + 1 : -1);
  }
  // Outside the table, and the single-input kinds that answer to any input number.
  EXPECT_EQ(Voice::GetFXName(FX_KINDS), "");
  EXPECT_EQ(Voice::GetFXKind(-1), -1);
  EXPECT_EQ(Voice::GetFXInputCount(99), 0);
  EXPECT_EQ(Voice::GetFXInputRef(7, 1), -1);
  EXPECT_EQ(Voice::GetFXInputRef(1, 5), 11);
  EXPECT_EQ(Voice::GetFXInputName(16, 0), "Amount");
  EXPECT_EQ(Voice::GetFXInputName(26, 1), "");
  EXPECT_EQ(Voice::GetFXInputRef(2, 3), -1);
}

TEST(Catalogue, EveryReferenceCodeReachesItsInput) {
  Voice v(nullptr);
  for (int kind = 0; kind < FX_KINDS; ++kind) {
    if (kind == FX_OUTPUT || kind == FX_TORVO_IIZ)
      continue;  // note/pitch and control codes: tested elsewhere
    for (int input = 1; input <= Voice::GetFXInputCount(kind); ++input) {
      // The write goes by code and the read by kind and input, so the two ways of addressing an
      // input are checked against each other.
      v.SetFXInputRef(Voice::GetFXInputRef(kind, input), 0.375);
      EXPECT_NEAR(v.GetFXInput(kind, input), 0.375, 1e-6) << kind << ":" << input;
    }
  }
  v.SetFXInputRef(204, 0.9);  // names no input
  v.SetFXInputRef(0, 0.9);
  // The filter keeps a converted value, 0.5 for an input of 0.75, so the getter has to undo the
  // conversion to give 0.75 back.
  v.SetFXInput(9, 1, 0.75);
  EXPECT_FLOAT_EQ(v.filter.shape, 0.5f);
  EXPECT_DOUBLE_EQ(v.GetFXInput(9, 1), 0.75);
}

TEST(Catalogue, NamedGettersReadTheInputTheirSetterStores) {
  struct Row {
    // The pointer type accepts only const getters without arguments that return double; the
    // getters checked after the loop are called by name.
    double (Voice::*get)() const;
    int kind, input;
  };
  const Row rows[] = {{&Voice::NoiseDepth, 0, 1},
                      {&Voice::NoiseStereo, 0, 2},
                      {&Voice::WhiteNoise, 0, 3},
                      {&Voice::Grunge, 1, 1},
                      {&Voice::BitCrush, 2, 1},
                      {&Voice::BitCrushAmount, 2, 2},
                      {&Voice::Distort, 3, 1},
                      {&Voice::DelayInput, 4, 1},
                      {&Voice::DelayTime, 4, 2},
                      {&Voice::DelayOutput, 4, 3},
                      {&Voice::StereoDelay, 5, 1},
                      {&Voice::StereoMix, 5, 2},
                      {&Voice::CompressTrigger, 6, 1},
                      {&Voice::CompressDecay, 6, 2},
                      {&Voice::Flange, 8, 1},
                      {&Voice::FlangeMix, 8, 2},
                      {&Voice::Shape, 9, 1},
                      {&Voice::FilterRes, 10, 1},
                      {&Voice::FilterCutoff, 10, 2},
                      {&Voice::FilterMix, 10, 3},
                      {&Voice::LoopStart, 11, 1},
                      {&Voice::LoopLength, 11, 2},
                      {&Voice::LoopEnd, 11, 3},
                      {&Voice::LoopXFade, 11, 4},
                      {&Voice::LoopMix, 11, 5},
                      {&Voice::OffsetRev, 12, 1},
                      {&Voice::LoopMixRev, 12, 2},
                      {&Voice::OverDrive, 13, 1},
                      {&Voice::Comb, 14, 1},
                      {&Voice::CombAmount, 14, 2},
                      {&Voice::Osc0, 15, 1},
                      {&Voice::Osc0Mix, 15, 2},
                      {&Voice::Osc1, 15, 3},
                      {&Voice::Osc1Mix, 15, 4},
                      {&Voice::Osc2, 15, 5},
                      {&Voice::Osc2Mix, 15, 6},
                      {&Voice::Osc3, 15, 7},
                      {&Voice::Osc3Mix, 15, 8},
                      {&Voice::OscSmooth, 15, 9},
                      {&Voice::Feedback, 16, 1},
                      {&Voice::SawSize, 17, 1},
                      {&Voice::SawAdd, 17, 2},
                      {&Voice::SawMix, 17, 3},
                      {&Voice::PWMSize, 18, 1},
                      {&Voice::PWMMix, 18, 2},
                      {&Voice::FM1, 19, 1},
                      {&Voice::FM2, 19, 2},
                      {&Voice::FMAdd, 19, 3},
                      {&Voice::FMMix, 19, 4},
                      {&Voice::TriSize, 21, 1},
                      {&Voice::TriAdd, 21, 2},
                      {&Voice::TriMix, 21, 3},
                      {&Voice::PWMSTune, 22, 1},
                      {&Voice::PWMSSize, 22, 2},
                      {&Voice::PWMSMix, 22, 3},
                      {&Voice::Bit2Crush, 23, 1},
                      {&Voice::Bit2CrushAmount, 23, 2},
                      {&Voice::GrainLength, 24, 1},
                      {&Voice::GrainOffset, 24, 2},
                      {&Voice::GrainMix, 24, 3},
                      {&Voice::ModPitch, 25, 2},
                      {&Voice::Volume, 25, 3},
                      {&Voice::Pan, 25, 4},
                      {&Voice::MixLSpread, 27, 1},
                      {&Voice::MixRSpread, 27, 2},
                      {&Voice::Wavetable, 28, 1},
                      {&Voice::WavetableMinusMod, 28, 2},
                      {&Voice::WavetablePlusMod, 28, 3},
                      {&Voice::WavetableMix, 28, 4},
                      {&Voice::ButterA, 29, 1},
                      {&Voice::ButterB, 29, 2},
                      {&Voice::ButterC, 29, 3},
                      {&Voice::BoostA, 30, 1},
                      {&Voice::BoostB, 30, 2},
                      {&Voice::BoostC, 30, 3},
                      {&Voice::FX1, 31, 1},
                      {&Voice::FX2, 31, 2},
                      {&Voice::FX3, 31, 3},
                      {&Voice::EnhanceAmount, 32, 2},
                      {&Voice::Vector0Pos, 33, 1},
                      {&Voice::Vector1Pos, 33, 2},
                      {&Voice::Vector2Pos, 33, 3},
                      {&Voice::Vector3Pos, 33, 4},
                      {&Voice::VectorXPos, 33, 5},
                      {&Voice::VectorYPos, 33, 6},
                      {&Voice::VectorMix, 33, 7}};
  Voice v(nullptr);
  for (const Row& r : rows) {
    v.SetFXInput(r.kind, r.input, 0.375);
    // The inner parentheses are required: a call binds tighter than .*, so without them this would
    // not compile.
    EXPECT_NEAR((v.*r.get)(), 0.375, 1e-6) << r.kind << ":" << r.input;
  }
  v.SetFXInput(32, 1, 0.375);
  EXPECT_FLOAT_EQ(v.LowpassAmount(), 0.375f);
  // 140, like the 131 given to the noise input below, lies above 127, so reading it back shows
  // that the value is neither clipped there nor scaled to 0..1.
  v.SetFXInput(34, 4, 140);
  EXPECT_EQ(v.TorvoPan(), 140);
  // All three inputs are stored before the first is read, so a setter that overwrote a neighbour's
  // value would show.
  v.SetFXInput(34, 2, 3);
  v.SetFXInput(34, 3, 9);
  v.SetFXInput(34, 6, 131);
  EXPECT_EQ(v.TorvoLoopStart(), 3);
  EXPECT_EQ(v.TorvoLoopEnd(), 9);
  EXPECT_EQ(v.TorvoNoise(), 131);
}

// Looks at the stored fields rather than the getters: a getter that undoes a wrong conversion
// would still return the value that was set.
TEST(Catalogue, ConversionsStoreTheirWorkingParameters) {
  Voice v(nullptr);
  v.SetFXInput(0, 1, 1.0);
  EXPECT_EQ(v.osc.noiseHold, 257);
  // Input 3 is past the end of kind 1, but a single-input kind takes any input number as its one
  // input.
  v.SetFXInput(1, 3, 0.5);
  EXPECT_EQ(v.level.crushSteps, 12766);
  v.SetFXInput(2, 1, 2.0);
  EXPECT_EQ(v.level.crunchPeriod, 16);
  v.SetFXInput(4, 2, 0.5);
  EXPECT_EQ(v.delay.delayLength, 3012);
  // The offset is signed: an input of 0 gives a negative number, not zero.
  v.SetFXInput(5, 1, 0.0);
  EXPECT_EQ(v.delay.stereoOffset, -3024);
  // The wet share is held at 1 while the dry share is 1 - 1.5 = -0.5, so beyond the range the two
  // no longer add up to 1.
  v.SetFXInput(10, 3, 1.5);
  EXPECT_FLOAT_EQ(v.filter.filterWet, 1.0f);
  EXPECT_FLOAT_EQ(v.filter.filterDry, -0.5f);  // from the unclamped value
  // The lowest input still leaves a period above zero.
  v.SetFXInput(17, 1, 0.0);
  EXPECT_EQ(v.osc.sawPeriod, 288);
  v.SetFXInput(22, 1, 2.0);
  EXPECT_EQ(v.osc.subDetune, 192);
  v.SetFXInput(23, 1, 0.0);
  EXPECT_FLOAT_EQ(v.level.bitCrushBits, 1.0f);
  // Halfway is table position 31.5, kept as the whole part 31 and the fraction 0.5.
  v.SetFXInput(28, 1, 0.5);
  EXPECT_EQ(v.engine.tableIndex, 31);
  EXPECT_NEAR(v.engine.tableFrac, 0.5, 1e-6);
  v.SetFXInput(30, 1, 1.0);
  EXPECT_DOUBLE_EQ(v.level.boostDecay, 0.5);
  // This input takes a control number: 127 becomes a tuning factor of 2.0, while the getter
  // returns the 127 and not the factor.
  v.SetFXInput(34, 5, 127);
  EXPECT_DOUBLE_EQ(v.bTuneFactor, 2.0);
  EXPECT_EQ(v.GetFXInput(34, 5), 127);
  v.SetFXInput(25, 1, 0.5);
  EXPECT_EQ(v.note, 64);
  v.SetFXInput(7, 1, 0.5);  // no inputs: nothing changes
  EXPECT_EQ(v.GetFXInput(7, 1), 0.0);
}

// The engine's mode input and its named setter are one conversion: truncated, then 0..4.
TEST(Catalogue, TorvoModeSetterAndInputStoreTheSameMode) {
  // 7.9 is cut to 7 and then limited to 4, and -0.5 is cut to 0. NaN and 1e300 have no int value,
  // and converting them directly is undefined in C++, so they must be dealt with before the cast.
  const struct {
    double value, mode;
  } cases[] = {{2.7, 2}, {-0.5, 0}, {4.9, 4}, {7.9, 4}, {-3, 0}, {std::nan(""), 0}, {1e300, 4}, {-1e300, 0}};
  for (const auto& c : cases) {
    // A fresh voice for each path, so neither can pass on a mode the other stored.
    Voice named(nullptr), input(nullptr);
    named.TorvoMode(c.value);
    input.SetFXInput(FX_TORVO_IIZ, 1, c.value);
    EXPECT_EQ(named.engine.torvoMode, c.mode) << c.value;
    EXPECT_EQ(input.engine.torvoMode, c.mode) << c.value;
    EXPECT_EQ(named.GetFXInput(FX_TORVO_IIZ, 1), c.mode) << c.value;
  }
}

TEST(Chain, EditingShiftsCellsAndKeepsTenAtMost) {
  Voice v(nullptr);
  EXPECT_EQ(v.GetChain(0), 34);
  EXPECT_EQ(v.GetChain(1), -1);
  EXPECT_EQ(v.GetChainName(0), "Torvo IIz");
  EXPECT_EQ(v.GetChainName(1), "");
  EXPECT_EQ(v.RemoveChainEnd(), 0);  // the first cell is never removed this way
  v.InsertFXIntoChain(1, 1);
  // Inserting at cell 0 moves 34 and 1 up by one; the insertion before it, at one past the end,
  // simply appended.
  v.InsertFXIntoChain(7, 0);
  EXPECT_EQ(ChainOf(v), "7 34 1");
  // The arguments run cell, then kind, the reverse of InsertFXIntoChain.
  v.SetChain(2, 9);
  v.SetChain(3, 9);  // past the end: ignored
  EXPECT_EQ(ChainOf(v), "7 34 9");
  v.RemoveChain(1);
  EXPECT_EQ(ChainOf(v), "7 9");
  // Each insertion at cell 2 pushes the earlier ones up, so 20 to 27 end in descending order; with
  // the two cells already there the chain reaches ten.
  for (int k = 0; k < 8; ++k) EXPECT_TRUE(v.InsertFXIntoChain(20 + k, 2));
  EXPECT_EQ(v.chainEnd, 9);
  EXPECT_FALSE(v.InsertFXIntoChain(3, 0));  // full
  EXPECT_FALSE(v.InsertFXIntoChain(3, 10));
  EXPECT_EQ(ChainOf(v), "7 9 27 26 25 24 23 22 21 20");
  // No cell moves, so what drops out is the last one, 20.
  v.RemoveChain(-1);  // only the count goes down
  EXPECT_EQ(ChainOf(v), "7 9 27 26 25 24 23 22 21");

  Voice one(nullptr);
  one.RemoveChain(0);
  EXPECT_EQ(one.chainEnd, -1);
  // Removing from an empty chain leaves chainEnd at -1 rather than lowering it further.
  one.RemoveChain(0);
  EXPECT_EQ(one.chainEnd, -1);
}

// The kinds that store frames in lines and read them back stand once in a chain: a second
// placement would feed the first its own output. Other kinds go in as often as asked.
TEST(Chain, KindsWithLinesStandOnce) {
  Voice v(nullptr);
  for (int kind : {FX_DELAY, FX_STEREO, FX_PHASE, FX_FILTER, FX_LOWPASS}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(v.InsertFXIntoChain(kind, 1));
    // Cell 2 is a valid place to append, as the Drive insertion next shows, so the refusal comes
    // from the kind alone.
    EXPECT_FALSE(v.InsertFXIntoChain(kind, 2));
    ASSERT_TRUE(v.InsertFXIntoChain(FX_DRIVE, 2));
    v.SetChain(2, kind);  // nor by overwriting another cell
    EXPECT_EQ(v.GetChain(2), FX_DRIVE);
    v.SetChain(1, kind);  // its own cell takes it again
    EXPECT_EQ(v.GetChain(1), kind);
    // The higher cell goes first: removing cell 1 first would move Drive down into it. Both must
    // go so that the next kind starts from the single cell 34 again.
    v.RemoveChain(2);
    v.RemoveChain(1);
  }
  EXPECT_TRUE(v.InsertFXIntoChain(FX_DRIVE, 1));
  EXPECT_TRUE(v.InsertFXIntoChain(FX_DRIVE, 1));
  // Drive already stands in cells 1 and 2, yet overwriting cell 0 with it is accepted, unlike for
  // the kinds above.
  v.SetChain(0, FX_DRIVE);
  EXPECT_EQ(ChainOf(v), "13 13 13");
}
