/*
 * Keeps the settings of a bank of voices, one slot per voice, in parallel arrays, and moves them
 * to and from a binary file. The setters change one slot and ignore a slot number out of range.
 * Load and Save must agree field by field: Save writes only record type 2, while Load also takes
 * the shorter types 0 and 1. Both note the file's time, which Reload compares with the disk.
 * Collect lists the bank file and its samples as import lines.
 */
#include "zindle/sound/soundbank.h"

#include <algorithm>
#include <cstring>

#include "platform/app.h"
#include "platform/bytecursor.h"
#include "platform/filesystem.h"
#include "platform/safesave.h"
#include "platform/stream.h"
#include "platform/strings.h"

namespace Tonequirk {

namespace {

int8_t ClampColor(int code) { return int8_t(std::clamp(code, 0, 10)); }

void CopyGraph(std::array<float, SoundBank::GRAPH_POINTS>& to, const float* from) {
  // A null graph keeps the points already there; any other must hold GRAPH_POINTS floats.
  if (from) std::memcpy(to.data(), from, sizeof(float) * SoundBank::GRAPH_POINTS);
}

void RequestRender() {
  // A bank can be used without an app object, in which case there is nothing to redraw.
  if (mojo::App) mojo::App->RequestRender();
}

// The smallest a record (a slot byte outside 0..49, skipped alone) or sample entry can be,
// to bound counts by the bytes left.
constexpr size_t MIN_RECORD = 1, MIN_ENTRY = 8;

}  // namespace

// Sets only what is passed in. Envelopes, effects, graphs and the sample path stay as they were,
// even those left from before a Bin.
void SoundBank::Add(int slot, int8_t colour, int8_t kind, int8_t w1, int8_t w2, int8_t w3, int8_t w4,
                    int8_t w5) {
  if (!Valid(slot)) return;
  size_t s = size_t(slot);
  Used[s] = true;
  ColorCode[s] = ClampColor(colour);
  Kind[s] = kind;
  WaveParam1[s] = w1, WaveParam2[s] = w2, WaveParam3[s] = w3, WaveParam4[s] = w4, WaveParam5[s] = w5;
}

// Frees the slot without wiping it all: a sample path that stays behind still makes HasPathEntry
// true, so Save goes on writing it.
void SoundBank::Bin(int slot) {
  if (!Valid(slot)) return;
  size_t s = size_t(slot);
  Used[s] = false;
  ColorCode[s] = Kind[s] = 0;
  WaveParam1[s] = WaveParam2[s] = WaveParam3[s] = WaveParam4[s] = WaveParam5[s] = 0;
}

void SoundBank::SetColor(int slot, int8_t code) {
  // Unlike the other setters, this one needs a slot in use.
  if (Valid(slot) && Used[size_t(slot)]) ColorCode[size_t(slot)] = ClampColor(code);
}

void SoundBank::SetChipFX(int slot, int8_t a, int8_t b, int8_t c) {
  if (!Valid(slot)) return;
  ChipFX1[size_t(slot)] = a, ChipFX2[size_t(slot)] = b, ChipFX3[size_t(slot)] = c;
}

void SoundBank::SetADSSR(int slot, int8_t attack, int8_t decay, int8_t sustainLevel, int8_t sustainLength,
                         int8_t release) {
  if (!Valid(slot)) return;
  size_t s = size_t(slot);
  Attack[s] = attack, Decay[s] = decay, SustainLevel[s] = sustainLevel, SustainLength[s] = sustainLength;
  Release[s] = release;
}

void SoundBank::SetPortamento(int slot, int8_t value) {
  if (Valid(slot)) Portamento[size_t(slot)] = value;
}

void SoundBank::SetPitchEnv(int slot, int8_t a, int8_t b, int8_t c, bool used, const float* graph) {
  if (!Valid(slot)) return;
  size_t s = size_t(slot);
  PitchEnv1[s] = a, PitchEnv2[s] = b, PitchEnv3[s] = c, PitchGraphUsed[s] = used;
  // With used false the stored points stay in memory, but Save writes none of them. The pan and
  // volume setters work the same way.
  if (used) CopyGraph(PitchGraph[s], graph);
}

void SoundBank::SetPanEnv(int slot, int8_t a, int8_t b, int8_t c, bool used, const float* graph) {
  if (!Valid(slot)) return;
  size_t s = size_t(slot);
  PanEnv1[s] = a, PanEnv2[s] = b, PanEnv3[s] = c, PanGraphUsed[s] = used;
  if (used) CopyGraph(PanGraph[s], graph);
}

void SoundBank::SetVolumeEnv(int slot, int8_t a, int8_t b, bool used, const float* graph) {
  if (!Valid(slot)) return;
  size_t s = size_t(slot);
  VolumeEnv1[s] = a, VolumeEnv2[s] = b, VolumeGraphUsed[s] = used;
  if (used) CopyGraph(VolumeGraph[s], graph);
}

// Only records the path: nothing is loaded, and neither Used nor Kind changes.
void SoundBank::SetPath(int slot, const std::string& path, bool flag1, bool flag2) {
  if (!Valid(slot)) return;
  mojo::Print("soundbank SetPath value= " + std::to_string(slot) + "   path=   " + path);
  SamplePath[size_t(slot)] = path;
  PathFlag1[size_t(slot)] = flag1;
  PathFlag2[size_t(slot)] = flag2;
}

std::string SoundBank::GetPath(int slot) const {
  return Valid(slot) ? SamplePath[size_t(slot)] : std::string();
}

bool SoundBank::Load(const std::string& path) {
  auto stream = mojo::Stream::Open(path, "r");
  if (!stream || !stream->IsOpen()) {
    mojo::Print("loadfile not opened");
    return false;
  }
  mojo::Print("reading... " + mojo::StripDir(path));
  // The designator first, then no more than the largest bank the writer makes: bytes beyond
  // that are never part of one.
  std::string bytes = stream->ReadString(4);
  mojo::ByteReader tag(bytes);
  if (tag.I32() != DESIGNATOR) {
    stream->Close();
    mojo::Print("designator error");
    RequestRender();
    return false;
  }
  // The 4 bytes already read count towards the limit. The minimum is taken in 64 bits, so the cast
  // to int sees a bounded number even for a huge file.
  bytes +=
      stream->ReadString(int(std::min<int64_t>(stream->Length() - stream->Position(), MAX_FILE_BYTES - 4)));
  stream->Close();
  mojo::ByteReader in(bytes);
  // Steps over the designator checked above, to reach the record count.
  in.I32();
  // Read into a fresh bank and keep it only when the whole file made sense.
  SoundBank next;
  auto fail = [&](const std::string& why) {
    mojo::Print("soundbank not loaded: " + why);
    RequestRender();
    return false;
  };
  int32_t n = in.I32();
  // Bounds the loop by what the file could hold, so a damaged count is refused before any record
  // is read.
  if (n < 0 || size_t(n) > in.Remaining() / MIN_RECORD) return fail("bad record count");
  for (int32_t r = 0; r < n; ++r) {
    // A slot byte outside 0..49 is skipped alone, the next byte read as the next record's
    // slot; a type other than 0, 1 or 2 marks its slot used with no body.
    const int slot = in.I8();
    if (!in.Ok()) return fail("file cut short");
    if (!Valid(slot)) continue;
    const int type = in.I8();
    if (!in.Ok()) return fail("file cut short");
    const size_t s = size_t(slot);
    // A slot that appears twice ends up with the later record's values in every field that record
    // carries.
    next.Used[s] = true;
    if (type < 0 || type > 2) continue;
    next.ColorCode[s] = ClampColor(in.I8());
    next.Kind[s] = in.I8();
    // The commas run these reads from left to right, which is the order of the bytes in the file.
    // Reordering them would mix up the fields.
    next.WaveParam1[s] = in.I8(), next.WaveParam2[s] = in.I8(), next.WaveParam3[s] = in.I8();
    next.WaveParam4[s] = in.I8();
    // Type 1 lacks the first pitch, pan and volume bytes of type 2; type 0 also lacks the sample
    // bytes, the other pan bytes and the pan graph. Fields a record lacks keep the fresh bank's
    // values. With a kind below 5 and no graphs, records take 28, 25 and 22 bytes for types 2, 1
    // and 0.
    if (type > 0 && next.Kind[s] >= 5) {
      next.SampleIndex[s] = in.I8();
      next.PathFlag1[s] = in.U8() == 1;
      next.PathFlag2[s] = in.U8() == 1;
    }
    next.ChipFX1[s] = in.I8(), next.ChipFX2[s] = in.I8(), next.ChipFX3[s] = in.I8();
    if (type == 2) next.PitchEnv1[s] = in.I8();
    next.PitchEnv2[s] = in.I8(), next.PitchEnv3[s] = in.I8();
    if (type == 2) next.PanEnv1[s] = in.I8();
    if (type >= 1) next.PanEnv2[s] = in.I8(), next.PanEnv3[s] = in.I8();
    next.Attack[s] = in.I8(), next.Decay[s] = in.I8(), next.SustainLevel[s] = in.I8();
    next.SustainLength[s] = in.I8(), next.Release[s] = in.I8();
    if (type == 2) next.VolumeEnv1[s] = in.I8();
    next.VolumeEnv2[s] = in.I8();
    next.Portamento[s] = in.I8();
    auto graph = [&](bool& used, std::array<float, GRAPH_POINTS>& points) {
      // Only a flag of 1 is followed by points; any other value means none, and the next field
      // comes straight after it.
      used = in.U8() == 1;
      if (used)
        for (float& p : points) p = in.F32();
    };
    graph(next.PitchGraphUsed[s], next.PitchGraph[s]);
    if (type >= 1) graph(next.PanGraphUsed[s], next.PanGraph[s]);
    graph(next.VolumeGraphUsed[s], next.VolumeGraph[s]);
    if (!in.Ok()) return fail("file cut short");
  }
  int32_t m = in.I32();
  if (!in.Ok()) return fail("file cut short");
  // A negative count is taken as no sample entries, and the load still succeeds.
  if (m >= 0) {
    // An entry is at least a slot and a length, two Ints, so 20 bytes left allow a count of 2 at
    // most.
    if (size_t(m) > in.Remaining() / MIN_ENTRY) return fail("bad sample count");
    mojo::Print("Samples= " + std::to_string(m));
    for (int32_t e = 0; e < m; ++e) {
      int slot = in.I32();
      int32_t length = in.I32();
      if (length < 0 || size_t(length) > in.Remaining()) return fail("bad sample path");
      std::string name = mojo::Utf8ToLatin1(in.Str(size_t(length)));
      if (!in.Ok()) return fail("file cut short");
      // Measured after conversion, on the string that is kept, just as Save measures it.
      if (name.size() > size_t(MAX_PATH_BYTES)) return fail("sample path too long");
      mojo::Print(std::to_string(slot) + " " + name);
      // An entry for a slot outside the bank has been read in full by now, so it can be dropped
      // without losing the place.
      if (Valid(slot)) next.SamplePath[size_t(slot)] = name;
    }
  }
  // Path and time go into the new bank because the move below replaces the whole object, including
  // whatever the old bank held that the file does not mention.
  next.FilePath = path;
  next.FileTime = mojo::GetFileTime(path);
  *this = std::move(next);
  RequestRender();
  mojo::Print("Soundbank Loaded OK");
  return true;
}

bool SoundBank::Save(const SampleBank* sampleBank, const std::string& path) {
  (void)sampleBank;
  int count = int(std::count(Used.begin(), Used.end(), true));
  mojo::Print("count " + std::to_string(count));
  // An empty bank writes nothing: a bank file already there stays as it is. Sample paths
  // set on slots that hold no sound are not a bank to save either; the line says so.
  if (count == 0) {
    std::string paths;
    for (size_t s = 0; s < SLOTS; ++s)
      if (HasPathEntry(int(s))) paths += (paths.empty() ? " " : ", ") + std::to_string(s);
    mojo::Print(
        "savefile not written: no slot holds a sound" +
        (paths.empty() ? std::string() : "; the sample paths of slots" + paths + " are not saved alone"));
    return false;
  }
  // What the file would not give back is refused before anything is written.
  for (size_t s = 0; s < SLOTS; ++s) {
    const std::string slot = "savefile not written: slot " + std::to_string(s);
    // Checked for unused slots too, since their paths are written; the checks below matter only
    // for slots that get a record.
    if (HasPathEntry(int(s)) && SamplePath[s].size() > MAX_PATH_BYTES) {
      mojo::Print(slot + " sample path too long");
      return false;
    }
    if (!Used[s]) continue;
    // Load clamps colours, so a 12 would come back as 10.
    if (ColorCode[s] != ClampColor(ColorCode[s])) {
      mojo::Print(slot + " colour code " + std::to_string(ColorCode[s]) + " outside 0..10");
      return false;
    }
    // The file has one byte for the index: 200 would come back as -56.
    if (Kind[s] >= 5 && SampleIndex[s] != int8_t(SampleIndex[s])) {
      mojo::Print(slot + " sample index " + std::to_string(SampleIndex[s]) + " outside -128..127");
      return false;
    }
  }
  auto write = [&](mojo::Stream& out) {
    mojo::Print("saving...");
    out.WriteInt(DESIGNATOR);
    out.WriteInt(count);
    auto graph = [&](bool used, const std::array<float, GRAPH_POINTS>& points) {
      out.WriteByte(used ? 1 : 0);
      if (used)
        for (float p : points) out.WriteFloat(p);
    };
    for (size_t s = 0; s < SLOTS; ++s) {
      if (!Used[s]) continue;
      // The 2 is the record type. The order here and below has to match what Load reads for that
      // type.
      for (int8_t b : {int8_t(s), int8_t(2), ColorCode[s], Kind[s], WaveParam1[s], WaveParam2[s],
                       WaveParam3[s], WaveParam4[s]})
        out.WriteByte(b);
      if (Kind[s] >= 5) {
        out.WriteByte(int8_t(SampleIndex[s]));
        out.WriteByte(PathFlag1[s] ? 1 : 0);
        out.WriteByte(PathFlag2[s] ? 1 : 0);
      }
      for (int8_t b : {ChipFX1[s], ChipFX2[s], ChipFX3[s], PitchEnv1[s], PitchEnv2[s], PitchEnv3[s],
                       PanEnv1[s], PanEnv2[s], PanEnv3[s], Attack[s], Decay[s], SustainLevel[s],
                       SustainLength[s], Release[s], VolumeEnv1[s], VolumeEnv2[s], Portamento[s]})
        out.WriteByte(b);
      graph(PitchGraphUsed[s], PitchGraph[s]);
      graph(PanGraphUsed[s], PanGraph[s]);
      graph(VolumeGraphUsed[s], VolumeGraph[s]);
    }
    int m = 0;
    // Counted with the same test that picks the entries below, so the number written matches the
    // entries that follow.
    for (size_t s = 0; s < SLOTS; ++s) m += HasPathEntry(int(s));
    out.WriteInt(m);
    for (size_t s = 0; s < SLOTS; ++s) {
      if (!HasPathEntry(int(s))) continue;
      out.WriteInt(int(s));
      // A slot of kind 5 or more with no path still gets an entry, with an empty name.
      out.WriteSizedString(SamplePath[s]);
    }
  };
  // Whole or not at all: a failed save leaves the old bank byte for byte and no file behind.
  if (!mojo::SaveFile(path, write)) {
    mojo::Print("savefile not written");
    return false;
  }
  // Taking the new time keeps Reload from reporting this save as a change when path is the bank's
  // own file.
  FileTime = mojo::GetFileTime(path);
  return true;
}

// Does not look at Used or check the range, so callers must pass a slot within the bank.
bool SoundBank::HasPathEntry(int slot) const {
  const size_t s = size_t(slot);
  return Kind[s] >= 5 || !SamplePath[s].empty();
}

// Only answers whether the file is newer than the last Load or Save noted; loading it again is
// left to the caller.
bool SoundBank::Reload() const { return mojo::GetFileTime(FilePath) > FileTime; }

void SoundBank::Collect(mojo::Stream* stream) const {
  if (!stream) return;
  const std::string cr = mojo::Chr(13), quote = mojo::Chr(34);
  auto line = [&](const std::string& name, const std::string& end) {
    // A quote or line break in a name would break the line or add one.
    if (name.find_first_of("\"\r\n") != std::string::npos) {
      mojo::Print("soundbank Collect skips " + name);
      return;
    }
    // Folders are already stripped from the name, so a sample at snd/a.wav is listed as
    // assets/a.wav. Lines end in a carriage return alone.
    stream->WriteString("#import " + quote + "assets/" + name + quote + end);
  };
  stream->WriteString("' Auto import of sound assets" + cr + cr);
  line(mojo::StripDir(FilePath), cr + cr);
  // Goes through every slot, used or not. Samples that share a file name each get their own line,
  // as repeats are not filtered out.
  for (const std::string& path : SamplePath) {
    std::string name = mojo::StripDir(path);
    if (!name.empty()) line(name, cr);
  }
}

}  // namespace Tonequirk
