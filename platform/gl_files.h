// Internal: reading the bytes of picture, font and shader files ("asset::" paths too).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mojo {

// False when the file cannot be opened or read, or is larger than maxBytes.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes = size_t(1) << 30);

}  // namespace mojo
