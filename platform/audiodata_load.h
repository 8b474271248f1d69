// Decoding sample files held in memory (what AudioData::Load does after reading the file).
// `path` is only used in the messages; null for bytes that do not decode.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audiodata.h"

namespace mojo {

std::shared_ptr<AudioData> DecodeWav(const uint8_t* bytes, size_t size, const std::string& path);
std::shared_ptr<AudioData> DecodeOgg(const uint8_t* bytes, size_t size, const std::string& path);

}  // namespace mojo
