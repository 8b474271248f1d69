// The buttons page of the widget gallery rendered for real: plain, hovered, pressed and
// disabled, each saved as a PNG, with pixel checks of the checked tint, an icon and a glyph.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "gallery.h"
#include "support/pixels.h"
#include "zindle/ux/bitmapfontbutton.h"
#include "zindle/ux/button.h"
#include "zindle/ux/checkbutton.h"
#include "zindle/ux/imageiconbutton.h"

namespace {

using marrow_test::Near;
using marrow_test::RGBA;
using mojo::Color;

// `over` at alpha a on an opaque `under`, as 0xRRGGBBFF.
uint32_t Over(const Color& under, const Color& over, float a) {
  auto channel = [&](float u, float o) { return uint32_t(std::lround((u * (1 - a) + o * a) * 255.0f)); };
  return channel(under.r, over.r) << 24 | channel(under.g, over.g) << 16 | channel(under.b, over.b) << 8 |
         255;
}

std::string Hex(uint32_t v) {
  std::ostringstream s;
  s << std::hex << v;
  return s.str();
}

// The nth control of type T on the page.
void ForEach(zindle::UXPageView& page, const std::function<void(zindle::UXControl&)>& f) {
  for (int i = 0; i < page.Controls.Length(); ++i) f(*page.Controls[i]);
}

TEST(GalleryButtons, RendersInFourStates) {
  ASSERT_TRUE(marrow_test::HasGL());
  marrow_test::GalleryStage s(GalleryButtonsPage(), 640, 360);
  zindle::UXPageView& page = *s.gallery;
  auto push = marrow_test::PageControl<zindle::UXButton>(page, 0, true);
  auto check = marrow_test::PageControl<zindle::UXCheckButton>(page, 0, true);
  auto icon = marrow_test::PageControl<zindle::UXImageIconButton>(page, 0, true);
  auto letter = marrow_test::PageControl<zindle::UXBitmapFontButton>(page, 0, true);
  ASSERT_TRUE(push && check && icon && letter);
  const Color pageColor = page.PageColor();
  const Color face = Color::DarkGrey;
  // A point of the inner rectangle 6 px in from its top-left corner: clear of the
  // checked bars and of the centred caption.
  auto inner = [](const zindle::UXControl& c) {
    return std::pair{c.ControlX() + c.bx + 6, c.ControlY() + c.by + 6};
  };

  auto plain = s.Shot("buttons_plain");
  ASSERT_TRUE(plain);
  auto [cx, cy] = inner(*check);
  EXPECT_TRUE(Near(RGBA(*plain, cx, cy), Over(face, Color::UIBlue, 0.2f), 3))
      << "checked tint " << Hex(RGBA(*plain, cx, cy));
  EXPECT_TRUE(Near(RGBA(*plain, cx - 5, cy), Over(face, Color::UIBlue, 1), 3)) << "the 3-px checked frame";
  // The play icon at its own size, top left at (FX, FY + 2): its pixel (6, 7) is green.
  const int ix = icon->ControlX() + icon->FrameX + 6, iy = icon->ControlY() + icon->FrameY + 2 + 7;
  EXPECT_TRUE(Near(RGBA(*plain, ix, iy), Over(face, Color::PicoGreen, 1), 3))
      << "icon " << Hex(RGBA(*plain, ix, iy));
  // Glyph 65 is an "A", IH - 5 square at (FX + d, FY + 2): cell (4, 3) of its crossbar is
  // white, cell (3, 1) between its legs shows the button's background colour.
  const float size = float(letter->InnerHeight - 5);
  const float gx =
      float(letter->ControlX() + letter->FrameX) + float(letter->InnerWidth - letter->InnerHeight + 5) * 0.5f;
  const float gy = float(letter->ControlY() + letter->FrameY + 2);
  auto glyphPixel = [&](float cellX, float cellY) {
    return RGBA(*plain, int(gx + (cellX + 0.5f) / 8 * size), int(gy + (cellY + 0.5f) / 8 * size));
  };
  EXPECT_TRUE(Near(glyphPixel(4, 3), 0xFFFFFFFF, 3)) << Hex(glyphPixel(4, 3));
  EXPECT_TRUE(Near(glyphPixel(3, 1), Over(pageColor, letter->BGColor(), 1), 3)) << Hex(glyphPixel(3, 1));

  ForEach(page, [](zindle::UXControl& c) { c.Hover = true; });
  auto hovered = s.Shot("buttons_hovered");
  auto [px, py] = inner(*push);
  EXPECT_TRUE(Near(RGBA(*hovered, px, py), Over(face, Color::UIBlue, 0.5f), 3)) << "half-strength highlight";

  ForEach(page, [](zindle::UXControl& c) { c.MouseHeld = true; });
  auto pressed = s.Shot("buttons_pressed");
  EXPECT_TRUE(Near(RGBA(*pressed, px, py), Over(face, Color::UIBlue, 1), 3)) << "full highlight";

  ForEach(page, [](zindle::UXControl& c) {
    c.Hover = c.MouseHeld = false;
    c.Enabled(false);
  });
  auto disabled = s.Shot("buttons_disabled");
  EXPECT_TRUE(Near(RGBA(*disabled, cx, cy), Over(pageColor, face, 0.3f), 3))
      << "a disabled check shows no tint " << Hex(RGBA(*disabled, cx, cy));
}

}  // namespace
