// Sample-file decoding for AudioData::Load. Placeholder until the .wav/.ogg decoder lands.
#include "platform/audiodata.h"
#include "platform/strings.h"

namespace mojo {

std::shared_ptr<AudioData> AudioData::Load(const std::string& path) {
  Print("AudioData.Load: no decoder for " + path);
  return nullptr;
}

}  // namespace mojo
