// Offline renders of the synthesizer: a sine sample in sound[0] played on voice 0 through the
// default chain, measured for pitch and level and written to a WAV file for sox.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/synth/synth.h"
#include "platform/clock.h"
#include "platform/notes.h"
#include "render_support.h"

using namespace audio;
using namespace audio_test;

namespace {

// Renders `fragments` 512-frame fragments, interleaved.
std::vector<double> Render(Synth& s, int fragments) {
  std::vector<double> out;
  for (int f = 0; f < fragments; ++f) {
    double* b = s.FillAudioBuffer(512);
    out.insert(out.end(), b, b + 1024);
  }
  return out;
}

}  // namespace

TEST(Render, SineInSoundSlotZeroPlaysOnVoiceZeroAtPitchAndLevel) {
  mojo::ScopedManualClock clock;
  Synth synth(16, SynthOutput::None);
  const double toneHz = 441.0, peak = 16384.0;
  sound[0] = std::make_shared<SampleData>(MakeSine(3 * 44100, toneHz, peak));
  Voice& v = *synth.Voices[0];
  v.Note(65);  // A 440: twice the sample's own rate
  v.NoteOn(sound[0]->Data, nullptr);
  std::vector<double> out = Render(synth, 86);  // about one second
  std::vector<double> right = Channel(out, 1);

  // A new voice plays what its codes say: Tuning and PitchBend at 63, a hair below their
  // centres, as a sound set saved from it plays back.
  const double below = double(63.0f / 127.0f) - 0.5;
  double rate = v.basePitch + v.pitchModOffset;
  EXPECT_NEAR(rate, 2.0 * (below / 10 + 1) + below, 1e-6);
  EXPECT_NEAR(ZeroCrossHz(right, 4096), toneHz * rate, 0.5);

  // Level: the right side is the Torvo engine's output through the one-frame delay (Delay code 0)
  // and the lowpass, at the centre pan law's share. Work out that chain's gain at the tone.
  double w = 2 * M_PI * toneHz * rate / 44100.0;
  std::complex<double> z1 = std::polar(1.0, -w);
  std::complex<double> delay = 1.0 + v.delay.delayOutput * v.delay.delayInput * z1;
  std::complex<double> avg = 0;
  for (int k = 0; k < 32; ++k) avg += std::pow(z1, k);
  std::complex<double> lowpass = (1.0 - v.filter.lowpassAmount) + v.filter.lowpassAmount * avg / 48.0;
  float n = 0.5f - std::fabs(float(v.pan) - 0.5f);
  double expected = (peak / 65536.0) * std::abs(delay * lowpass) * n;
  EXPECT_NEAR(Peak(right, 4096), expected, expected * 0.01);
  EXPECT_NEAR(Rms(right, 4096), expected / std::sqrt(2.0), expected * 0.01);
  EXPECT_LT(Peak(out), 1.0);  // no clipping

  EXPECT_TRUE(WriteWav(ScratchDir() + "/voice0_sine.wav", out));
  sound[0].reset();
}
