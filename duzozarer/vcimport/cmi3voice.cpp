// Import of a CMI Series III voice file into a sample container: a listing of the voice and its
// subvoices on standard output, and the samples of every accepted subvoice, one after the other,
// as one 16-bit 44100 Hz buffer (mono or stereo after the voice's mode).
#include <algorithm>
#include <memory>
#include <vector>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/sampledata/samplefile_io.h"
#include "duzozarer/vcimport/cmi3format.h"
#include "platform/strings.h"

namespace audio {

namespace {

using mojo::Print;

std::string Num(int64_t v) { return std::to_string(v); }

int64_t Be32(const uint8_t* b) {
  return (int64_t(b[0]) << 24) | (int64_t(b[1]) << 16) | (int64_t(b[2]) << 8) | int64_t(b[3]);
}

// A voice gathers the same file bytes over and over when its subvoices overlap; past this many
// frames (about six minutes of stereo) it is refused rather than allocated.
constexpr int64_t kMaxVoiceFrames = int64_t(1) << 24;

}  // namespace

int16_t cmi3_sample_value(uint8_t hi, uint8_t lo) {
  int u = hi * 256 + lo;
  if (u > 32767) u += 1;
  return static_cast<int16_t>(static_cast<uint16_t>(u & 0xFFFF));
}

bool SampleData::cmi3_find_subvoice_samples(mojo::Stream& stream, int stereo, int64_t offset,
                                            cmi3_sv_index_s& entry, int64_t length) {
  if (offset > length) return false;
  stream.Seek(offset);
  cmi3_sv_id_s id;
  if (stream.Position() >= length) return false;
  id.Read(stream);
  // Wave sizes are byte counts taken unsigned, so a huge one fails the end-of-file check.
  const int64_t a = Be32(&id.wave_a_info[2]);
  const int64_t bv = Be32(&id.wave_b_info[1]);
  const int64_t first = a != 0 ? a : bv;
  const int64_t samples = offset + CMI3_SV_SAMPLE_OFF;
  if ((id.wave_a_info[0] & CMI3_SVFORWAVE_B) == 0) {
    entry.start = samples;
    entry.size = first;
  } else {
    entry.start = samples + first;
    entry.size = bv;
  }
  entry.name = id.name;
  entry.rstart = -1;
  if (stereo != 0) entry.rstart = (id.wave_b_info[0] & CMI3_SVFORWAVE_B) == 0 ? samples : samples + first;
  return true;
}

bool SampleData::voice3_info(const std::string& path, mojo::Stream* stream, int64_t length) {
  if (!stream) {
    Print("invalid stream");
    return false;
  }
  auto stop = [stream](const char* message) {
    if (message) Print(message);
    stream->Close();
    return false;
  };
  cmi3_vc_id_s vc;
  vc.Read(*stream);
  if (vc.ver != CMI3_VC_ID_VER3) return stop("  not CMI Series III");
  Print("CMI Series III voice file");
  Print("version:  " + Num(vc.ver) + " " + Num(vc.sver));
  if (vc.sver != CMI3_VC_ID_SVER0 && vc.sver != CMI3_VC_ID_SVER1) return stop(nullptr);
  const bool stereo = vc.mode != 0;
  Print(stereo ? "mode:     STEREO" : "mode:     MONO");
  const int mpcmds = vc.mpcmds_size_hi * 256 + vc.mpcmds_size_lo;
  if (mpcmds != 0 && mpcmds != CMI3_VC_MPCMDS_SIZE) return stop("incompatible voice mpcmds size");
  const int funcs = vc.funcs_size_hi * 256 + vc.funcs_size_lo;
  Print("funcs:    " + Num(funcs / CMI3_FUNC_TABLE_SIZE));
  Print("funcsmax: " + Num(vc.funcs_max));
  if (funcs > 0)
    Print("funcoff:  " + Num(CMI3_FUNC_TABLE_OFF) + " (" + Num(CMI3_FUNC_TABLE_SIZE) + " Bytes per table)");

  std::vector<cmi3_sv_index_s> index(CMI3_SV_INDEX_NR);
  Print(stereo ? "subvoices: sv     start     sampleA    sampleB     size     bit  rate     name"
               : "subvoices: sv     start     sample     size        bit  rate      name");
  Print(std::string(74, '-'));

  int64_t reference = 0;
  int64_t total = 0;
  // The buffer takes each accepted subvoice's whole words: an odd byte at a wave's end is no
  // frame. (Words a truncated file lacks stay silent frames.)
  int64_t frames = 0;
  bool ignoreRest = false;
  for (int n = CMI3_SV_MIN; n <= CMI3_SV_MAX; ++n) {
    cmi3_sv_index_s& slot = index[size_t(n)];
    slot = cmi3_sv_index_s();
    if (ignoreRest) {
      slot.flags = 255;
      slot.size = -1;
      continue;
    }
    slot.Read(*stream);
    const int64_t after = stream->Position();
    if (slot.flags == 0) {
      stream->Seek(after);
      continue;
    }
    const int64_t offset =
        (int64_t(slot.block_hi) * 65536 + int64_t(slot.block_mid) * 256 + slot.block_lo) * OS9L2_BLOCKSIZE;
    if (!cmi3_find_subvoice_samples(*stream, vc.mode, offset, slot, length) || slot.start <= reference ||
        slot.start + slot.size > length) {
      slot.flags = 255;
      slot.size = -1;
      stream->Seek(after);
      continue;
    }
    const int64_t end = slot.start + (stereo ? 2 : 1) * slot.size;
    total += (stereo ? 2 : 1) * slot.size;
    frames += slot.size / 2;
    if (stereo)
      Print("s name: " + slot.name + "  Lstart: " + Num(slot.start) + "  Rstart: " + Num(slot.rstart) +
            "   size: " + Num(slot.size) + "   end: " + Num(end));
    else
      Print("m name: " + slot.name + "  start: " + Num(slot.start) + "   size: " + Num(slot.size) +
            "   end: " + Num(end));
    if (end >= length || slot.start < 10 || end < 10 || slot.size < 10) {
      Print("IGNORE REST");
      ignoreRest = true;
    }
    reference = slot.start;
    stream->Seek(after);
  }
  if (total > 0) Print("Total bytes of all samples is: " + Num(total));
  Print("");

  // A voice without samples loads nothing: an empty buffer would only replace the sample there is.
  if (frames <= 0) return stop(("Sample " + path + ": no subvoice with samples").c_str());
  if (frames > kMaxVoiceFrames) return stop(("Sample " + path + ": voice too large").c_str());
  const int count = int(frames);
  Print(stereo ? "Stereo" : "Mono");
  auto data = std::make_shared<mojo::AudioData>(
      count, stereo ? mojo::AudioFormat::Stereo16 : mojo::AudioFormat::Mono16, CMI3_SV_SAMPRATE_DEF);
  data->Clear();

  // Only the waves are read, each from its place in the file, and no more of each than the
  // buffer still takes: the rest of the file is never touched.
  auto wave = [&](int64_t at, int64_t words) {
    stream->Seek(std::clamp<int64_t>(at, 0, length));
    return at < 0 ? std::vector<uint8_t>() : samplefile::ReadBytes(*stream, std::min(words * 2, length - at));
  };
  auto value = [](const std::vector<uint8_t>& w, int64_t i) {
    return cmi3_sample_value(w[size_t(2 * i)], w[size_t(2 * i + 1)]);
  };
  int k = 0;
  for (int n = CMI3_SV_MIN; n <= CMI3_SV_MAX; ++n) {
    const cmi3_sv_index_s& slot = index[size_t(n)];
    if (slot.flags == 0 || slot.size <= 0) continue;
    if (stereo) {
      Print("s0 INSERT READ DATA HERE");
    } else {
      Print("m INSERT READ DATA HERE " + Num(n));
      Print(Num(slot.start));
    }
    const int64_t words = std::min<int64_t>(slot.size / 2, count - k);
    const std::vector<uint8_t> left = wave(slot.start, words);
    const std::vector<uint8_t> right = stereo ? wave(slot.rstart, words) : std::vector<uint8_t>();
    int64_t held = int64_t(left.size() / 2);
    if (stereo) held = std::min<int64_t>(held, int64_t(right.size() / 2));
    for (int64_t i = 0; i < held; ++i, ++k) {
      if (stereo) {
        data->SetSampleStereo16(k, value(left, i), 0);
        data->SetSampleStereo16(k, value(right, i), 1);
      } else {
        data->SetSampleMono16(k, value(left, i));
      }
    }
  }
  Data = data;
  stream->Close();
  return true;
}

}  // namespace audio
