// Byte builders for file fixtures: little- and big-endian integers as byte strings.
#pragma once
#include <cstdint>
#include <string>

namespace marrow_test {

inline std::string LE16(int v) { return {char(v & 255), char((v >> 8) & 255)}; }
inline std::string LE32(int64_t v) { return LE16(int(v & 0xFFFF)) + LE16(int((v >> 16) & 0xFFFF)); }
inline std::string BE16(int v) { return {char((v >> 8) & 255), char(v & 255)}; }
inline std::string BE32(int64_t v) { return BE16(int((v >> 16) & 0xFFFF)) + BE16(int(v & 0xFFFF)); }

}  // namespace marrow_test
