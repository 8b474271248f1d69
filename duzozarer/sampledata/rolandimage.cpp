#include "duzozarer/sampledata/rolandimage.h"

#include "duzozarer/sampledata/sampledata.h"
#include "platform/databuffer.h"
#include "platform/strings.h"

namespace audio {

const int ROLAND_DIR_START = 0x11E00;
const int ROLAND_DIR_ENTRIES = 32;
const int ROLAND_WAVE_START = 0x12003;
const int ROLAND_SEGMENT = 12288;

std::shared_ptr<mojo::AudioData> ReadOut(const std::string& path, mojo::Stream& stream) {
  std::string id = SampleData::SubStr(stream, 4, 4);
  if (id != "S550" && id != "S330" && id != "S500" && id != "S-50" && id != "S-51" && id != "S770" && id != "W-30")
    mojo::Print("This is not a valid S-50, S-550, S-330 or W-30 disk image file");
  if (id == "S500" || id == "S-51" || id == "W-30")
    mojo::Print(
        " NO DISK SYSTEM - This has no filesystem and is unable to boot the sampler. However, it still functions as "
        "a Sound Disk");
  auto file = mojo::DataBuffer::Load(path);
  if (!file) {
    mojo::Print("Sample " + path + " not read");
    return nullptr;
  }
  int64_t segments = 0;
  for (int k = 0; k < ROLAND_DIR_ENTRIES; ++k) {
    int64_t entry = ROLAND_DIR_START + 16 * k;
    int count = file->PeekUByte(entry + 15);
    // A count of 128 or more is no segment count a disk can hold: the entry is damaged.
    if (file->PeekUByte(entry + 10) == 0 && count < 128) segments += count;
  }
  int64_t frames = segments * ROLAND_SEGMENT;
  auto data = std::make_shared<mojo::AudioData>(int(frames), mojo::AudioFormat::Mono16, 44100);
  const int64_t length = file->Length();
  // Only whole three-byte groups inside the file are decoded; frames past them stay silent.
  for (int64_t p = ROLAND_WAVE_START, i = 0; p + 3 <= length && i < frames; p += 3, i += 2) {
    int b0 = file->PeekUByte(p), b1 = file->PeekUByte(p + 1), b2 = file->PeekUByte(p + 2);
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
