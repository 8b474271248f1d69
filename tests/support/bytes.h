// Byte builders for file fixtures: listed bytes, and little- and big-endian integers as
// byte strings.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace marrow_test {

// The bytes listed, each 0..255.
inline std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += char(b & 255);
  return s;
}

inline std::string LE16(int v) { return {char(v & 255), char((v >> 8) & 255)}; }
inline std::string LE32(int64_t v) { return LE16(int(v & 0xFFFF)) + LE16(int((v >> 16) & 0xFFFF)); }
inline std::string LEF32(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return LE32(u);
}
inline std::string BE16(int v) { return {char((v >> 8) & 255), char(v & 255)}; }
inline std::string BE32(int64_t v) { return BE16(int((v >> 16) & 0xFFFF)) + BE16(int(v & 0xFFFF)); }

// The 44-byte header of a PCM WAV file whose data chunk holds dataBytes bytes.
inline std::string WavHeader(int channels, int bits, int rate, int dataBytes) {
  const int frameBytes = channels * bits / 8;
  return "RIFF" + LE32(36 + int64_t(dataBytes)) + "WAVEfmt " + LE32(16) + LE16(1) + LE16(channels) +
         LE32(rate) + LE32(int64_t(rate) * frameBytes) + LE16(frameBytes) + LE16(bits) + "data" +
         LE32(dataBytes);
}

}  // namespace marrow_test
