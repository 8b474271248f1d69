// Song files (.rs): any bytes are refused or read; what is read writes back and reads the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "duzozarer/synth/songfile.h"
#include "fuzz_seeds.h"
#include "platform/stream.h"

namespace {

std::string Save(const audio::SongModel& m) {
  mojo::MemoryStream out;
  audio::SaveSong(m, out);
  return out.Bytes();
}

// Built through the model's own editing calls and saved by the real writer, so the seed follows
// the format without its layout being repeated here.
std::string SeedSong() {
  audio::SongModel m;
  m.SongRecord(true);
  m.RecordNote(0, 0, 0, 4, 0, 1.0, 100, 64, 3);
  m.FillNotes(3, 5, 3, 2, 1.0, 0.5f, 0.5f, 12);
  m.SectionOverwrite(0, 0, 0, 2);
  m.SectionOverwrite(0, 1, 3, 1);
  m.SongPosition(0);
  m.BlockOverwrite(1000, 2);
  m.BlockOverwrite(3, 1);
  return Save(m);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  audio::SongModel empty;
  fuzzseeds::WriteOnce(argc, argv, {SeedSong(), Save(empty)});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  audio::SongModel song;
  mojo::MemoryStream in(std::string(reinterpret_cast<const char*>(data), size));
  if (!audio::LoadSong(song, in)) return 0;
  std::string first = Save(song);
  audio::SongModel again;
  mojo::MemoryStream in2(first);
  // The first save is the reference, not the input, so a file may be read and written back in
  // different bytes. From then on the bytes must stay the same. The load is tested first, so a
  // failed one is never saved.
  if (!audio::LoadSong(again, in2) || Save(again) != first) std::abort();
  return 0;
}
