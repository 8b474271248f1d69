/*
 * Decodes the fixed-layout records of a voice file front to back, reading or skipping each byte in
 * turn and never seeking, so the caller must place the stream at a record's first byte.
 */
#include "duzozarer/vcimport/cmi3format.h"

#include "platform/strings.h"

namespace audio {

namespace {

void Skip(mojo::Stream& stream, int count) {
  for (int i = 0; i < count; ++i) stream.ReadUByte();
}

// Only the printable bytes 32..127 of a name field are kept.
std::string ReadName(mojo::Stream& stream) {
  std::string name;
  for (int i = 0; i < CMI3_SV_NAME_LEN; ++i) {
    // A dropped byte is still consumed, so the field after the name starts at its place.
    const int b = stream.ReadUByte();
    if (b >= 32 && b <= 127) name += mojo::Chr(b);
  }
  return name;
}

}  // namespace

void cmi3_vc_id_s::Read(mojo::Stream& stream) {
  ver = stream.ReadByte();
  sver = stream.ReadByte();
  Skip(stream, 14);
  mode = stream.ReadByte();
  Skip(stream, 1);
  mpcmds_size_hi = stream.ReadUByte();
  mpcmds_size_lo = stream.ReadUByte();
  funcs_size_hi = stream.ReadUByte();
  funcs_size_lo = stream.ReadUByte();
  funcs_max = stream.ReadUByte();
  // 23 bytes are taken by now; these make 256, where the subvoice index begins.
  Skip(stream, 233);
}

void cmi3_sv_index_s::Read(mojo::Stream& stream) {
  block_hi = stream.ReadUByte();
  block_mid = stream.ReadUByte();
  block_lo = stream.ReadUByte();
  flags = stream.ReadUByte();
}

bool cmi3_sv_id_s::Read(mojo::Stream& stream) {
  Skip(stream, 16);
  for (auto& b : wave_a_info) b = stream.ReadUByte();
  Skip(stream, 1);
  for (auto& b : wave_b_info) b = stream.ReadUByte();
  name = ReadName(stream);
  name2 = ReadName(stream);
  Skip(stream, 182);
  // The result is always true; the caller checks the block's start against the file length first.
  return true;
}

void cmi3_mpcmdhead_s::read(mojo::Stream& stream) {
  h0 = stream.ReadByte();
  h1 = stream.ReadByte();
  h2 = stream.ReadByte();
  h3 = stream.ReadByte();
}

}  // namespace audio
