#include "zindle/sound/oscillator.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/ogg_fixture.h"
#include "platform/random.h"
#include "support/bytes.h"
#include "support/printed.h"
#include "support/scratch.h"

using Tonequirk::Oscillator;
using Tonequirk::SampleBank;

namespace {

// A mono 8-bit WAV of `frames` rising bytes.
std::string WriteWav(const std::string& name, int frames) {
  std::string wav = marrow_test::WavHeader(1, 8, 44100, frames);
  for (int i = 0; i < frames; ++i) wav += char(i);
  return marrow_test::WriteScratch("bank_osc", name, wav);
}

std::string WriteOgg() {
  return marrow_test::WriteScratch(
      "bank_osc", "stereo.ogg",
      std::string(reinterpret_cast<const char*>(kOggStereoSine), sizeof(kOggStereoSine)));
}

}  // namespace

TEST(BankOscillator, GeneratedWavesAndTheirDisplayCopy) {
  Oscillator square(nullptr, 2);
  ASSERT_TRUE(square.Sound);
  EXPECT_EQ(square.Sound->Length(), 512);
  EXPECT_TRUE(square.Looped);
  EXPECT_FLOAT_EQ(square.Points[0], 0.9921875f);
  EXPECT_FLOAT_EQ(square.Points[255], -1.0f);
  EXPECT_FALSE(square.GetStereo());

  Oscillator sine(nullptr, 0, 4);
  EXPECT_EQ(sine.Sound->Length(), 128);
  // 128 samples over 256 points: point 64 is sample 31 of the rising quarter.
  EXPECT_GT(sine.Points[64], 0.9f);
  EXPECT_LT(sine.Points[192], -0.9f);

  // An unknown kind is silence (0 bytes read as -1), shaped only by the stairs and the
  // noise; a size index outside 0..4 builds nothing.
  Oscillator seven(nullptr, 7, 3);
  ASSERT_TRUE(seven.Sound);
  for (float p : seven.Points) ASSERT_FLOAT_EQ(p, -1.0f);
  seven.CreateWave(nullptr, 7, 4, 32, 64, 0, 0);  // 128 samples, a stair of 64 every 32
  for (int k : {0, 60, 130, 250})                 // samples 0, 29, 65, 124
    EXPECT_FLOAT_EQ(seven.Points[size_t(k)], float(64 * (k * 127 / 255 / 32)) / 128.0f - 1.0f) << k;
  seven.CreateWave(nullptr, 7, 4, 64, 0, 0, 5);
  float loudest = -1;
  for (float p : seven.Points) loudest = std::max(loudest, p);
  EXPECT_GT(loudest, -1.0f) << "noise shows on the silence";
  EXPECT_LE(loudest, 10.0f / 128.0f - 1.0f) << "by at most twice the noise value";
  Oscillator bad(nullptr, 0, 5);
  EXPECT_FALSE(bad.Sound);
  EXPECT_FALSE(bad.GetStereo());
}

TEST(BankOscillator, NoiseIsRepeatableFromTheSeed) {
  mojo::SeedRnd(7);
  Oscillator a(nullptr, 4, 3);
  mojo::SeedRnd(7);
  Oscillator b(nullptr, 4, 3);
  EXPECT_EQ(a.Points, b.Points);
}

TEST(BankSampleBank, LoadsOnceAndRetriesFailures) {
  SampleBank bank;
  std::string wav = WriteWav("one.wav", 300);
  EXPECT_EQ(bank.GetSoundPos(wav), 0);
  auto first = bank.Sounds[0];
  EXPECT_EQ(bank.GetSoundPos(wav), 0);
  EXPECT_EQ(bank.Sounds[0], first);  // not loaded again
  EXPECT_EQ(bank.Last, 0);

  std::string missing = marrow_test::ScratchDir("bank_osc") + "/missing.wav";
  std::filesystem::remove(missing);
  EXPECT_EQ(bank.GetSoundPos(missing), -1);
  EXPECT_EQ(bank.GetSound(missing), nullptr);
  EXPECT_EQ(bank.Last, 0);
  EXPECT_TRUE(bank.Paths[1].empty());
  // Once the file exists the same request loads it into the slot it never got.
  WriteWav("missing.wav", 10);
  EXPECT_EQ(bank.GetSoundPos(missing), 1);

  EXPECT_EQ(bank.AddSound(128, wav), -1);
  EXPECT_EQ(bank.AddSound(-1, wav), -1);
  EXPECT_FALSE(bank.GetStereo(5));  // empty slot
  EXPECT_FALSE(bank.GetStereo(0));
}

TEST(BankOscillator, SampleWaveformsAndTheirDisplay) {
  SampleBank bank;
  Oscillator osc(&bank, 0);
  std::string ogg = WriteOgg();
  osc.ShowWave(true);
  std::string printed;
  bool made = false;
  printed = marrow_test::Printed([&] { made = osc.SetPathWaveform(&bank, ogg, false); });
  EXPECT_TRUE(made);
  EXPECT_NE(printed.find("  attempting to create audiodata:  " + ogg), std::string::npos);
  EXPECT_EQ(osc.SoundIndex, 0);
  EXPECT_TRUE(osc.GetStereo());
  EXPECT_TRUE(bank.GetStereo(0));
  EXPECT_FALSE(osc.Looped);
  // Even points are the left sine, odd the right: both move, and they differ.
  float spreadLeft = 0, spreadRight = 0, diff = 0;
  for (int k = 2; k < 256; ++k) {
    spreadLeft = std::max(spreadLeft, std::abs(osc.Points[size_t(k & ~1)]));
    spreadRight = std::max(spreadRight, std::abs(osc.Points[size_t(k | 1)]));
    diff = std::max(diff, std::abs(osc.Points[size_t(k & ~1)] - osc.Points[size_t(k | 1)]));
  }
  EXPECT_GT(spreadLeft, 0.3f);
  EXPECT_GT(spreadRight, 0.3f);
  EXPECT_GT(diff, 0.05f);

  // The same path again is taken as it stands, even after a failed load.
  std::string missing = marrow_test::ScratchDir("bank_osc") + "/never.wav";
  printed = marrow_test::Printed([&] { made = osc.SetPathWaveform(&bank, missing, true); });
  EXPECT_FALSE(made);
  EXPECT_NE(printed.find("  FAILED"), std::string::npos);
  EXPECT_FALSE(osc.Sound);
  printed = marrow_test::Printed([&] { made = osc.SetPathWaveform(&bank, missing, true); });
  EXPECT_TRUE(made);
  EXPECT_TRUE(printed.empty());
  EXPECT_FALSE(osc.SetPathWaveform(nullptr, ogg, true));

  // Kind 5 builds from the oscillator's own path.
  Oscillator sample(&bank, 0);
  sample.Path = WriteWav("two.wav", 256);
  sample.CreateWave(&bank, Oscillator::KIND_SAMPLE, 0, 0, 0, 0, 0);
  ASSERT_TRUE(sample.Sound);
  EXPECT_EQ(sample.Sound->Length(), 256);
}

TEST(BankOscillator, DisplayOfAMonoSample) {
  Oscillator osc(nullptr, 0);
  std::vector<uint8_t> bytes(256);
  for (int i = 0; i < 256; ++i) bytes[size_t(i)] = uint8_t(i);
  mojo::AudioData data(256, mojo::AudioFormat::Mono8, 44100, bytes.data());
  osc.CreateWaveform(data);
  EXPECT_FLOAT_EQ(osc.Points[0], -1.0f);
  EXPECT_FLOAT_EQ(osc.Points[255], 255.0f / 128.0f - 1.0f);
  EXPECT_FLOAT_EQ(Oscillator::GetSample(data, 128), 0.0f);
  mojo::AudioData empty(0, mojo::AudioFormat::Mono16, 44100);
  osc.CreateWaveform(empty);
  EXPECT_FLOAT_EQ(osc.Points[100], 0.0f);
}
