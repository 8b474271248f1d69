// Sprite-stack sheets for the faux-3-D viewers' tests, written as a scratch picture and read
// back through platform/imageslice.h.
#pragma once
#include <memory>

#include "platform/imageslice.h"

namespace marrow_test {

// A sheet of `frames` frames side by side, each a column of `slices` 8 x 8 cells, every
// cell its own colour.
std::shared_ptr<mojo::ImageSlice> SliceSheet(int slices, int frames);

}  // namespace marrow_test
