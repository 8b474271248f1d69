// Reading back pixels: one pixel as 0xRRGGBBAA, and a channel-wise closeness test.
#pragma once
#include <cstdint>

#include "platform/pixmap.h"

namespace marrow_test {

// 0 outside the pixmap.
uint32_t RGBA(const mojo::Pixmap& pm, int x, int y);
bool Near(uint32_t a, uint32_t b, int tolerance = 2);

}  // namespace marrow_test
