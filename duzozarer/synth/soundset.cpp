#include "duzozarer/synth/soundset.h"
#include "platform/strings.h"


namespace audio {

std::string VoiceBlock::BlockName(const std::string& name) {
  std::string n = name.substr(0, VOICE_NAME_BYTES);
  n.resize(VOICE_NAME_BYTES, ' ');
  return n;
}

std::shared_ptr<mojo::AudioData> VoiceBlock::Buffer() const {
  const bool stereo = channels == 2;
  const int frames = Frames();
  auto data = std::make_shared<mojo::AudioData>(frames, stereo ? mojo::AudioFormat::Stereo16 : mojo::AudioFormat::Mono16,
                                                44100);
  for (int f = 0; f < frames; ++f) {
    if (stereo) {
      data->SetSampleStereo16(f, samples[size_t(2 * f)], 0);
      data->SetSampleStereo16(f, samples[size_t(2 * f + 1)], 1);
    } else {
      data->SetSampleMono16(f, samples[size_t(f)]);
    }
  }
  return data;
}

void VoiceBlock::Write(mojo::ByteWriter& w) const {
  w.Str("TKVC");
  w.Str(BlockName(name));
  w.U8(channels == 2 ? 2 : 1);
  w.I32(Frames());
  for (int16_t s : samples) w.I16(s);
}

bool VoiceBlock::Read(mojo::ByteReader& r, std::string& error) {
  // The tag, found whole: bytes in front of it are skipped.
  static const char kTag[] = "TKVC";
  size_t matched = 0;
  while (matched < 4) {
    if (r.AtEnd()) {
      error = "no voice block";
      return false;
    }
    char c = char(r.U8());
    if (c == kTag[matched]) {
      ++matched;
    } else {
      matched = c == kTag[0] ? 1 : 0;
    }
  }
  if (!r.Has(VOICE_NAME_BYTES + 1 + 4)) {
    error = "voice block cut short";
    return false;
  }
  name = r.Str(VOICE_NAME_BYTES);
  int stored = r.U8();
  int32_t frames = r.I32();
  channels = stored == 2 ? 2 : 1;  // any other value reads as mono
  if (frames < 0 || frames > VOICE_BLOCK_MAX_FRAMES) {
    error = "voice block frame count out of range";
    return false;
  }
  size_t values = size_t(frames) * size_t(channels);
  if (r.Remaining() < values * 2) {
    error = "voice block holds fewer frames than it counts";
    return false;
  }
  samples.resize(values);
  for (int16_t& s : samples) s = r.I16();
  return r.Ok();
}

void SoundSetFile::Write(mojo::ByteWriter& w) const {
  for (const ControlBlock& b : controls) b.Write(w);
  for (const auto& v : voices) w.U8(v ? 1 : 0);
  for (const auto& v : voices)
    if (v) v->Write(w);
}

bool SoundSetFile::Read(mojo::ByteReader& r, std::string& error) {
  mojo::Print("controls");
  for (ControlBlock& b : controls)
    if (!b.Read(r, error)) return false;
  if (!r.Has(SOUNDSET_VOICES)) {
    error = "voice table cut short";
    return false;
  }
  std::array<uint8_t, SOUNDSET_VOICES> present{};
  for (auto& p : present) p = r.U8();
  mojo::Print("voices");
  for (int i = 0; i < SOUNDSET_VOICES; ++i) {
    voices[size_t(i)].reset();
    if (present[size_t(i)] != 1) continue;  // present only when exactly 1
    mojo::Print("LOADVC " + std::to_string(i));
    VoiceBlock block;
    if (!block.Read(r, error)) return false;
    voices[size_t(i)] = std::move(block);
  }
  return true;
}

}  // namespace audio
