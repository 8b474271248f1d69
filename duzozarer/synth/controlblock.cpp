/*
 * Turns a ControlBlock into its fixed-size record and back. Write and Read walk the fields in one
 * shared order, and the record holds no names or lengths, so a field added or moved in one must be
 * matched in the other and in CONTROL_BLOCK_BYTES.
 */
#include "duzozarer/synth/controlblock.h"

#include <algorithm>
#include <cmath>

namespace audio {

void ControlBlock::Write(mojo::ByteWriter& w) const {
  w.Str("TKCO");
  w.U8(voice);
  w.U8(mode + 1);
  w.U8(startSegment);
  w.U8(loopStart);
  w.U8(loopEnd);
  w.U8(loopMix);
  w.U8(bTune);
  w.U8(loopX);
  w.U8(loop);
  for (int s = 0; s < SUBVOICES; ++s) {
    w.U8(subStart[size_t(s)]);
    w.U8(subEnd[size_t(s)]);
    w.U8(subRoot[size_t(s)]);
  }
  for (int k : keyMap) w.U8(k);
  for (int c : codes) w.U8(c);
  for (const Function& f : functions) {
    w.U8(f.lfoMin);
    w.U8(f.lfoMax);
    w.U8(f.lfoSpeed);
    w.U8(f.input);
    w.U8(f.tracking);
    for (float p : f.points) w.F32(p);
  }
}

bool ControlBlock::Read(mojo::ByteReader& r, std::string& error) {
  if (r.Remaining() < 4 || r.Str(4) != "TKCO") {
    error = "Not a valid .co file";
    return false;
  }
  // The size check stands before the first assignment, which is what leaves the fields untouched
  // on failure; the 4 tag bytes are already consumed by then, hence the subtraction.
  if (!r.Has(CONTROL_BLOCK_BYTES - 4)) {
    error = "control block cut short";
    return false;
  }
  voice = r.U8();
  mode = int(r.U8()) - 1;
  startSegment = r.U8();
  loopStart = r.U8();
  loopEnd = r.U8();
  loopMix = r.U8();
  bTune = r.U8();
  loopX = r.U8();
  loop = r.U8();
  for (int s = 0; s < SUBVOICES; ++s) {
    subStart[size_t(s)] = r.U8();
    subEnd[size_t(s)] = r.U8();
    subRoot[size_t(s)] = r.U8();
  }
  for (int& k : keyMap) k = r.U8();
  for (int& c : codes) c = r.U8();
  for (Function& f : functions) {
    f.lfoMin = r.U8();
    f.lfoMax = r.U8();
    f.lfoSpeed = r.U8();
    f.input = r.U8();
    // Signed, unlike its neighbours: a stored byte of 255 reads back as -1.
    f.tracking = r.I8();
    for (float& p : f.points) {
      p = r.F32();
      if (!std::isfinite(p)) p = 0;
    }
  }
  return r.Ok();
}

}  // namespace audio
