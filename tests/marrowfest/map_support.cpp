#include "map_support.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/stream.h"
#include "support/bytes.h"

namespace marrow_test {

// A 1 x 1 record per layer; the reader gives every layer the full 128 x 128 cells.
std::shared_ptr<zindle::FontMap> EmptyMap() {
  std::string bytes = LE32(-9999) + LE32(8);
  for (int l = 0; l < 8; ++l) bytes += LE32(0) + LE32(0) + std::string(4, '\0');
  auto map = std::make_shared<zindle::FontMap>(nullptr, nullptr);
  mojo::MemoryStream s(bytes);
  EXPECT_TRUE(map->Read(s, "fixture"));
  return map;
}

}  // namespace marrow_test
