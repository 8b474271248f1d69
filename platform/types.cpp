/*
 * Packs four float channels into one integer, alpha in the top byte.
 */
#include "platform/types.h"

#include <algorithm>

namespace mojo {

uint32_t Color::ToARGB() const {
  auto byte = [](float v) { return uint32_t(ChannelByte(v)); };
  return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

}  // namespace mojo
