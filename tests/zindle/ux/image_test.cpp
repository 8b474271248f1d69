// The image viewers: placement and zoom on the recorded batch, the checkers, wheel, drag and
// picking (also with a stretched picture and without a pixmap), the icon-strip grid, and one
// read-back of a zoomed picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/image.h"
#include "platform/pixmap.h"
#include "support/batch.h"
#include "support/fonts.h"
#include "support/pixels.h"
#include "support/scratch.h"
#include "support/ui_stage.h"
#include "zindle/ux/image.h"
#include "zindle/ux/imageicons.h"

namespace {

using marrow_test::PackedColor;
using marrow_test::QuadRect;
using mojo::Color;
using mojo::EventType;

// A picture whose pixel (x, y) is (40x + 10, 40y + 10, 200, 255), saved as PNG.
std::shared_ptr<mojo::Pixmap> Gradient(int w, int h) {
  auto pm = std::make_shared<mojo::Pixmap>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pm->SetPixel(x, y, uint8_t((40 * x + 10) & 255), uint8_t((40 * y + 10) & 255), 200, 255);
  return pm;
}
std::string SavedGradient(int w, int h) {
  const std::string path = marrow_test::ScratchDir("zindle_ux_image") + "/g" + std::to_string(w) + "x" +
                           std::to_string(h) + ".png";
  Gradient(w, h)->Save(path);
  return path;
}

// The quads drawn with one picture's texture, as rectangles.
std::vector<QuadRect> QuadsOf(const mojo::Canvas& canvas, const mojo::Image* image) {
  std::vector<QuadRect> out;
  const auto& v = canvas.Vertices();
  for (const mojo::DrawOp& op : canvas.DrawOps()) {
    if (op.primSize != 4 || op.material != image->Material()) continue;
    for (int k = 0; k < op.count; ++k) {
      const mojo::Vertex2f* q = &v[size_t(op.firstVertex + 4 * k)];
      out.push_back({q[0].x, q[0].y, q[2].x - q[0].x, q[2].y - q[0].y, q[0].color});
    }
  }
  return out;
}
// Quads in one colour (fills and glyphs alike).
int CountColored(const mojo::Canvas& canvas, uint32_t color) {
  int n = 0;
  for (const auto& q : marrow_test::Quads(canvas)) n += q.color[0] == color;
  return n;
}

struct Viewers : marrow_test::UiStage, ::testing::Test {
  void Draw(zindle::UXControl& w) {
    canvas.DiscardBatch();
    canvas.Font(marrow_test::FixedFont(12));
    w.OnRender(canvas);
  }
};

TEST_F(Viewers, PlacementCaptionAndZoom) {
  // 300 x 220 control: the centre is (150, 110).
  auto fromPath = Put(std::make_shared<zindle::UXImage>(SavedGradient(256, 192)), 0, 0, 300, 220);
  ASSERT_TRUE(fromPath->image);
  EXPECT_EQ(fromPath->designText, "Image");
  EXPECT_EQ(fromPath->FGColor(), Color::White);
  EXPECT_EQ(fromPath->ImageWidth(), 256);
  Draw(*fromPath);
  for (const QuadRect& q : QuadsOf(canvas, fromPath->image.get()))
    EXPECT_EQ(q.w * q.h, 0) << "zoom 0 shows nothing of the picture";

  fromPath->Reset();
  Draw(*fromPath);
  auto pic = QuadsOf(canvas, fromPath->image.get());
  ASSERT_EQ(pic.size(), 1u);
  EXPECT_EQ(pic[0].x, 150 - 128);
  EXPECT_EQ(pic[0].y, 110 - 96);
  EXPECT_EQ(pic[0].w, 256);
  EXPECT_EQ(pic[0].h, 192);
  const std::string caption = "size: 256 x 192 pixels";
  EXPECT_EQ(CountColored(canvas, PackedColor(Color::UIBlue)), 2 * int(caption.size()));
  EXPECT_EQ(CountColored(canvas, PackedColor(Color::PicoBlack)), 2 * int(caption.size()));

  auto given = Put(std::make_shared<zindle::UXImage>(fromPath->image), 0, 0, 300, 220);
  EXPECT_TRUE(given->imagePath.empty());
  given->Reset();
  given->FGAlpha(2);
  EXPECT_EQ(given->fgAlpha, 1);
  Draw(*given);
  EXPECT_EQ(CountColored(canvas, PackedColor(Color::UIBlue)), 0) << "no caption for a given Image";

  // Zoom 1: each picture pixel a 10 x 10 block; the checkers stay 10-pixel squares.
  auto small = Put(std::make_shared<zindle::UXImage>(SavedGradient(4, 4)), 0, 0, 300, 220);
  small->Zoom(1);
  small->Checkered(true);
  small->PanX = 5;
  Draw(*small);
  pic = QuadsOf(canvas, small->image.get());
  ASSERT_EQ(pic.size(), 1u);
  EXPECT_EQ(pic[0].x, 150 - 20 + 5);
  EXPECT_EQ(pic[0].w, 40);
  EXPECT_EQ(pic[0].h, 40);
  for (const mojo::DrawOp& op : canvas.DrawOps()) {
    if (op.material != small->image->Material()) continue;
    EXPECT_FALSE(op.filter) << "nearest sampling";
  }
  EXPECT_TRUE(canvas.TextureFilteringEnabled()) << "and the canvas as it was";
  int squares = 0;
  for (const QuadRect& f : marrow_test::Fills(canvas))
    if (f.color == PackedColor(Color::LightGrey)) {
      EXPECT_EQ(f.w * f.h, 100);
      ++squares;
    }
  EXPECT_EQ(squares, 8) << "two per 20 x 20 block";
  EXPECT_EQ(zindle::UXImage().ImageWidth(), 0) << "no picture, no size";
}

TEST_F(Viewers, CheckersCutAtTheEdges) {
  zindle::UXImageIcons v;
  v.BGColor(Color::Red);
  v.Checkered(true);
  v.DrawBG(canvas, 1, 100, 50, 25, 15);
  auto fills = marrow_test::Fills(canvas);
  const float want[][4] = {{100, 50, 25, 15}, {100, 50, 10, 10}, {110, 60, 10, 5}, {120, 50, 5, 10}};
  ASSERT_EQ(fills.size(), std::size(want));
  for (size_t i = 0; i < fills.size(); ++i) {
    EXPECT_EQ(fills[i].x, want[i][0]) << i;
    EXPECT_EQ(fills[i].y, want[i][1]) << i;
    EXPECT_EQ(fills[i].w, want[i][2]) << i;
    EXPECT_EQ(fills[i].h, want[i][3]) << i;
  }
  EXPECT_EQ(fills[0].color, PackedColor(Color::Red));
}

TEST_F(Viewers, WheelAndDrag) {
  auto img = Put(std::make_shared<zindle::UXImage>(), 10, 10, 200, 200);
  auto icons = Put(std::make_shared<zindle::UXImageIcons>(), 220, 10, 170, 200);  // beside it
  std::string log;
  img->ZoomChanged = [&] { log += 'z'; };
  img->Clicked = [&] { log += 'c'; };
  img->Reset();
  for (int i = 0; i < 3; ++i) Mouse(*img, EventType::MouseWheel, 50, 50, 0, {0, -1});
  EXPECT_NEAR(img->zoom, 0.13f, 1e-6);
  EXPECT_EQ(log, "zczczc");
  img->Zoom(1);
  Mouse(*img, EventType::MouseWheel, 50, 50, 0, {0, -1});
  EXPECT_EQ(img->zoom, 1);
  EXPECT_EQ(log.size(), 8u) << "fires at the bound too";
  img->Zoom(0.005f);
  Mouse(*img, EventType::MouseWheel, 50, 50, 0, {0, 1});
  EXPECT_EQ(img->zoom, 0);
  Mouse(*icons, EventType::MouseWheel, 250, 50, 0, {0, 6});
  EXPECT_FLOAT_EQ(icons->zoom, 0.05f);
  EXPECT_EQ(icons->ImageZoom(), 50);
  icons->Zoom(0);
  EXPECT_FLOAT_EQ(icons->zoom, 0.05f);

  // Two drags of 30 add up; each move while held fires Clicked.
  log.clear();
  for (int k = 0; k < 2; ++k) {
    Press(*img, 100, 100);
    Move(*img, 115, 104);
    Move(*img, 130, 108);
    Release(*img, 130, 108);
    Move(*img, 150, 150);  // not held any more
  }
  EXPECT_EQ(img->PanX, 60);
  EXPECT_EQ(img->PanY, 16);
  EXPECT_EQ(log, "cccc");
  EXPECT_FALSE(img->MouseHeld);

  img->isActive = false;
  Mouse(*img, EventType::MouseWheel, 50, 50, 0, {0, 1});
  EXPECT_EQ(img->zoom, 0) << "an inactive viewer ignores the mouse";
}

TEST_F(Viewers, PickingThroughWhatIsDrawn) {
  auto pm = Gradient(4, 4);
  // Control (0, 0, 200, 100), zoom 1: the picture spans (80, 30) .. (120, 70).
  auto v = Put(std::make_shared<zindle::UXImage>(SavedGradient(4, 4)), 0, 0, 200, 100);
  v->Zoom(1);
  v->PickColors(true);
  Color atPick;
  v->ColorPicked = [&] { atPick = v->PickedColor(); };
  Move(*v, 80 + 25, 30 + 15);  // pixel (2, 1)
  Draw(*v);
  EXPECT_EQ(v->HoverColor, pm->GetPixel(2, 1));
  EXPECT_EQ(CountColored(canvas, PackedColor(v->HoverColor)), 4 * 2) << "the label in the colour";
  Press(*v, 80 + 25, 30 + 15);
  EXPECT_EQ(atPick, pm->GetPixel(2, 1)) << "taken before ColorPicked fires";
  Release(*v, 80 + 25, 30 + 15);

  // Stretched over the inner rectangle (2, 2, 196, 96): the pixel under the pointer is the
  // one drawn there, not the one of the zoomed placement.
  v->Fit(true);
  Move(*v, 2 + 196 - 1, 2 + 96 - 1);
  Draw(*v);
  EXPECT_EQ(v->HoverColor, pm->GetPixel(3, 3));
  Move(*v, 2 + 48, 2 + 23);
  Draw(*v);
  EXPECT_EQ(v->HoverColor, pm->GetPixel(0, 0));

  // A viewer given an Image has no pixmap: the colour stays.
  page->RemoveControl(v);  // not under the pointer any more
  auto given = Put(std::make_shared<zindle::UXImage>(v->image), 0, 0, 200, 100);
  given->Zoom(1);
  given->PickColors(true);
  given->HoverColor = Color::Red;
  Move(*given, 100, 50);
  Draw(*given);
  EXPECT_EQ(given->HoverColor, Color::Red);
}

// A press beside the picture, however close, picks nothing; one on its edge pixels picks
// them. Zoom 1: the 4 x 4 picture spans (80, 30) .. (120, 70), a pixel 10 screen pixels.
TEST_F(Viewers, PressesBesideThePicturePickNothing) {
  auto pm = Gradient(4, 4);
  auto v = Put(std::make_shared<zindle::UXImage>(SavedGradient(4, 4)), 0, 0, 200, 100);
  v->Zoom(1);
  v->PickColors(true);
  int picked = 0;
  v->ColorPicked = [&] { ++picked; };
  const struct {
    int x, y;
    int px, py;  // -1: beside the picture
  } presses[] = {{80, 30, 0, 0},    {119, 69, 3, 3},   {79, 45, -1, -1}, {75, 45, -1, -1}, {120, 45, -1, -1},
                 {100, 29, -1, -1}, {100, 70, -1, -1}, {89, 39, 0, 0},   {10, 10, -1, -1}};
  for (const auto& c : presses) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    v->PickedColor(Color::Red);
    const int before = picked;
    Move(*v, c.x, c.y);
    Press(*v, c.x, c.y);
    Release(*v, c.x, c.y);
    if (c.px < 0) {
      EXPECT_EQ(picked, before);
      EXPECT_EQ(v->PickedColor(), Color::Red);
    } else {
      EXPECT_EQ(picked, before + 1);
      EXPECT_EQ(v->PickedColor(), pm->GetPixel(c.px, c.py));
    }
  }
}

TEST_F(Viewers, IconStripGrid) {
  struct Case {
    int w, h, count, cols;
  };
  // 10 icons: cols Int(sqrt(10) x 1.7) = 5; 7 icons: cols 4 but centred as one row;
  // a strip narrower than tall has no icon and shows only its caption.
  for (const Case c : {Case{160, 16, 10, 5}, Case{112, 16, 7, 4}, Case{10, 20, 0, 0}}) {
    auto v = Put(std::make_shared<zindle::UXImageIcons>(SavedGradient(c.w, c.h)), 0, 0, 400, 300);
    ASSERT_TRUE(v->image);
    EXPECT_EQ(v->IconCount(), c.count);
    v->PickColors(true);
    v->Hover = true;
    Draw(*v);
    auto icons = QuadsOf(canvas, v->image.get());
    ASSERT_EQ(int(icons.size()), c.count) << c.w;
    const std::string caption = zindle::ImageSizeText(c.w, c.h) + "    " + std::to_string(c.count) + " Icons";
    EXPECT_EQ(CountColored(canvas, PackedColor(Color::UIBlue)), 2 * int(caption.size())) << caption;
    if (!c.count) continue;
    // Icon S = 16, column step 26, row step 56; the grid origin per the centring rule.
    const float gx = 200 + 10 - (c.cols * 26) / 2, gy = 150 + 10 - ((c.count / c.cols) * 56) / 2;
    EXPECT_EQ(icons[0].x, gx);
    EXPECT_EQ(icons[0].y, gy);
    EXPECT_EQ(icons[0].w, 16);
    EXPECT_EQ(icons[size_t(c.cols)].x, gx);
    EXPECT_EQ(icons[size_t(c.cols)].y, gy + 56) << "second row";
    EXPECT_EQ(icons[size_t(c.cols - 1)].x, gx + 26 * (c.cols - 1));
  }

  // Picking over icon 6 (second row, column 1) at picture pixel (6 x 16 + 3, 5).
  auto v = Put(std::make_shared<zindle::UXImageIcons>(SavedGradient(160, 16)), 0, 0, 400, 300);
  v->PickColors(true);
  Move(*v, 200 + 10 - 65 + 26 + 3, 150 + 10 - 56 + 56 + 5);
  Draw(*v);
  EXPECT_EQ(v->HoverColor, Gradient(160, 16)->GetPixel(6 * 16 + 3, 5));
}

TEST(ViewerPixels, ZoomOneDrawsTenPixelBlocks) {
  ASSERT_TRUE(marrow_test::HasGL());
  marrow_test::UiStage s(200, 100);
  auto v = std::make_shared<zindle::UXImage>(SavedGradient(4, 4));
  v->Zoom(1);
  s.Put(v, 0, 0, 200, 100);
  auto target = std::make_shared<mojo::Image>(200, 100, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas(target);
  canvas.Viewport(mojo::Recti(0, 0, 200, 100));
  canvas.Clear(Color::Black);
  s.view.OnRender(canvas);
  auto got = canvas.CopyPixmap(0, 0, 200, 100);
  ASSERT_TRUE(got);
  auto want = Gradient(4, 4);
  // The picture spans (80, 30) .. (120, 70); every screen pixel of a block is its pixel.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const uint32_t px = marrow_test::RGBA(*want, x / 10, y / 10);
      ASSERT_EQ(marrow_test::RGBA(*got, 80 + x, 30 + y), px) << x << "," << y;
    }
  EXPECT_EQ(marrow_test::RGBA(*got, 79, 50), 0x000000FFu);
}

}  // namespace

namespace {
// The viewer with its pixel lookup open to the test.
struct OpenIcons : zindle::UXImageIcons {
  using zindle::UXImageIcons::PixelUnder;
};
}  // namespace

// Strips of every width 1..128, 16 high, read back: each icon shows its own 16 x 16 pixels
// of the strip, unstretched, each once (zoom 0.1) or as 2 x 2 blocks (zoom 0.2); the
// columns past the last whole icon show nowhere; and the pixel a pick reads under any
// screen pixel is the one shown there.
TEST(ViewerPixels, IconStripsOfEveryWidthShowAndPickTheStripsPixels) {
  ASSERT_TRUE(marrow_test::HasGL());
  marrow_test::UiStage s(240, 200);
  auto v = std::make_shared<OpenIcons>();
  s.Put(v, 0, 0, 240, 200);
  v->PickColors(true);
  // Strip pixel (x, y) is (2x, 16y + 8, 90): a colour nothing else here draws, but for a
  // smoothed pixel of the caption now and then, in the rows above the grid.
  constexpr int CAPTION_ROWS = 24;
  auto stripColour = [](uint32_t c) {
    const uint32_t r = c >> 24, g = (c >> 16) & 255, b = (c >> 8) & 255;
    return b == 90 && r % 2 == 0 && g % 16 == 8;
  };
  for (float zoom : {0.1f, 0.2f}) {
    for (int w = 1; w <= 128; ++w) {
      if (zoom > 0.1f && w != 17 && w != 40 && w != 100 && w != 128) continue;
      SCOPED_TRACE(testing::Message() << w << " x 16 at zoom " << zoom);
      mojo::Pixmap strip(w, 16);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < w; ++x) strip.SetPixel(x, y, uint8_t(2 * x), uint8_t(16 * y + 8), 90, 255);
      v->image = std::make_shared<mojo::Image>(strip, mojo::TextureFlags::None);
      v->ImagePixels = std::make_shared<mojo::Pixmap>(strip);
      v->Zoom(zoom);
      auto pm = marrow_test::RenderOffscreen(240, 200, [&](mojo::Canvas& c) { v->OnRender(c); });
      ASSERT_TRUE(pm);
      const int whole = (w / 16) * 16;
      std::vector<int> shown(size_t(whole * 16), 0);
      int wrong = 0;
      // What is shown, from the colours alone; then, over the icons and a margin, what a
      // pick reads at each pixel against what is there.
      int x0 = 240, y0 = 200, x1 = -1, y1 = -1;
      for (int y = CAPTION_ROWS; y < 200; ++y)
        for (int x = 0; x < 240; ++x) {
          const uint32_t got = marrow_test::RGBA(*pm, x, y);
          if (!stripColour(got)) continue;
          const int sx = int(got >> 24) / 2, sy = (int((got >> 16) & 255) - 8) / 16;
          if (sx >= whole || sy >= 16) {
            ++wrong;
            continue;
          }
          ++shown[size_t(sy * whole + sx)];
          x0 = std::min(x0, x - 2), y0 = std::min(y0, y - 2), x1 = std::max(x1, x + 2),
          y1 = std::max(y1, y + 2);
        }
      for (int y = std::max(y0, 0); y <= std::min(y1, 199); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, 239); ++x) {
          const uint32_t got = marrow_test::RGBA(*pm, x, y);
          int px = -1, py = -1;
          if (!v->PixelUnder(float(x), float(y), px, py)) wrong += stripColour(got);
          else
            wrong += px < 0 || px >= whole || py < 0 || py >= 16 || got != marrow_test::RGBA(strip, px, py);
        }
      EXPECT_EQ(wrong, 0);
      const int each = zoom > 0.1f ? 4 : 1;
      EXPECT_EQ(std::count(shown.begin(), shown.end(), each), int(shown.size()));
    }
  }
}
