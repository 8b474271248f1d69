#include "platform/types.h"

#include <algorithm>

namespace mojo {

uint32_t Color::ToARGB() const {
  auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

}  // namespace mojo
