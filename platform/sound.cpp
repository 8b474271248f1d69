/*
 * Generates or loads sounds, plays them through OpenAL and draws their waveforms. A Sound owns one
 * OpenAL buffer and 256 preview values for Draw; a Channel owns one source and holds the Sound it
 * plays, so the buffer outlives the playing. The device is opened at the first need and shared by
 * both; when it cannot be opened, buffer and source ids stay 0 and the playing calls do nothing.
 * Sound::Play leaves its channel in a shared list, which the constructor of the next Channel
 * sweeps.
 */
#include "platform/sound.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/maths.h"
#include "platform/notes.h"
#include "platform/random.h"
#include "platform/strings.h"

namespace mojo {

namespace {

// The OpenAL device and context, opened on first use and kept for the life of the program.
struct ALDevice {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool tried = false;

  // Opening is tried once; after a failure each later call answers false at once. The context
  // pointer is kept only when the context was made current, so it alone tells whether sound works.
  bool Ready() {
    if (!tried) {
      tried = true;
      device = alcOpenDevice(nullptr);
      if (device) {
        context = alcCreateContext(device, nullptr);
        if (context && alcMakeContextCurrent(context)) return true;
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
      }
    }
    return context != nullptr;
  }
};

// Never destroyed: sounds and channels held by other statics may outlive any exit-time order.
ALDevice& Device() {
  static ALDevice* d = new ALDevice;
  return *d;
}

// Channels made by Sound::Play live here until their source has stopped; each new channel
// sweeps the stopped ones away.
std::vector<std::shared_ptr<Channel>>& AutoChannels() {
  static auto* list = new std::vector<std::shared_ptr<Channel>>;
  return *list;
}

ALenum ALFormat(AudioFormat f) {
  switch (f) {
    case AudioFormat::Mono8: return AL_FORMAT_MONO8;
    case AudioFormat::Mono16: return AL_FORMAT_MONO16;
    case AudioFormat::Stereo8: return AL_FORMAT_STEREO8;
    case AudioFormat::Stereo16: return AL_FORMAT_STEREO16;
    default: return 0;
  }
}

uint32_t NewBuffer() {
  if (!Device().Ready()) return 0;
  ALuint b = 0;
  // Clears any older error, so that the check below sees only what alGenBuffers did.
  alGetError();
  alGenBuffers(1, &b);
  return alGetError() == AL_NO_ERROR ? b : 0;
}

void Fill(uint32_t buffer, AudioFormat format, const void* bytes, int size, int hertz) {
  ALenum f = ALFormat(format);
  if (!buffer || !f || size <= 0 || hertz <= 0) return;  // the buffer stays empty
  alGetError();
  alBufferData(buffer, f, bytes, size, hertz);
  // Takes a refused upload off the error flag; the new buffer then simply stays empty.
  alGetError();
}

int SmoothAverage(int a, int b) { return int(double(a + b) * 0.5); }

// Blurs the wave as a ring, so its end still meets its start when looped: the last value is
// blended with the first, then one run goes forwards, one backwards, and the last value is blended
// again. Halves are cut off: 0, 100, 200, 100 becomes 50, 150, 125, 50 after the forward run and
// 50, 100, 137, 68 at the end. The wave must not be empty, which ShapeWave sees to.
void SmoothPass(std::vector<int>& d) {
  size_t n = d.size();
  d[n - 1] = SmoothAverage(d[0], d[n - 1]);
  for (size_t i = 0; i + 1 < n; ++i) d[i] = SmoothAverage(d[i], d[i + 1]);
  for (size_t i = n - 1; i >= 1; --i) d[i] = SmoothAverage(d[i - 1], d[i]);
  d[n - 1] = SmoothAverage(d[0], d[n - 1]);
}

}  // namespace

bool AudioAvailable() { return Device().Ready(); }

// ---------------------------------------------------------------- Sound

const char* Sound::WaveName(int wave) {
  static const char* names[5] = {"Sin", "Triangle", "Square", "Saw", "Noise"};
  return names[std::clamp(wave, 0, 4)];
}

std::vector<uint8_t> Sound::MakeWave(int wave, int sizeIndex, int stepPeriod, int stepAmount, int smoothing,
                                     int roughness) {
  int kind = std::clamp(wave, 0, 4);
  // The whole wave is one cycle, so each halving raises a looped sound by an octave: at 44100 Hz,
  // index 0 gives 2048 frames and about 21.5 Hz, index 4 gives 128 frames and about 344.5 Hz.
  int n = 2048 >> std::clamp(sizeIndex, 0, 4);  // a size index outside 0..4 is clamped
  // Values are kept as ints and stored modulo 256, as a byte array would.
  std::vector<int> d(size_t(n), 0);
  auto store = [](double v) { return int(v) & 255; };
  const float twoPi = float(TwoPi);
  for (int i = 0; i < n; ++i) {
    switch (kind) {
      case WAVE_SIN:
        d[size_t(i)] = store(std::sin(double(float(i) / float(n) * twoPi)) * 127.5 + 127.5);
        break;
      // Starts and ends near the middle, so that the loop has no jump. With 2048 frames the value
      // is 127 at frame 0, 255 at 512, 0 at 1535 and 127 again at 2047.
      case WAVE_TRIANGLE: {
        float u = 255.0f / float(n);
        int q1 = int(0.25 * n), q3 = int(0.75 * n);
        float v;
        if (i < q1) v = float(2 * i) * u + 127.0f;
        else if (i < q3) v = 255.0f - float(2 * i - 2 * q1) * u;
        else v = float(2 * i - 2 * q3) * u;
        d[size_t(i)] = store(v);
        break;
      }
      case WAVE_SQUARE: d[size_t(i)] = i < int(0.5 * n) ? 255 : 0; break;
      case WAVE_SAW: d[size_t(i)] = store(float(i) * (255.0f / float(n))); break;
      default: d[size_t(i)] = store(Rnd(255.0)); break;
    }
  }
  std::vector<uint8_t> out(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out[size_t(i)] = uint8_t(d[size_t(i)] & 255);
  return ShapeWave(out, stepPeriod, stepAmount, smoothing, roughness);
}

std::vector<uint8_t> Sound::ShapeWave(const std::vector<uint8_t>& wave, int stepPeriod, int stepAmount,
                                      int smoothing, int roughness) {
  const int n = int(wave.size());
  if (n == 0) return {};
  std::vector<int> d(wave.begin(), wave.end());
  // 1 gives one pass, 2 or 3 give two, 4 or 5 three. They run both before and after the steps and
  // roughness, so the edges those two make are softened as well.
  int passes = smoothing > 0 ? smoothing / 2 + 1 : 0;
  for (int p = 0; p < passes; ++p) SmoothPass(d);
  // Each full period raises the level by another stepAmount, and the sum wraps: with period 100
  // and amount 20, frame 250 gets 40 more, so 230 becomes 270 and is stored as 14.
  if (stepPeriod > 0 && stepAmount > 0)
    for (int i = 0; i < n; ++i) d[size_t(i)] = (d[size_t(i)] + stepAmount * (i / stepPeriod)) & 255;
  // Only even frames are moved, and here the result is clamped instead of wrapped, so a loud value
  // cannot jump to a quiet one.
  if (roughness > 0)
    for (int i = 0; i < n; i += 2)
      d[size_t(i)] =
          int(std::clamp(double(d[size_t(i)]) + Rnd(-2.0 * roughness, 2.0 * roughness), 0.0, 255.0));
  for (int p = 0; p < passes; ++p) SmoothPass(d);
  std::vector<uint8_t> out(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out[size_t(i)] = uint8_t(d[size_t(i)] & 255);
  return out;
}

Sound::Sound(int wave, int sizeIndex, int stepPeriod, int stepAmount, int smoothing, int roughness) {
  std::vector<uint8_t> d = MakeWave(wave, sizeIndex, stepPeriod, stepAmount, smoothing, roughness);
  int n = int(d.size());
  filename_ = WaveName(wave);
  if (!NotesHaveBeenSet()) CreateNotes();
  buffer_ = NewBuffer();
  Fill(buffer_, AudioFormat::Mono8, d.data(), n, 44100);
  format_ = AudioFormat::Mono8;
  length_ = n;
  hertz_ = 44100;
  stereo_ = false;
  bits8_ = true;
  // Spreads 256 points over the wave: with 2048 frames the step is about 8.03, so point 100 reads
  // frame 802. Byte 0 becomes -1, 128 becomes 0 and 255 about 0.99.
  float step = float(n - 1) / 255.0f;
  for (int i = 0; i < 256; ++i) Preview[size_t(i)] = float(d[size_t(int(float(i) * step))]) / 128.0f - 1.0f;
}

Sound::Sound(const AudioData& data, int length) { FromData(data, length, false); }

Sound::Sound(const AudioData& data) {
  FromData(data, data.Length(), true);
  filename_ = data.SourcePath();
}

void Sound::FromData(const AudioData& data, int length, bool whole) {
  // Never more frames than the buffer holds.
  length = std::clamp(length, 0, std::max(0, data.Length()));
  buffer_ = NewBuffer();
  format_ = data.Format();
  hertz_ = data.Hertz();
  length_ = length;
  loop_ = data.Looped();
  int size = 0;
  // The size is in bytes while length counts frames: 1000 frames of Stereo16 take 4000 bytes. An
  // unknown format leaves it 0.
  switch (format_) {
    case AudioFormat::Mono8: stereo_ = false, bits8_ = true, size = length; break;
    case AudioFormat::Mono16: stereo_ = false, bits8_ = false, size = length * 2; break;
    case AudioFormat::Stereo8: stereo_ = true, bits8_ = true, size = length * 2; break;
    case AudioFormat::Stereo16: stereo_ = true, bits8_ = false, size = length * 4; break;
    default: stereo_ = bits8_ = false; break;
  }
  if (whole) size = data.Size();
  if (size > 0) Fill(buffer_, format_, data.Samples(), size, hertz_);

  // A stereo preview holds 128 pairs, left at even places and right at odd ones, and Draw depends
  // on that order. With 1281 frames, pair i comes from frame 10 * i.
  if (stereo_) {
    float b = float(length - 1) / 128.0f;
    for (int i = 0; i < 128; ++i) {
      int p = int(float(i) * b);
      Preview[size_t(2 * i)] = GetSample(data, p, 0);
      Preview[size_t(2 * i + 1)] = GetSample(data, p, 1);
    }
  } else {
    for (int i = 0; i < 256; ++i) {
      int p = int(float(length - 1) * (1.0f / 256.0f) * float(i));
      Preview[size_t(i)] = GetSample(data, p, 0);
    }
  }
  if (!NotesHaveBeenSet()) CreateNotes();
}

Sound::~Sound() {
  // OpenAL does not delete a buffer that a source still uses; Channel therefore detaches it before
  // letting go of its Sound.
  if (buffer_ && Device().Ready()) {
    ALuint b = buffer_;
    alDeleteBuffers(1, &b);
  }
}

std::shared_ptr<Sound> Sound::Load(const std::string& path) {
  auto data = AudioData::Load(path);
  if (!data) return nullptr;
  return std::make_shared<Sound>(*data);
}

// Brings all formats to about -1..1. 8-bit samples are unsigned with silence at 128, 16-bit ones
// signed around 0; the channel matters only for stereo.
float Sound::GetSample(const AudioData& data, int index, int channel) {
  switch (data.Format()) {
    case AudioFormat::Mono8: return float(data.GetSampleMono8(index)) / 128.0f - 1.0f;
    case AudioFormat::Mono16: return float(data.GetSampleMono16(index)) / 32767.0f;
    case AudioFormat::Stereo8: return float(data.GetSampleStereo8(index, channel)) / 128.0f - 1.0f;
    case AudioFormat::Stereo16: return float(data.GetSampleStereo16(index, channel)) / 32767.0f;
    default: return 0.0f;
  }
}

float Sound::GetSampleMono8(const AudioData& data, int index) {
  return float(data.GetSampleMono8(index)) / 128.0f - 1.0f;
}

// The Sound must be owned by a shared_ptr, or shared_from_this throws. The channel is already
// started when it joins the list, which keeps it alive even if the caller drops the result.
std::shared_ptr<Channel> Sound::Play(bool loop) {
  auto channel = std::make_shared<Channel>(Channel::AUTO_DISCARD);
  channel->Play(shared_from_this(), loop);
  AutoChannels().push_back(channel);
  return channel;
}

// ---------------------------------------------------------------- Channel

Channel::Channel(int flags) {
  (void)flags;  // auto-discarding is kept by Sound::Play's list
  // Sweeping comes first, so that the sources it frees are available to alGenSources below. Paused
  // channels stay, as they may go on later. A caller still holding a swept channel has one without
  // a source: it cannot play again, and its getters answer 0 or false.
  auto& list = AutoChannels();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [](const std::shared_ptr<Channel>& c) {
                              if (c->Playing() || c->Paused()) return false;
                              c->Discard();
                              return true;
                            }),
             list.end());
  if (!Device().Ready()) return;
  ALuint s = 0;
  alGetError();
  alGenSources(1, &s);
  if (alGetError() == AL_NO_ERROR) source_ = s;
}

Channel::~Channel() { Discard(); }

// The source lets go of the buffer before sound_ is reset, since that may destroy the Sound and
// its buffer. With source_ at 0 a second call does nothing more.
void Channel::Discard() {
  if (source_) {
    ALuint s = source_;
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    alDeleteSources(1, &s);
    source_ = 0;
  }
  sound_.reset();
}

void Channel::Play(const std::shared_ptr<Sound>& sound, bool loop) {
  if (!sound || !source_ || !sound->Buffer()) return;
  // A playing source does not accept another buffer, so it is stopped first.
  alSourceStop(source_);
  alSourcei(source_, AL_LOOPING, (loop || sound->Loop()) ? AL_TRUE : AL_FALSE);
  alSourcei(source_, AL_BUFFER, ALint(sound->Buffer()));
  stereo_ = sound->Stereo();
  length_ = sound->Length();
  hertz_ = sound->Hertz();
  // Set only after the source has changed buffers, because this may release the previous Sound.
  sound_ = sound;
  alSourcePlay(source_);
}

void Channel::Volume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  if (source_) alSourcef(source_, AL_GAIN, volume_);
}
float Channel::Volume() const { return source_ ? volume_ : 0.0f; }

void Channel::Rate(float rate) {
  // OpenAL wants a pitch above 0, so a rate of 0 or less plays at 0.0001, while Rate() still
  // answers the value asked for.
  rate_ = rate;
  if (source_) alSourcef(source_, AL_PITCH, rate > 0 ? rate : 0.0001f);
}
float Channel::Rate() const { return source_ ? rate_ : 0.0f; }

void Channel::Pan(float pan) {
  pan_ = std::clamp(pan, -1.0f, 1.0f);
  if (!source_) return;
  // On the unit circle in front of the listener: -1 hard left, 1 hard right.
  alSource3f(source_, AL_POSITION, pan_, 0.0f, -std::sqrt(1.0f - pan_ * pan_));
}

void Channel::Paused(bool paused) {
  if (!source_) return;
  // alSourcePlay resumes a paused source but restarts a playing one and starts a stopped one,
  // hence the state checks.
  if (paused && Playing()) alSourcePause(source_);
  else if (!paused && Paused()) alSourcePlay(source_);
}

bool Channel::Paused() const {
  if (!source_) return false;
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state == AL_PAUSED;
}

bool Channel::Playing() const {
  if (!source_) return false;
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void Channel::Stop() {
  if (source_) alSourceStop(source_);
}

int Channel::PlayheadSample() const {
  if (!source_) return 0;
  ALint offset = 0;
  alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
  return offset;
}

double Channel::PlayheadTime() const {
  return (source_ && hertz_ > 0) ? double(PlayheadSample()) / hertz_ : 0.0;
}

double Channel::Playhead() const {
  if (!source_) return 0.0;
  int offset = PlayheadSample();
  // An offset at the very end counts as the start, so the answer stays below 1; offset 512 of 2048
  // gives 0.25.
  if (offset == length_ || length_ <= 0) return 0.0;
  return double(offset) / length_;
}

void Channel::Playhead(double position) {
  if (!source_) return;
  // Only NaN differs from itself; it is taken as 0, since clamp would let it through to the
  // integer cast.
  position = position == position ? std::clamp(position, 0.0, 1.0) : 0.0;
  alSourcei(source_, AL_SAMPLE_OFFSET, ALint(position * length_));
}

// ---------------------------------------------------------------- loader

std::shared_ptr<AudioData> LoadALBuffer(const std::string& path) {
  // Despite the name no OpenAL buffer is made: the result is plain AudioData, with 8-bit samples
  // copied into a new 16-bit one and other data returned as loaded.
  auto data = AudioData::Load(path);
  if (!data) {
    // A file that cannot be loaded is reported and skipped; it does not end the program.
    Print("Error Loading " + path);
    return nullptr;
  }
  int length = data->Length();
  if (data->Bits() == 8 && data->Stereo()) {
    Print("stereo convert");
    auto out = std::make_shared<AudioData>(length, AudioFormat::Stereo16, data->Hertz());
    for (int i = 0; i < length; ++i)
      for (int c = 0; c < 2; ++c) out->SetSample(i, data->GetSample(i, c), c);
    Print("audio stereo Convert");
    return out;
  }
  if (data->Bits() == 8) {
    Print("mono convert");
    auto out = std::make_shared<AudioData>(length, AudioFormat::Mono16, data->Hertz());
    for (int i = 0; i < length; ++i) out->SetSample(i, data->GetSample(i, 0), 0);
    Print("audio Convert");
    return out;
  }
  Print("Loading... " + path);
  if (data->Stereo()) Print("Stereo");
  Print(data->Bits() == 16 ? "16 bit" : "8 bit");
  Print("length " + std::to_string(length) + "  " + std::to_string(length / 128));
  return data;
}

}  // namespace mojo

// ---------------------------------------------------------------- preview drawing

#include "platform/canvas.h"
#include "platform/colors.h"

namespace mojo {

void Sound::Draw(Canvas& canvas, float x, float y, float w, float h, bool showText) {
  float step = w / 256.0f;
  float mid = y + h / 2.0f;
  if (showText) {
    canvas.Color(Color::LightGrey);
    canvas.DrawText(filename_, float(int(x + 4)), y + h - 16);
  }
  if (!stereo_) {
    canvas.Color(Color::White * 0.6f);
    canvas.DrawLine(x, mid, x + w, mid);
    canvas.Color(Color::LightGrey);
    float px = x, py = mid;
    for (int k = 1; k <= 255; ++k) {
      // The full height spans -1..1: with y = 0 and h = 100 the middle is 50, and a value of 0.5
      // is drawn at 25.
      float nx = x + 1 + float(k - 1) * step, ny = mid - Preview[size_t(k)] * h / 2.0f;
      canvas.DrawLine(px, py, nx, ny);
      px = nx;
      py = ny;
    }
    canvas.DrawLine(px, py, x + 1 + 255 * step, mid);
    return;
  }
  // Each channel has half the height around its own line: with y = 0 and h = 100 the lines are at
  // 25 and 75, and a value moves up to 25 from them.
  float top = y + h / 4.0f, bottom = y + h - h / 4.0f;
  canvas.Color(Color::DarkGrey);
  canvas.DrawLine(x, mid, x + w, mid);
  canvas.Color(Color::White * 0.6f);
  canvas.DrawLine(x, top, x + w, top);
  canvas.DrawLine(x, bottom, x + w, bottom);
  if (showText) {
    canvas.Color(Color::Grey);
    canvas.DrawText("Left", float(int(x + 4)), y);
    canvas.DrawText("Right", float(int(x + 4)), mid);
  }
  canvas.Color(Color::LightGrey);
  float lx = x + 1, ly = top, rx = x, ry = bottom;
  for (int k = 1; k <= 255; ++k) {
    float nx = x + 1 + float(k) * step;
    // Odd places hold the right channel and even ones the left, as FromData stored them, so the
    // two curves advance in turn.
    if (k % 2 == 1) {
      float ny = bottom - Preview[size_t(k)] * h / 4.0f;
      canvas.DrawLine(rx, ry, nx, ny);
      rx = nx;
      ry = ny;
    } else {
      float ny = top - Preview[size_t(k)] * h / 4.0f;
      canvas.DrawLine(lx, ly, nx, ny);
      lx = nx;
      ly = ny;
    }
  }
}

}  // namespace mojo
