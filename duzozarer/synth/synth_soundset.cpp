// The synthesizer's side of the sound-set file: control blocks into the voices, voice blocks
// into the global sound slots.
#include <algorithm>
#include <cstring>
#include <vector>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/sampledata/samplefile_io.h"
#include "duzozarer/synth/soundset.h"
#include "duzozarer/synth/synth.h"
#include "platform/clock.h"
#include "platform/filesystem.h"
#include "platform/safesave.h"
#include "platform/strings.h"

namespace audio {

std::array<std::string, SOUNDSET_VOICES> _voiceName;

namespace {

// A set starts with its first control block's tag: anything else is refused before the
// rest of the file is read. The stream is left where it was.
bool StartsAsSoundSet(mojo::Stream& stream) {
  const int64_t at = stream.Position();
  char tag[4] = {};
  const bool ok = stream.Read(tag, 4) == 4 && std::memcmp(tag, "TKCO", 4) == 0;
  stream.Seek(at);
  return ok;
}

// The block of a sample: its frames are written from the sample's own buffer, not copied.
VoiceBlock BlockOf(const std::shared_ptr<mojo::AudioData>& data, const std::string& name) {
  VoiceBlock b;
  b.name = VoiceBlock::BlockName(name);
  b.channels = data->Stereo() ? 2 : 1;
  b.loaded = data;
  return b;
}

// Why voice `voice`'s sample cannot be saved ("" when it can): a block its reader would
// refuse, or one that cannot hold the sample's values, is never written.
std::string NotABlock(const std::array<std::shared_ptr<SampleData>, 16>& slots, int voice) {
  const std::shared_ptr<SampleData>& s = slots[size_t(voice)];
  if (!s || !s->Data) return "";
  const mojo::AudioData& d = *s->Data;
  if (!VoiceBlock::Holds(d))
    return "voice " + std::to_string(voice) + " holds samples of no format a voice block holds";
  if (!VoiceBlockFits(d.Length(), d.Stereo() ? 2 : 1))
    return "voice " + std::to_string(voice) + " holds " + std::to_string(d.Length()) +
           " frames, more than a voice block holds";
  return "";
}

// The same for the whole set: the first voice that cannot be saved.
std::string SetNotSaved(const std::array<std::shared_ptr<SampleData>, 16>& slots) {
  for (int i = 0; i < SOUNDSET_VOICES; ++i)
    if (std::string why = NotABlock(slots, i); !why.empty()) return why;
  return "";
}

}  // namespace

std::string Synth::ReadStr(mojo::Stream& stream, int n) {
  return n > 0 ? stream.ReadString(n) : std::string();
}

void Synth::TorvoControlSave(int n, mojo::Stream* stream) {
  Voice* v = GetVoice(n);
  if (!v || !stream) return;
  mojo::ByteWriter w;
  CaptureControls(*v, n).Write(w);
  stream->WriteBytes(w.bytes);
}

bool Synth::TorvoControlLoad(int n, mojo::Stream* stream) {
  Voice* v = GetVoice(n);
  if (!v || !stream) return false;
  int64_t start = stream->Position();
  std::vector<uint8_t> bytes = samplefile::ReadBytes(*stream, CONTROL_BLOCK_BYTES);
  mojo::ByteReader r(bytes.data(), bytes.size());
  ControlBlock block;
  std::string error;
  if (!block.Read(r, error)) {
    mojo::Print(error);
    // A wrong tag has used up its four bytes; the caller reads on from there.
    stream->Seek(start + std::min<int64_t>(4, int64_t(bytes.size())));
    return false;
  }
  stream->Seek(start + int64_t(r.Position()));
  ApplyControls(*v, block);
  return true;
}

void Synth::SaveVCCore(int voice, const std::string& name, mojo::Stream* stream) {
  auto& slots = SoundSlots();
  if (voice < 0 || voice >= int(slots.size()) || !stream) return;
  if (!slots[size_t(voice)] || !slots[size_t(voice)]->Data) return;
  if (std::string why = NotABlock(slots, voice); !why.empty()) {
    mojo::Print("voice block not written: " + why);
    return;
  }
  mojo::ByteWriter w;
  BlockOf(slots[size_t(voice)]->Data, name).Write(w);
  stream->WriteBytes(w.bytes);
}

bool Synth::LoadVCCore(int voice, mojo::Stream* stream) {
  AssertHeld();
  if (voice < 0 || voice >= int(SoundSlots().size()) || !stream) return false;
  mojo::Print("LOADVC " + std::to_string(voice));
  int64_t start = stream->Position();
  VoiceBlock block;
  std::string error;
  if (!block.Read(*stream, error)) {
    mojo::Print("voice block " + std::to_string(voice) + " refused: " + error);
    stream->Seek(start);
    return false;
  }
  LoadedName = block.name;
  mojo::Print("loadvc #:" + std::to_string(voice) + " name:" + LoadedName +
              " stereo:" + std::to_string(block.channels) + " length:" + std::to_string(block.Frames()));
  auto slot = std::make_shared<SampleData>();
  slot->Data = block.Buffer();
  SoundSlots()[size_t(voice)] = slot;
  return true;
}

// The savers take the set under the lock (the controls and the slots' samples, which the
// blocks then share) and write it with the lock let go, the caller's holds too: from a
// callback or while the song plays, the producer mixes on through the writing.
bool Synth::SaveIN(const std::string& path) {
  StateHold hold(stateLock_);
  // Refused before the file is opened: the old file stays as it was.
  if (std::string why = SetNotSaved(SoundSlots()); !why.empty()) {
    mojo::Print("Cant save " + path + ": " + why);
    return false;
  }
  const SoundSetFile set = CaptureSoundSet();
  StateUnlock unlocked(stateLock_);
  return mojo::SaveFile(path, [&](mojo::Stream& s) { WriteSoundSet(set, s); });
}

void Synth::SaveIN(mojo::Stream& stream) {
  SoundSetFile set;
  {
    StateHold hold(stateLock_);
    if (std::string why = SetNotSaved(SoundSlots()); !why.empty()) {
      mojo::Print("sound set not written: " + why);
      return;
    }
    set = CaptureSoundSet();
  }
  WriteSoundSet(set, stream);
}

void Synth::WriteSoundSet(const SoundSetFile& set, mojo::Stream& stream) {
  mojo::ByteWriter w;
  set.Write(w);
  stream.WriteBytes(w.bytes);
}

SoundSetFile Synth::CaptureSoundSet() {
  SoundSetFile set;
  for (int i = 0; i < SOUNDSET_VOICES; ++i) {
    if (Voice* v = GetVoice(i)) set.controls[size_t(i)] = CaptureControls(*v, i);
    else set.controls[size_t(i)].voice = i;
  }
  for (int i = 0; i < SOUNDSET_VOICES; ++i) {
    const std::shared_ptr<SampleData>& s = SoundSlots()[size_t(i)];
    if (!s || !s->Data) continue;
    mojo::Print(s->Name + "--" + _voiceName[size_t(i)]);
    // A sample read from a sound set has no name of its own: it keeps the block's name.
    std::string name = s->Name.empty() ? _voiceName[size_t(i)] : mojo::StripExt(s->Name);
    set.voices[size_t(i)] = BlockOf(s->Data, name);
  }
  return set;
}

// Each change under the lock, so the producer mixes between them; the pause after each voice
// block (loading by path) with the lock let go, so the mix goes on through it.
bool Synth::ApplySoundSet(SoundSetFile& set, bool withNames) {
  {
    StateHold hold(stateLock_);
    for (int i = 0; i < SOUNDSET_VOICES; ++i)
      if (Voice* v = GetVoice(i)) ApplyControls(*v, set.controls[size_t(i)]);
  }
  for (int i = 0; i < SOUNDSET_VOICES; ++i) {
    const std::optional<VoiceBlock>& block = set.voices[size_t(i)];
    if (!block) continue;
    {
      StateHold hold(stateLock_);
      LoadedName = block->name;
      mojo::Print("loadvc #:" + std::to_string(i) + " name:" + LoadedName + " stereo:" +
                  std::to_string(block->channels) + " length:" + std::to_string(block->Frames()));
      auto slot = std::make_shared<SampleData>();
      slot->Data = block->Buffer();
      SoundSlots()[size_t(i)] = slot;
      if (withNames) _voiceName[size_t(i)] = LoadedName;
    }
    if (withNames) mojo::Sleep(0.1);
  }
  return true;
}

bool Synth::LoadIN(mojo::Stream& stream) {
  AssertHeld();
  int64_t start = stream.Position();
  if (!StartsAsSoundSet(stream)) {
    mojo::Print("sound set refused: Not a valid .co file");
    return false;
  }
  SoundSetFile set;
  std::string error;
  if (!set.Read(stream, error)) {
    mojo::Print("sound set refused: " + error);
    stream.Seek(start);
    return false;
  }
  return ApplySoundSet(set, false);
}

bool Synth::LoadIN(const std::string& path) {
  if (path.empty()) return false;
  // The file is read and the pauses waited with the lock let go, the caller's holds too (a
  // callback's), so the producer mixes on; each change takes it.
  StateHold hold(stateLock_);
  StateUnlock unlocked(stateLock_);
  std::shared_ptr<mojo::Stream> stream = mojo::Stream::Open(path, "r");
  if (!stream || !stream->IsOpen()) {
    mojo::Print("XX " + path + " not opened");
    return false;
  }
  if (!StartsAsSoundSet(*stream)) {
    mojo::Print("XX " + path + ": Not a valid .co file; the sound set is kept");
    return false;
  }
  SystemPause(true);  // nothing is mixed from a set half applied
  // Block by block, each read straight into its buffer: no more is read than the blocks hold.
  SoundSetFile set;
  std::string error;
  bool ok = set.Read(*stream, error);
  stream->Close();
  if (ok) {
    ApplySoundSet(set, true);
  } else {
    mojo::Print("XX " + path + ": " + error + "; the sound set is kept");
  }
  SystemPause(false);
  return ok;
}

}  // namespace audio
