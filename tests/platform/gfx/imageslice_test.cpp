// Sprite-stack sheets: geometry from the file name, presence of each slice, texture
// rectangles, the refusals, and the slice quad on the recorded canvas batch.
#include <gtest/gtest.h>

#include <filesystem>

#include "gfx_support.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/imageslice.h"
#include "platform/pixmap.h"
#include "support/printed.h"

using namespace mojo;

namespace {

// A 32 × 16 sheet of 8 × 8 cells, every cell opaque but the ones listed (x, y in cells).
std::string WriteSheet(const std::string& name, int w, int h,
                       std::initializer_list<std::pair<int, int>> clear) {
  // Pixels that the loop skips are left as the new pixmap has them, and the tests count on those
  // reading as transparent.
  Pixmap pm(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool empty = false;
      // Integer division turns a pixel into its cell: {3, 0} leaves out x 24 to 31, y 0 to 7. The
      // cell size here stays 8 whatever sizes the file name gives.
      for (auto c : clear) empty |= (x / 8 == c.first && y / 8 == c.second);
      if (!empty) pm.SetPixel(x, y, uint8_t(200), uint8_t(100), uint8_t(50), uint8_t(255));
    }
  std::string dir = ScratchDir() + "slices/";
  std::filesystem::create_directories(dir);
  std::string path = dir + name;
  // A fatal ASSERT_TRUE only compiles in a function returning void, so a failed save is recorded
  // here and the path is still returned.
  EXPECT_TRUE(pm.Save(path));
  return path;
}

// Takes the exact cell edges as fractions of the sheet and expects each side pulled inwards by
// 0.0001. The tolerance is a hundred times smaller than that inset, so a rectangle lacking it
// fails.
void ExpectRect(const Rectf& r, double l, double t, double rr, double b) {
  EXPECT_NEAR(r.minX, l + 0.0001, 1e-6);
  EXPECT_NEAR(r.minY, t + 0.0001, 1e-6);
  EXPECT_NEAR(r.maxX, rr - 0.0001, 1e-6);
  EXPECT_NEAR(r.maxY, b - 0.0001, 1e-6);
}

}  // namespace

TEST(ImageSlice, FrameLayoutFromName) {
  // Frame 1's top-right cell (sheet cell 3, 0) is transparent.
  std::string path = WriteSheet("ship_8x8x4f2.png", 32, 16, {{3, 0}});
  ImageSlice s(path);
  EXPECT_EQ(s.SheetPath, path);
  // The name gives 8 × 8 slices, 4 to a frame, in 2 frames. The 32-pixel sheet then has frames 32
  // / 2 = 16 wide, each holding 16 / 8 = 2 slices across and 2 rows.
  EXPECT_EQ(s.Frames, 2);
  EXPECT_EQ(s.FrameWidth, 16);
  EXPECT_EQ(s.SliceWidth, 8);
  EXPECT_EQ(s.SliceHeight, 8);
  EXPECT_EQ(s.SlicesAcross, 2);
  EXPECT_EQ(s.SliceRows, 2);
  EXPECT_EQ(s.LastSlice, 3);
  for (int f = 0; f < 2; ++f)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(s.Present[f][k], !(f == 1 && k == 1)) << f << "," << k;
  EXPECT_FALSE(s.Present[0][4]);
  ExpectRect(s.SliceRects[0][0], 0, 0, 0.25, 0.5);
  // Frame 1 starts at x 16 and slice 3 is its second column, second row: (16 + 8) / 32 = 0.75 and
  // 8 / 16 = 0.5.
  ExpectRect(s.SliceRects[1][3], 0.75, 0.5, 1, 1);
  ASSERT_NE(s.Image(), nullptr);
  EXPECT_EQ(s.Image()->Width(), 32);
}

TEST(ImageSlice, SequentialLayoutTakesCellsInReadingOrder) {
  // Cells (1, 0) and (2, 1) transparent: slice 1 of frame 0 and slice 2 of frame 1.
  std::string path = WriteSheet("ship_8x8x4.png", 32, 16, {{1, 0}, {2, 1}});
  ImageSlice s(path);
  EXPECT_EQ(s.Frames, 4);
  EXPECT_EQ(s.LastSlice, 3);
  // With four slices to a frame, cell (2, 1) is number 1 * 4 + 2 = 6, which is frame 1, slice 2.
  // The sheet's eight cells fill two frames, so the last two rows are absent although Frames is 4.
  const bool want[4][4] = {{1, 0, 1, 1}, {1, 1, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}};
  for (int f = 0; f < 4; ++f)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(s.Present[f][k], want[f][k]) << f << "," << k;
  // Each slice's rectangle is its own cell.
  ExpectRect(s.SliceRects[1][2], 0.5, 0.5, 0.75, 1);
}

TEST(ImageSlice, TwoDigitCountAndWildNumbers) {
  ImageSlice twelve(WriteSheet("tower_16x16x12.png", 192, 16, {}));
  EXPECT_EQ(twelve.Frames, 12);
  EXPECT_EQ(twelve.FrameWidth, 16);
  // Frame 11 begins at 11 * 16 = 176, the last 16 columns of the 192-pixel sheet.
  EXPECT_TRUE(twelve.Present[11][0]);
  EXPECT_FALSE(twelve.Present[11][1]);  // below the sheet

  // Zero sizes divide nothing; huge ones neither hang nor write past the arrays.
  ImageSlice zero(WriteSheet("z_0x0x0.png", 16, 16, {}));
  EXPECT_EQ(zero.SlicesAcross, 0);
  EXPECT_EQ(zero.SliceRows, 0);
  EXPECT_FALSE(zero.Present[0][0]);
  ImageSlice huge(WriteSheet("h_2147483647x99999x99999f99.png", 16, 16, {}));
  EXPECT_EQ(huge.Frames, 99);
  EXPECT_EQ(huge.LastSlice, 99998);
  EXPECT_TRUE(huge.Present[0][0]);
  EXPECT_FALSE(huge.Present[0][1]);
}

TEST(ImageSlice, RefusalsKeepWhatWasRead) {
  ImageSlice s(WriteSheet("ship_8x8x4f2.png", 32, 16, {}));
  // Makes sure there is something to keep; the loop below looks for this same slice after each
  // refusal.
  ASSERT_TRUE(s.Present[1][3]);
  std::string dir = ScratchDir() + "slices/";
  WriteSheet("plainname.png", 16, 16, {});
  WriteSheet("ship_big.png", 16, 16, {});
  WriteSheet("ship_8x8x4.PNG", 16, 16, {});
  struct Case {
    std::string path, message;
  };
  // One object goes through all the cases in turn. The .jpg was not written either, yet no message
  // is expected for it: only a path whose name is acceptable gets as far as a failed open.
  const Case cases[] = {
      {"", ""},
      {dir + "ship_8x8x4f2.jpg", ""},
      {dir + "plainname.png", ""},
      {dir + "ship_big.png", ""},
      {dir + "ship_8x8x4.PNG", ""},
      {dir + "missing_8x8x4.png", dir + "missing_8x8x4.png not opened\n"},
  };
  for (const Case& c : cases) {
    bool taken = true;
    const std::string said = marrow_test::Printed([&] { taken = s.ImagePath(c.path); });
    EXPECT_FALSE(taken) << c.path;
    EXPECT_EQ(said, c.message) << c.path;
    // A refusal empties the path but leaves the slices, frame count and image of the last good
    // sheet.
    EXPECT_EQ(s.SheetPath, "");
    EXPECT_TRUE(s.Present[1][3]);
    EXPECT_EQ(s.Frames, 2);
    ASSERT_NE(s.SheetImage, nullptr);
  }
}

TEST(ImageSlice, SliceQuadOnTheBatch) {
  ImageSlice s(WriteSheet("ship_8x8x4f2.png", 32, 16, {{3, 0}}));
  auto target = std::make_shared<Image>(64, 64, TextureFlags::Dynamic);
  Canvas canvas(target);
  canvas.DrawQuadImageSlice(1, 2, 11, 2, 11, 12, 1, 12, &s, 3, 1);
  const auto& v = canvas.Vertices();
  ASSERT_EQ(v.size(), 4u);
  const float xy[4][2] = {{1, 2}, {11, 2}, {11, 12}, {1, 12}};
  const Rectf& r = s.SliceRects[1][3];
  // Texture corners run in the same order as the positions: top-left, top-right, bottom-right,
  // bottom-left.
  const float st[4][2] = {{r.minX, r.minY}, {r.maxX, r.minY}, {r.maxX, r.maxY}, {r.minX, r.maxY}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(v[k].x, xy[k][0]);
    EXPECT_FLOAT_EQ(v[k].y, xy[k][1]);
    EXPECT_FLOAT_EQ(v[k].s, st[k][0]);
    EXPECT_FLOAT_EQ(v[k].t, st[k][1]);
  }
  ASSERT_EQ(canvas.DrawOps().size(), 1u);
  EXPECT_EQ(canvas.DrawOps()[0].material, s.Image()->Material());

  // Absent, out of range or null: nothing.
  canvas.DrawQuadImageSlice(0, 0, 1, 0, 1, 1, 0, 1, &s, 1, 1);
  canvas.DrawQuadImageSlice(0, 0, 1, 0, 1, 1, 0, 1, &s, 42, 0);
  canvas.DrawQuadImageSlice(0, 0, 1, 0, 1, 1, 0, 1, &s, 0, -1);
  canvas.DrawQuadImageSlice(0, 0, 1, 0, 1, 1, 0, 1, nullptr, 0, 0);
  // Never given a sheet, so it has no slice to draw, not even slice 0 of frame 0.
  ImageSlice empty;
  canvas.DrawQuadImageSlice(0, 0, 1, 0, 1, 1, 0, 1, &empty, 0, 0);
  EXPECT_EQ(v.size(), 4u);
}
