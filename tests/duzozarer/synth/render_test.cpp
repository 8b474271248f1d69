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

// An 8-bit buffer, in a sound slot or handed to a note, plays as the 16-bit block a sound set
// saves it as (each byte moved up by 8 bits), sample for sample, on the main voice and on a
// numbered one.
TEST(Render, EightBitSamplesPlayAsTheySave) {
  for (mojo::AudioFormat format : {mojo::AudioFormat::Mono8, mojo::AudioFormat::Stereo8}) {
    const bool stereo = format == mojo::AudioFormat::Stereo8;
    const int frames = 3000;
    auto eight = std::make_shared<mojo::AudioData>(frames, format, 44100);
    auto wide = std::make_shared<mojo::AudioData>(
        frames, stereo ? mojo::AudioFormat::Stereo16 : mojo::AudioFormat::Mono16, 44100);
    for (int i = 0; i < frames; ++i)
      for (int c = 0; c < (stereo ? 2 : 1); ++c) {
        const uint8_t b = uint8_t(128 + std::lround(100 * std::sin(i * (0.05 + 0.04 * c))));
        stereo ? eight->SetSampleStereo8(i, b, c) : eight->SetSampleMono8(i, b);
        stereo ? wide->SetSampleStereo16(i, int16_t((b - 128) * 256), c)
               : wide->SetSampleMono16(i, int16_t((b - 128) * 256));
      }
    for (bool mainVoice : {true, false}) {
      SCOPED_TRACE(testing::Message()
                   << (stereo ? "stereo" : "mono") << (mainVoice ? " main voice" : " voice 2"));
      auto play = [&](std::shared_ptr<mojo::AudioData> data) {
        mojo::ScopedManualClock clock;
        Synth synth(3, SynthOutput::None);
        sound[2] = std::make_shared<SampleData>(data);
        if (mainVoice) {
          synth.SetNote(60);
          synth.NoteOn(data);
        } else {
          synth.TorvoSetNote(2, 60);
          synth.TorvoNoteOn(2, sound[2]->Data);
        }
        std::vector<double> out = Render(synth, 8);
        sound[2].reset();
        return out;
      };
      const std::vector<double> heard = play(eight);
      EXPECT_EQ(FirstBitDifference(heard, play(wide)), -1);
      EXPECT_GT(Peak(heard), 0.05);
    }
  }
}
