// A fixed-width test font with round metrics, so that text placement can be checked by
// hand: every character but the space advances 8 pixels, the space 4, no kerning.
#pragma once
#include <memory>

#include "platform/font.h"

namespace marrow_test {

// Line height `height` (the views' examples use 12 and 16). Each printable character is
// a solid block 6 pixels wide and height - 4 high, 2 pixels below the top of the line.
std::shared_ptr<mojo::Font> FixedFont(int height = 12);

}  // namespace marrow_test
