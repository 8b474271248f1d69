// Streams, data buffers and text parsing on any bytes: the input is both the data and a
// script of reads, seeks and peeks; nothing may read outside its memory or allocate
// beyond the input.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_seeds.h"
#include "platform/audiodata.h"
#include "platform/databuffer.h"
#include "platform/stream.h"
#include "platform/strings.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The lengths are spelled out because the first seed holds zero bytes, which would end a plain
  // literal. The second is split in two, or the hex escape would swallow the letters abc; its
  // first four bytes, low byte first, make 2147483647, a length far beyond the three bytes that
  // follow.
  fuzzseeds::WriteOnce(argc, argv,
                       {std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09zt5palette\0", 21),
                        std::string("\xFF\xFF\xFF\x7F"
                                    "abc",
                                    7),
                        "caf\xC3\xA9 -12.5e3x\n0x1F inf"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  mojo::MemoryStream s(bytes);
  mojo::DataBuffer buffer(std::vector<uint8_t>(data, data + size));
  // A stereo 16-bit frame takes four bytes, so the division rounds down to whole frames inside the
  // input: 10 bytes give 2 frames.
  mojo::AudioData audio(static_cast<int>(size / 4), mojo::AudioFormat::Stereo16, 44100,
                        const_cast<uint8_t*>(data));
  uint64_t sink = 0;
  for (size_t i = 0; i < size && i < 256; ++i) {
    int op = data[i] % 12;
    // Signed, from -384 to 381, so that offsets and counts go negative as well. The modulo is
    // sound because the loop body needs size above 0.
    int64_t arg = static_cast<int8_t>(data[(i * 7 + 3) % size]) * 3;
    switch (op) {
      case 0: sink += s.ReadUByte(); break;
      case 1: sink += static_cast<uint64_t>(s.ReadInt()); break;
      case 2: sink += static_cast<uint64_t>(s.ReadLong()); break;
      // Only compared, since casting a NaN or an out-of-range double to an integer is undefined.
      case 3: sink += static_cast<uint64_t>(s.ReadDouble() != 0); break;
      case 4: sink += s.ReadCString().size(); break;
      case 5: sink += s.ReadString(static_cast<int>(arg)).size(); break;
      case 6: sink += s.ReadSizedString().size(); break;
      case 7: s.Seek(s.Position() + arg); break;
      // The added 1 puts the int peek on offsets that need not be aligned.
      case 8: sink += buffer.PeekUShort(arg) + static_cast<uint64_t>(buffer.PeekInt(arg + 1)); break;
      case 9: sink += buffer.PeekString(arg, static_cast<int>(arg * 5)).size(); break;
      case 10:
        sink += static_cast<uint64_t>(audio.GetSampleStereo16(static_cast<int>(arg), static_cast<int>(arg)));
        sink += static_cast<uint64_t>(audio.GetSample(static_cast<int>(arg), 1) != 0);
        break;
      default: sink += s.ReadAll().size(); break;
    }
  }
  sink += mojo::Utf8ToLatin1(bytes).size() + mojo::Latin1ToUtf8(bytes).size();
  sink += static_cast<uint64_t>(mojo::ToInt(bytes)) + static_cast<uint64_t>(mojo::ToDouble(bytes) != 0);
  // Splitting at the input's own first byte makes sure that the separator occurs; empty input
  // takes a blank instead.
  sink += mojo::Split(bytes, std::string(1, bytes.empty() ? ' ' : bytes[0])).size();
  return sink == 0xFFFFFFFFFFFFFFFFull ? 1 : 0;
}
