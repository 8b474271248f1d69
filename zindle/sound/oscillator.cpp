/*
 * Supplies the sounds that voices play and draws their waveforms. An Oscillator either generates a
 * wave, filling Sound and Points together, or asks a SampleBank for the sound of a path. For a
 * sample, Points is filled only while ShowWaveFlag is set, from audio data loaded separately. The
 * bank and its oscillators share each loaded sound through shared pointers, so a sound outlives
 * its slot while an oscillator holds it.
 */
#include "zindle/sound/oscillator.h"

#include <vector>

#include "platform/canvas.h"
#include "platform/colors.h"
#include "platform/maths.h"
#include "platform/strings.h"

namespace Tonequirk {

float Pi2 = float(2.0 * mojo::Pi);

using mojo::AudioData;
using mojo::AudioFormat;

// --- SampleBank -----------------------------------------------------------------------

int SampleBank::GetSoundPos(const std::string& path) {
  // Slots above Last are not searched. Holes below it arise when AddSound is called directly: slot
  // 5 in a new bank leaves 0 to 4 empty.
  if (Last == -1) return AddSound(0, path);
  for (int i = 0; i <= Last; ++i) {
    // A hole is refilled before a later match is looked for.
    if (Paths[size_t(i)].empty()) return AddSound(i, path);
    if (Paths[size_t(i)] == path) return i;
  }
  // With all 128 slots taken this asks for slot 128, which AddSound refuses with -1.
  return AddSound(Last + 1, path);
}

std::shared_ptr<mojo::Sound> SampleBank::GetSound(const std::string& path) {
  int slot = GetSoundPos(path);
  return slot < 0 ? nullptr : Sounds[size_t(slot)];
}

int SampleBank::AddSound(int slot, const std::string& path) {
  if (slot < 0 || slot >= SIZE) return -1;
  Sounds[size_t(slot)] = mojo::Sound::Load(path);
  if (!Sounds[size_t(slot)]) return -1;
  // The path and Last are written only after a successful load, so a path that failed in an empty
  // slot is tried again at the next request.
  Paths[size_t(slot)] = path;
  if (slot > Last) Last = slot;
  return slot;
}

bool SampleBank::GetStereo(int slot) const {
  if (slot < 0 || slot >= SIZE || !Sounds[size_t(slot)]) return false;
  return Sounds[size_t(slot)]->Stereo();
}

// --- Oscillator -----------------------------------------------------------------------

Oscillator::Oscillator(SampleBank* bank, int kind, int sizeIndex) {
  // With KIND_SAMPLE the new oscillator has no sound yet, because Path is still empty.
  CreateWave(bank, kind, sizeIndex, 64, 0, 0, 0);
}

void Oscillator::CreateWave(SampleBank* bank, int kind, int sizeIndex, int stepLength, int stepHeight,
                            int smoothing, int noise) {
  if (kind == KIND_SAMPLE) {
    // An empty path means the one already in Path, so the current sample is fetched again.
    CreateSampleWaveform(bank, "");
    return;
  }
  Looped = true;
  if (sizeIndex < 0 || sizeIndex > 4) {
    // Points keeps its old curve here, but DrawWave draws nothing without a sound.
    Sound.reset();
    return;
  }
  // Sizes run from 2048 samples down to 128. Index 2 gives 512, which repeats about 86 times a
  // second at 44100 Hz.
  int n = 2048 >> sizeIndex;
  // The platform builds the five generated kinds; any other kind starts from silence and
  // takes the same shaping (stairs and noise are all that show on it).
  std::vector<uint8_t> d =
      kind >= 0 && kind <= 4
          ? mojo::Sound::MakeWave(kind, sizeIndex, stepLength, stepHeight, smoothing, noise)
          : mojo::Sound::ShapeWave(std::vector<uint8_t>(size_t(n), 0), stepLength, stepHeight, smoothing,
                                   noise);
  AudioData data(n, AudioFormat::Mono8, 44100, d.data());
  Sound = std::make_shared<mojo::Sound>(data);
  // Spreads 256 points over the wave: for 512 samples the step is about 2.004, so point 100 shows
  // byte 200. Bytes are unsigned with 128 as the middle, so 0 becomes -1 and 128 becomes 0.
  float step = float(n - 1) / 255.0f;
  for (int k = 0; k < POINTS; ++k) Points[size_t(k)] = float(d[size_t(int(float(k) * step))]) / 128.0f - 1.0f;
}

// The answer tells whether Points was filled, not whether there is a sound: with ShowWaveFlag off,
// Sound is set and the answer is still false.
bool Oscillator::CreateSampleWaveform(SampleBank* bank, const std::string& path) {
  if (!bank) return false;
  if (!path.empty()) Path = path;
  if (Path.empty()) return false;
  SoundIndex = bank->GetSoundPos(Path);
  Sound = bank->GetSound(Path);
  if (!ShowWaveFlag) return false;
  mojo::Print("  attempting to create audiodata:  " + Path);
  auto data = AudioData::Load(Path);
  if (!data) {
    mojo::Print("  FAILED");
    return false;
  }
  CreateWaveform(*data);
  return true;
}

bool Oscillator::SetPathWaveform(SampleBank* bank, const std::string& path, bool looped) {
  if (!bank) return false;
  // Taken before the path is compared, so looping can change without the sample being fetched
  // again.
  Looped = looped;
  if (path == Path) return true;
  Path = path;
  return CreateSampleWaveform(bank, path);
}

void Oscillator::CreateWaveform(const AudioData& data) {
  int f = data.Length();
  bool stereo = data.Stereo();
  for (int k = 0; k < POINTS; ++k) {
    // Point 255 falls on the last index, and 511 samples give a step of 2. The product is 64-bit
    // because 255 times a long sample's length can pass the Int range. In stereo, even points come
    // from channel 0 and odd ones from channel 1.
    int j = int(int64_t(k) * (f - 1) / 255);
    Points[size_t(k)] = GetSample(data, stereo ? (k & 1) : 0, 0, j);
  }
}

float Oscillator::GetSample(const AudioData& data, int index) {
  return mojo::Sound::GetSampleMono8(data, index);
}

float Oscillator::GetSample(const AudioData& data, int channel, int other, int index) {
  (void)other;
  return mojo::Sound::GetSample(data, index, channel);
}

void Oscillator::DrawWave(mojo::Canvas& canvas, int x, int y, float w, float h) const {
  if (!Sound) return;
  const mojo::Color wave{0.39f, 0.69f, 0.0f, 1.0f};
  canvas.Color({0.0f, 0.1f, 0.0f, 1.0f});
  canvas.DrawRect(float(x), float(y), w, h);
  float m = 0.5f * h;
  // The points follow the box: 255 segments across its width.
  float dx = w / 255.0f;
  float fx = float(x), fy = float(y);
  if (!Sound->Stereo()) {
    canvas.Color(mojo::Color::White);
    canvas.DrawLine(fx, fy + m, fx + w, fy + m);
    canvas.Color(wave);
    // The line starts on the middle, so Points[0] is not drawn.
    float previous = m;
    for (int i = 0; i < 255; ++i) {
      float next = m - Points[size_t(i + 1)] * m;
      canvas.DrawLine(fx + float(i) * dx, fy + previous, fx + float(i + 1) * dx, fy + next);
      previous = next;
    }
    return;
  }
  // Each channel gets half the box. With h = 100 the middles lie at 25 and 75, and a value of 0.5
  // is drawn at 12.5 on the left or 62.5 on the right.
  float q = 0.25f * h;
  canvas.Color(mojo::Color::DarkGrey);  // itself, not a role
  canvas.DrawLine(fx, fy + m, fx + w, fy + m);
  canvas.Color(mojo::Color::White);
  canvas.DrawLine(fx, fy + q, fx + w, fy + q);
  canvas.DrawLine(fx, fy + h - q, fx + w, fy + h - q);
  canvas.Color({0.6f, 0.3f, 0.0f, 1.0f});
  canvas.DrawText("Left", fx, fy);
  canvas.DrawText("Right", fx, fy + m);
  canvas.Color(wave);
  float left = q, right = h - q;
  for (int i = 0; i < 255; ++i) {
    float v = Points[size_t(i + 1)] * q;
    float x0 = fx + float(i) * dx, x1 = fx + float(i + 1) * dx;
    // Points alternate between channels as CreateWaveform stored them, so each channel draws every
    // second segment and remembers its last height across the gap.
    if ((i + 1) % 2 == 0) {
      canvas.DrawLine(x0, fy + left, x1, fy + q - v);
      left = q - v;
    } else {
      canvas.DrawLine(x0, fy + right, x1, fy + h - q - v);
      right = h - q - v;
    }
  }
}

}  // namespace Tonequirk
