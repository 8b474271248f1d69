// The images page of the widget gallery rendered for real, with the pointer picking a
// colour from the viewer: pixel checks of the zoomed picture, the checkers, an icon, the
// faders, and the range label following a key press.
#include <gtest/gtest.h>

#include <sstream>

#include "gallery.h"
#include "platform/events.h"
#include "support/pixels.h"
#include "zindle/ux/horizontal.h"
#include "zindle/ux/image.h"
#include "zindle/ux/imageicons.h"
#include "zindle/ux/label.h"

namespace {

using marrow_test::Near;
using marrow_test::RGBA;
using mojo::Color;

std::string Hex(uint32_t v) {
  std::ostringstream s;
  s << std::hex << v;
  return s.str();
}

uint32_t Opaque(const Color& c) {
  auto b = [](float v) { return uint32_t(v * 255.0f + 0.5f); };
  return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | 255;
}

TEST(GalleryImages, RendersAndPicks) {
  ASSERT_TRUE(marrow_test::HasGL());
  marrow_test::GalleryStage s(GalleryImagesPage(), 640, 480);
  zindle::UXPageView& page = *s.gallery;
  auto viewer = marrow_test::PageControl<zindle::UXImage>(page);
  auto icons = marrow_test::PageControl<zindle::UXImageIcons>(page);
  auto fader = marrow_test::PageControl<zindle::UXHorizontal>(page);
  ASSERT_TRUE(viewer && icons && fader);
  ASSERT_TRUE(viewer->ImagePixels);

  // The picture 6 times its size, centred: picture pixel (px, py) covers 6 x 6 screen pixels
  // from (x0 + 6 px, y0 + 6 py). (15, 10) is bone, (26, 21) the pink of the band.
  const int x0 = viewer->ControlX() + viewer->HalfWidth - 16 * 6,
            y0 = viewer->ControlY() + viewer->HalfHeight - 12 * 6;
  s.ui.Move(x0 + 26 * 6 + 3, y0 + 21 * 6 + 3);
  auto shot = s.Shot("images");
  ASSERT_TRUE(shot);
  const uint32_t bone = Opaque(viewer->ImagePixels->GetPixel(15, 10));
  EXPECT_TRUE(Near(RGBA(*shot, x0 + 15 * 6 + 1, y0 + 10 * 6 + 1), bone, 3))
      << Hex(RGBA(*shot, x0 + 91, y0 + 61));
  const Color pink = viewer->ImagePixels->GetPixel(26, 21);
  EXPECT_TRUE(Near(Opaque(pink), Opaque(Color::PicoPink), 1));
  EXPECT_EQ(viewer->HoverColor, pink);
  s.ui.Press(x0 + 26 * 6 + 3, y0 + 21 * 6 + 3);
  s.ui.Release(x0 + 26 * 6 + 3, y0 + 21 * 6 + 3);
  EXPECT_EQ(viewer->PickedColor(), pink);

  // Clear picture pixels show the checkers: (14, 14) from the corner lies in a light square,
  // (15, 7) between two.
  EXPECT_TRUE(Near(RGBA(*shot, x0 + 14, y0 + 14), Opaque(Color::LightGrey), 3))
      << Hex(RGBA(*shot, x0 + 14, y0 + 14));
  EXPECT_TRUE(Near(RGBA(*shot, x0 + 15, y0 + 7), Opaque(Color(0.16f, 0.18f, 0.26f)), 3))
      << "between the squares the viewer's colour " << Hex(RGBA(*shot, x0 + 15, y0 + 7));

  // Icon 0 (a red disc), 32 px: its centre is red.
  const int S = 32, cols = 4;  // Int(sqrt(8) x 1.7)
  const int gx = icons->ControlX() + icons->HalfWidth + 10 - cols * (S + 10) / 2;
  const int gy = icons->ControlY() + icons->HalfHeight + 10 - 2 * (S + 40) / 2;
  EXPECT_TRUE(Near(RGBA(*shot, gx + 16, gy + 16), Opaque(Color::PicoRed), 3))
      << Hex(RGBA(*shot, gx + 16, gy + 16));

  // The range label follows the keys.
  std::shared_ptr<zindle::UXLabel> range;
  for (int i = 0; i < page.Controls.Length(); ++i)
    if (auto l = std::dynamic_pointer_cast<zindle::UXLabel>(page.Controls[i]);
        l && l->text.rfind("RANGE", 0) == 0)
      range = l;
  ASSERT_TRUE(range);
  EXPECT_EQ(range->text, "RANGE 0..255: 180");
  s.gallery->MakeKeyView();
  s.ui.Move(fader->ControlX() + 30, fader->ControlY() + 10);
  s.ui.Tap(mojo::Key::Right, mojo::Modifier::LeftShift);
  EXPECT_EQ(range->text, "RANGE 0..255: " + std::to_string(fader->Range()));
  EXPECT_GT(fader->Range(), 180);
}

}  // namespace
