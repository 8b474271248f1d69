#include "duzozarer/sampledata/rolandimage.h"

#include <algorithm>
#include <string>
#include <vector>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/sampledata/samplefile_io.h"
#include "platform/strings.h"

namespace audio {

const int ROLAND_DIR_START = 0x11E00;
const int ROLAND_DIR_ENTRIES = 32;
const int ROLAND_WAVE_START = 0x12003;
const int ROLAND_SEGMENT = 12288;

std::shared_ptr<mojo::AudioData> ReadOut(const std::string& path, mojo::Stream& stream) {
  std::string id = SampleData::SubStr(stream, 4, 4);
  if (id != "S550" && id != "S330" && id != "S500" && id != "S-50" && id != "S-51" && id != "S770" &&
      id != "W-30")
    mojo::Print("This is not a valid S-50, S-550, S-330 or W-30 disk image file");
  if (id == "S500" || id == "S-51" || id == "W-30")
    mojo::Print(
        " NO DISK SYSTEM - This has no filesystem and is unable to boot the sampler. However, it still "
        "functions as "
        "a Sound Disk");
  // The directory, then no more wave bytes than its segments hold: the rest of the file is
  // never read. Bytes past the end of the file read as 0.
  stream.Seek(ROLAND_DIR_START);
  const std::vector<uint8_t> dir = samplefile::ReadBytes(stream, int64_t(ROLAND_DIR_ENTRIES) * 16);
  auto at = [&dir](size_t i) { return i < dir.size() ? dir[i] : uint8_t(0); };
  int64_t segments = 0;
  for (int k = 0; k < ROLAND_DIR_ENTRIES; ++k) {
    const size_t entry = size_t(16 * k);
    int count = at(entry + 15);
    // A count of 128 or more is no segment count a disk can hold: the entry is damaged.
    if (at(entry + 10) == 0 && count < 128) segments += count;
  }
  int64_t frames = segments * ROLAND_SEGMENT;
  stream.Seek(ROLAND_WAVE_START);
  const std::vector<uint8_t> wave = samplefile::ReadBytes(stream, (frames + 1) / 2 * 3);
  const int64_t length = int64_t(wave.size());
  // An image cut before its wave data holds none of the directory's frames: an empty
  // buffer, which the container reports as holding no frames. One cut inside them keeps
  // the directory's length, the frames past the cut silent, and says so.
  const int64_t held = std::min(frames, length / 3 * 2);
  if (frames > 0 && held < frames) {
    samplefile::Refuse(path, "the image ends after " + std::to_string(held) + " of its " +
                                 std::to_string(frames) + " frames" +
                                 (held > 0 ? "; the rest is silent" : ""));
    if (held == 0) frames = 0;
  }
  auto data = std::make_shared<mojo::AudioData>(int(frames), mojo::AudioFormat::Mono16, 44100);
  // Only whole three-byte groups inside the file are decoded; frames past them stay silent.
  for (int64_t p = 0, i = 0; p + 3 <= length && i < frames; p += 3, i += 2) {
    int b0 = wave[size_t(p)], b1 = wave[size_t(p + 1)], b2 = wave[size_t(p + 2)];
    int s0 = b0 * 16 + (b1 >> 4);
    int s1 = b2 * 16 + (b1 & 0x0F);
    if (s0 > 2047) s0 -= 4096;
    if (s1 > 2047) s1 -= 4096;
    data->SetSample(int(i), float(s0 / 1700.0));
    data->SetSample(int(i + 1), float(s1 / 1700.0));
  }
  return data;
}

}  // namespace audio
