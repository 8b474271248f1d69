/*
 * Paints a sheet of 8 x 8 cells, saves it as a scratch PNG and loads it again, checking the frame
 * and slice counts that come back.
 */
#include "support/slice_sheet.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pixmap.h"
#include "support/app.h"
#include "support/scratch.h"

namespace marrow_test {

std::shared_ptr<mojo::ImageSlice> SliceSheet(int slices, int frames) {
  TestApp();
  mojo::Pixmap pm(8 * frames, 8 * slices);
  // Pixel (9, 17) lies in frame 1, slice 2, and gets red 40, green 40.
  for (int y = 0; y < pm.Height(); ++y)
    for (int x = 0; x < pm.Width(); ++x)
      pm.SetPixel(x, y, uint8_t(40 * (x / 8)), uint8_t(20 * (y / 8)), 90, 255);
  const std::string path =
      ScratchDir("faux3d") + "/stack_8x8x" + std::to_string(slices) + "f" + std::to_string(frames) + ".png";
  EXPECT_TRUE(pm.Save(path));
  auto s = std::make_shared<mojo::ImageSlice>(path);
  EXPECT_EQ(s->Frames, frames);
  EXPECT_EQ(s->LastSlice, slices - 1);
  return s;
}

}  // namespace marrow_test
