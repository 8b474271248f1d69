// File streams on a real file: the input is the file's first bytes and a script of reads,
// writes, seeks and closes, played on a FileStream and on a MemoryStream side by side. Both
// must answer the same, and the file must hold the memory stream's bytes at the end. With a
// write fault injected, the stream must say so exactly when a write went past it.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_scratch.h"
#include "fuzz_seeds.h"
#include "platform/filesystem.h"
#include "platform/stream.h"
#include "platform/strings.h"

namespace {

// Set once at start-up; every run then overwrites the same file.
std::string gPath;

struct Script {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool More() const { return at < size; }
  // Past the end this gives 0, so a script cut off after an op byte still has an argument.
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  // The byte is taken as signed, so arguments are multiples of 3 from -384 to 381: 0xFF gives -3.
  int64_t Arg() { return static_cast<int8_t>(Byte()) * 3; }
};

// Same bits, NaN payloads included.
template <typename T>
bool Same(T a, T b) {
  // With == a NaN would differ from itself, and 0.0 would pass for -0.0.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

[[noreturn]] void Differ(const char* what) {
  std::fprintf(stderr, "file and memory streams differ: %s\n", what);
  std::abort();
}

}  // namespace

// The seeds give their lengths because they may hold zero bytes, as the second does at its start.
// In the first, 8 takes ABCDEFGH as the head, then 01 02 is op 1 with argument 6; the final 0e has
// no argument byte and gets 0.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  gPath = fuzzscratch::Dir("filestream_fuzz") + "stream";
  // Head length, head, then the script: one op byte and its arguments each.
  fuzzseeds::WriteOnce(argc, argv,
                       {std::string("\x08"
                                    "ABCDEFGH"
                                    "\x01\x02\x03\x0b\x06\x07\x10\x04\x05\x0c\x0e",
                                    20),
                        std::string("\x00"
                                    "\x0b\x05\x0b\x06\x11\x0c\x00\x01\x02\x0f\x0d",
                                    12),
                        std::string("\x04"
                                    "\xff\xff\xff\x7f"
                                    "\x09\x10\x03\x12\x0a\x08",
                                    11)});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Script script{data, size};
  // Capped at what follows the length byte: 5 input bytes starting with 0xFF give a head of 4 and
  // an empty script.
  const size_t headSize = std::min<size_t>(script.Byte(), size - 1);
  const std::string head(reinterpret_cast<const char*>(data) + 1, headSize);
  script.at += headSize;
  // The temporary closes at the end of this statement, so the head is on disk before the file is
  // opened again.
  std::ofstream(gPath, std::ios::binary | std::ios::trunc).write(head.data(), std::streamsize(head.size()));

  auto file = mojo::FileStream::Open(gPath, "rw");
  if (!file) Differ("the file did not open");
  mojo::MemoryStream memory(head);
  // A fault some bytes in: the two then part ways, so only the file stream runs on.
  int64_t faultAfter = -1;
  // The byte is only peeked at, so any other value stays as the first op. 0xEE would otherwise be
  // op 18, which 0x12 still reaches.
  if (script.More() && script.data[script.at] == 0xEE) {
    script.Byte();
    faultAfter = script.Byte();
    file->FailWritesAfter(faultAfter);
  }
  // Bytes the script asked to write, overwrites included, whether or not they got to disk.
  int64_t attempted = 0;
  bool closed = false;
  // Runs op on the file, then on the memory stream. op must return a value to fill the pair, which
  // is why the write lambdas return 0.
  auto both = [&](auto op) {
    auto a = op(static_cast<mojo::Stream&>(*file));
    auto b = op(static_cast<mojo::Stream&>(memory));
    return std::make_pair(a, b);
  };
  for (int ops = 0; script.More() && ops < 200 && !closed; ++ops) {
    const int op = script.Byte() % 20;
    // Read even for ops that ignore it, so every step takes two script bytes.
    const int64_t arg = script.Arg();
    bool same = true;
    switch (op) {
      case 0: {
        auto [a, b] = both([](mojo::Stream& s) { return s.ReadUByte(); });
        same = a == b;
        break;
      }
      case 1: {
        auto [a, b] = both([](mojo::Stream& s) { return s.ReadShort(); });
        same = a == b;
        break;
      }
      case 2: {
        auto [a, b] = both([](mojo::Stream& s) { return s.ReadInt(); });
        same = a == b;
        break;
      }
      case 3: {
        auto [a, b] = both([](mojo::Stream& s) { return s.ReadLong(); });
        same = a == b;
        break;
      }
      case 4: {
        auto [a, b] = both([](mojo::Stream& s) { return s.ReadFloat(); });
        same = Same(a, b);
        break;
      }
      case 5: {
        auto [a, b] = both([](mojo::Stream& s) { return s.ReadDouble(); });
        same = Same(a, b);
        break;
      }
      case 6: {
        auto [a, b] = both([](mojo::Stream& s) { return s.ReadCString(); });
        same = a == b;
        break;
      }
      case 7: {
        // The count may be negative here, and both streams must treat that alike.
        auto [a, b] = both([&](mojo::Stream& s) { return s.ReadString(int(arg)); });
        same = a == b;
        break;
      }
      case 8: {
        auto [a, b] = both([](mojo::Stream& s) { return s.ReadSizedString(); });
        same = a == b;
        break;
      }
      case 9: {
        auto [a, b] = both([](mojo::Stream& s) { return s.ReadAll(); });
        same = a == b;
        break;
      }
      case 10: {
        // The target may lie before byte 0 or past the end; the results of both seeks must agree.
        auto [a, b] = both([&](mojo::Stream& s) { return s.Seek(s.Position() + arg); });
        same = a == b;
        break;
      }
      case 11: {
        // A negative argument means the end of the stream, which lets later writes append.
        auto [a, b] = both([&](mojo::Stream& s) { return s.Seek(arg < 0 ? s.Length() : arg); });
        same = a == b;
        break;
      }
      case 12:
        // Writes return nothing to compare; they are judged by position and length after the op
        // and by the final bytes.
        both([&](mojo::Stream& s) {
          s.WriteUByte(uint8_t(arg));
          return 0;
        });
        attempted += 1;
        break;
      case 13:
        both([&](mojo::Stream& s) {
          // The product stays within about 38.4 million either way, so it fits 32 bits.
          s.WriteInt(int32_t(arg * 99991));
          return 0;
        });
        attempted += 4;
        break;
      case 14:
        both([&](mojo::Stream& s) {
          s.WriteDouble(double(arg) / 7);
          return 0;
        });
        attempted += 8;
        break;
      case 15: {
        std::string text(size_t(std::abs(arg)) % 40, char('a' + op));
        both([&](mojo::Stream& s) {
          s.WriteCString(text);
          return 0;
        });
        // The extra byte is the terminator: argument -384 gives 384 % 40 = 24 letters, 25 bytes.
        attempted += int64_t(text.size()) + 1;
        break;
      }
      case 16: {
        std::string text = "caf\xE9" + std::string(size_t(std::abs(arg)) % 9, '\xFF');
        both([&](mojo::Stream& s) {
          s.WriteSizedString(text);
          return 0;
        });
        // Four length bytes, then the text as UTF-8, where each byte above 127 becomes two:
        // argument 0 writes 4 + 5 = 9 bytes.
        attempted += 4 + int64_t(mojo::Latin1ToUtf8(text).size());
        break;
      }
      case 17:
        // Only the file stream is flushed. A failure is accepted when a fault was injected.
        if (!file->Flush() && faultAfter < 0) Differ("a flush failed");
        break;
      case 18: {
        auto [a, b] = both([](mojo::Stream& s) { return s.Eof(); });
        same = a == b;
        break;
      }
      // Op 19 only sets the flag, so the position check below still runs on open streams before
      // the loop ends.
      default: closed = true; break;
    }
    // After a lost write the two streams may rightly differ, so nothing is compared in a fault
    // run.
    if (faultAfter >= 0) continue;
    if (!same) Differ("a read");
    if (file->Position() != memory.Position() || file->Length() != memory.Length())
      Differ("position or length");
  }
  // Closing comes before WriteFailed is asked and the file is loaded, so writes held back until
  // the close are counted too.
  const bool closedWell = file->CloseChecked();
  if (faultAfter >= 0) {
    // With a limit of 8, two ints (8 bytes) must report no failure, and one byte more must report
    // one.
    if (file->WriteFailed() != (attempted > faultAfter)) Differ("the injected fault was not reported");
    return 0;
  }
  if (!closedWell || file->WriteFailed()) Differ("a write failed");
  std::string bytes = mojo::LoadString(gPath);
  if (bytes != memory.Bytes()) Differ("the bytes on disk");
  return 0;
}
