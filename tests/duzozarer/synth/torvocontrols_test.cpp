/*
 * Sets control codes on single voices, built without a synthesizer, and checks what the voice then
 * reads or plays with. A code is either looked up when the value is read, from a table, an LFO,
 * the velocity or the note, or turned into a voice parameter when it is set. The last test carries
 * a voice's controls through a control block into another voice and captures them again, which
 * must give the same bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "duzozarer/synth/controlblock.h"
#include "duzozarer/synth/torvocontrols.h"
#include "duzozarer/synth/voice.h"

using namespace audio;

namespace {
// The voice keeps bare pointers into these arrays, so a `Tables` must outlive the voice's use of
// it; the test declares it before the voice. Values 0 to 127 equal their index and the rest start
// at 0.
struct Tables {
  std::array<int, CONTROL_VALUE_COUNT> values{};
  std::array<int8_t, SWITCH_COUNT> switches{};
  Tables() {
    for (int k = 0; k < 128; ++k) values[k] = k;
  }
  void Attach(Voice& v) {
    v.controls.controlValues = values.data();
    v.controls.switches = switches.data();
  }
};
}  // namespace

TEST(TorvoControls, CodesResolveByTheirRange) {
  Tables t;
  Voice v(nullptr);
  t.Attach(v);
  SetTorvoControl(v, TorvoControl::Volume, 64);
  EXPECT_FLOAT_EQ(v.TorvoVolumeVal(), 64 / 127.0f);
  SetTorvoControl(v, TorvoControl::Pan, 128);
  EXPECT_EQ(v.TorvoPanVal(), 0);
  // The code stays 128 and is not set again: the table is looked up at each read, so the new value
  // shows at once.
  t.values[128] = 5;
  EXPECT_FLOAT_EQ(v.TorvoPanVal(), 5 / 127.0f);
  // Code 213 reads the last control LFO, index 8. Code 214 is one past it and gives 0.
  v.controls.lfoOut[8] = 100;
  SetTorvoControl(v, TorvoControl::Noise, 213);
  EXPECT_FLOAT_EQ(v.TorvoNoiseVal(), 100 / 127.0f);
  SetTorvoControl(v, TorvoControl::Noise, 214);
  EXPECT_EQ(v.TorvoNoiseVal(), 0);
  v.velocity = 0.25;
  SetTorvoControl(v, TorvoControl::Res, 201);
  EXPECT_FLOAT_EQ(v.TorvoResVal(), 0.25f);
  // The integer controls answer 0..127.
  SetTorvoControl(v, TorvoControl::LoopStart, 202);
  // The note is changed after the code was set and still counts. It comes back as 77, not as 77 /
  // 127, because this control is an integer one.
  v.note = 77;
  EXPECT_EQ(v.TorvoLoopStartVal(), 77);
  SetTorvoControl(v, TorvoControl::LoopEnd, 90);
  EXPECT_EQ(v.TorvoLoopEndVal(), 90);
}

TEST(TorvoControls, CachedControlsFollowTheirParameter) {
  Voice v(nullptr);
  SetTorvoControl(v, TorvoControl::Filter, 100);
  // The quotient is formed in float and then widened, as the stored value is; 100 / 127.0 in
  // double would differ in the low digits.
  EXPECT_DOUBLE_EQ(v.filter.lowpassAmount, double(100 / 127.0f));
  v.filter.lowpassAmount = 0.2;  // a wire or a direct input setting moves it
  EXPECT_FLOAT_EQ(v.TorvoFilterVal(), 0.2f);
  SetTorvoControl(v, TorvoControl::Filter, 10);
  EXPECT_FLOAT_EQ(v.TorvoFilterVal(), 10 / 127.0f);
  SetTorvoControl(v, TorvoControl::Delay, 127);
  EXPECT_EQ(v.delay.delayLength, 6024);
  SetTorvoControl(v, TorvoControl::Bitz, 127);
  EXPECT_EQ(v.level.crushSteps, 25532);
}

// Each control resolves the code it was set to, and setting it moves no other control: a
// cached control whose row writes one parameter and reads another, or two rows sharing one,
// fail here.
TEST(TorvoControls, EveryControlResolvesItsOwnCode) {
  Voice v(nullptr);
  bool isSwitch[TORVO_CONTROL_COUNT] = {};
#define MARK_SWITCH(name) isSwitch[int(TorvoControl::name)] = true;
  AUDIO_TORVO_SWITCH_CONTROLS(MARK_SWITCH)
#undef MARK_SWITCH
  std::array<float, TORVO_CONTROL_COUNT> want{};
  for (int i = 0; i < TORVO_CONTROL_COUNT; ++i) {
    const auto c = TorvoControl(i);
    // The codes stay in the fixed range only while 20 + 3 * i is at most 127, that is up to
    // control 35. Switches from control 19 on all end at 76 (20 + 57 = 77 is already bounded), so
    // a mix-up between two of those would not show.
    const int code = 20 + 3 * i;  // a code of its own, a fixed value
    SetTorvoControl(v, c, code);
    if (isSwitch[i]) want[size_t(i)] = float(std::min(code, 76));  // a switch number
    else if (IsIntegerTorvoControl(c)) want[size_t(i)] = float(code);
    else want[size_t(i)] = float(code) / 127.0f;
    // Checks the controls set so far after each new one, so a failure names the control whose
    // setting disturbed another.
    for (int j = 0; j <= i; ++j)
      EXPECT_FLOAT_EQ(ResolveTorvoControl(v, TorvoControl(j)), want[size_t(j)])
          << "after control " << i << ", control " << j;
  }
}

TEST(TorvoControls, DerivedValues) {
  Voice v(nullptr);
  struct {
    int code;
    double factor;
  } btune[] = {{127, 2.0}, {0, 0.5}, {64, double((64 / 127.0f - 0.5f) * 2.0f + 1.0f)}};
  for (auto c : btune) {
    SetTorvoControl(v, TorvoControl::BTune, c.code);
    EXPECT_DOUBLE_EQ(v.bTuneFactor, c.factor) << c.code;
  }
  SetTorvoControl(v, TorvoControl::RootNote, 127);
  EXPECT_EQ(v.rootOffset, 64);
  SetTorvoControl(v, TorvoControl::Echo, 5);
  EXPECT_FLOAT_EQ(float(v.modulation.env1.release), 0.1f);
  SetTorvoControl(v, TorvoControl::Portamento, 200);
  EXPECT_EQ(v.portaSource, 76);
  SetTorvoControl(v, TorvoControl::Loop, -4);
  EXPECT_EQ(v.engine.loopSource, 0);
}

TEST(TorvoControls, ControlLFOs) {
  TorvoControls c;
  c.SetLFOMin(3, 20);
  c.SetLFOMax(3, 100);
  c.SetLFOSpeed(3, 64);
  // Half the distance between the limits: (100 - 20) / 2 = 40.
  EXPECT_FLOAT_EQ(c.lfoHalf[3], 40.0f);
  EXPECT_FLOAT_EQ(c.lfoRate2[3], 64 / 2500.0f);
  c.SetLFOMin(9, 5);  // no such LFO
  EXPECT_EQ(c.GetLFOMin(9), 0);
  // A stepped LFO changes only when its fast wave turns upward.
  int changes = 0, last = c.lfoOut[3];
  for (int ms = 0; ms < 5000; ms += 14) {
    c.UpdateTorvoLFO(3, float(ms));
    if (c.lfoOut[3] != last) ++changes;
    last = c.lfoOut[3];
    EXPECT_GE(c.lfoOut[3], 20);
    EXPECT_LE(c.lfoOut[3], 100);
  }
  EXPECT_GT(changes, 3);
  // The loop makes 358 updates, and the bound is 5000 / 14 / 4 = 89. An LFO that took a new value
  // at each update would exceed it.
  EXPECT_LT(changes, 5000 / 14 / 4);
  // A random LFO with minimum = maximum outputs that value at every turn.
  c.SetLFOMin(7, 42);
  c.SetLFOMax(7, 42);
  for (int ms = 0; ms < 3000; ms += 14) c.UpdateTorvoLFO(7, float(ms));
  EXPECT_EQ(c.lfoOut[7], 42);
}

TEST(ControlBlock, AppliesToAnotherVoiceUnchanged) {
  Voice a(nullptr), b(nullptr);
  a.TorvoMode(1);
  for (int i = 0; i < TORVO_BLOCK_CODES; ++i) SetTorvoControl(a, TorvoControl(i), 3 + i * 9);
  SetTorvoControl(a, TorvoControl::LoopStart, 12);
  SetTorvoControl(a, TorvoControl::BTune, 99);
  SetTorvoControl(a, TorvoControl::LoopX, 7);
  a.SetSubvoiceRoot(3, 90);
  a.SetSubvoiceRef(50, 16);
  a.controls.SetLFOSpeed(8, 99);
  a.modulation.SetTorvoFunction(6);
  a.modulation.SetTorvoFunctionTracking(-40);
  a.modulation.SetTorvoFunctionInput(12);
  a.modulation.SetTorvoFOutput(6, 77, 0.375f);
  // Both captures use voice number 4, so the number stored in the block cannot make the bytes
  // differ.
  ControlBlock block = CaptureControls(a, 4);
  ApplyControls(b, block);
  ControlBlock again = CaptureControls(b, 4);
  mojo::ByteWriter wa, wb;
  block.Write(wa);
  again.Write(wb);
  EXPECT_EQ(wa.bytes, wb.bytes);
  EXPECT_EQ(b.GetSubvoiceRoot(3), 90);
  EXPECT_EQ(b.GetSubvoiceRef(50), 16);
  // Applying a block goes through the functions and leaves the last one, 8, selected, not the 6
  // that was selected on the first voice.
  EXPECT_EQ(b.modulation.currentFunction, 8);

  // Out-of-range subvoice and key-map bytes keep the voice's own values.
  block.keyMap[10] = 17;
  block.subRoot[0] = 0;
  block.subRoot[1] = 97;
  // As a signed byte, 0x9D is 157 - 256 = -99, the lowest tracking allowed, where the factor is 0.
  block.functions[0].tracking = int8_t(0x9D);
  b.SetSubvoiceRef(10, 5);
  b.SetSubvoiceRoot(0, 70);
  b.SetSubvoiceRoot(1, 71);
  ApplyControls(b, block);
  EXPECT_EQ(b.GetSubvoiceRef(10), 5);
  EXPECT_EQ(b.GetSubvoiceRoot(0), 70);
  EXPECT_EQ(b.GetSubvoiceRoot(1), 71);
  EXPECT_EQ(b.modulation.functionTracking[0], -99);
  EXPECT_EQ(b.modulation.trackingFactor[0], 0.0f);
}
