// The gallery's buttons page: one of each button kind on a 4 x 6 grid of a 640 x 360
// page. The picture, the icon strip and the glyph sheet are painted here as pixel art,
// saved as PNG files in the scratch folder and loaded back the way a program loads them.
#include <cmath>
#include <initializer_list>
#include <string>

#include "gallery.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "support/scratch.h"
#include "zindle/arcadefont.h"
#include "zindle/defines.h"
#include "zindle/ux/bitmapfontbutton.h"
#include "zindle/ux/bitmapfontcheckbutton.h"
#include "zindle/ux/button.h"
#include "zindle/ux/checkbutton.h"
#include "zindle/ux/colorbutton.h"
#include "zindle/ux/imagebutton.h"
#include "zindle/ux/imagecheckbutton.h"
#include "zindle/ux/imageiconbutton.h"
#include "zindle/ux/imageiconcheckbutton.h"
#include "zindle/ux/imageiconduobutton.h"
#include "zindle/ux/label.h"
#include "zindle/ux/togglebutton.h"

namespace {

using mojo::Color;

const Color BONE{0.93f, 0.90f, 0.80f, 1.0f};

// A 16 x 16 skull: '#' bone, '.' clear.
const std::initializer_list<const char*> SKULL = {
    "................", "....########....", "..############..", ".##############.",
    ".##############.", ".###..####..###.", ".##....##....##.", ".##....##....##.",
    ".###..####..###.", "..#####..#####..", "...####..####...", "....########....",
    "....#.#..#.#....", "....########....", ".....######.....", "................",
};

// Rows of '#' painted in `ink` with their top-left corner at (x0, y0); other characters
// leave the pixel as it is.
void Paint(mojo::Pixmap& pm, int x0, int y0, std::initializer_list<const char*> rows, const Color& ink) {
  int y = y0;
  for (const char* row : rows) {
    for (int x = 0; row[x]; ++x)
      if (row[x] == '#') pm.SetPixel(x0 + x, y, ink);
    ++y;
  }
}

std::shared_ptr<mojo::Image> SaveAndLoad(const mojo::Pixmap& pm, const std::string& name) {
  const std::string path = marrow_test::ScratchDir("gallery") + "/" + name;
  if (!pm.Save(path)) return nullptr;
  return mojo::Image::Load(path, nullptr, mojo::TextureFlags::None);
}

// Four 16 x 16 icons: play, stop, heart and a note.
mojo::Pixmap IconStrip() {
  mojo::Pixmap pm(64, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // play: a green triangle pointing right
      if (x >= 4 && x <= 13 && std::abs(y - 7.5f) <= float(13 - x) * 0.75f + 0.5f)
        pm.SetPixel(x, y, Color::PicoGreen);
      // stop: a red square
      if (x >= 3 && x <= 12 && y >= 3 && y <= 12) pm.SetPixel(16 + x, y, Color::PicoRed);
      // heart: (u² + v² − 1)³ ≤ u² v³
      const float u = (float(x) - 7.5f) / 6.5f, v = (7.0f - float(y)) / 6.5f;
      const float q = u * u + v * v - 1.0f;
      if (q * q * q <= u * u * v * v * v) pm.SetPixel(32 + x, y, Color::PicoPink);
      // note: a round head and a stem with a flag
      const float hx = float(x) - 6.0f, hy = float(y) - 11.5f;
      if (hx * hx + hy * hy <= 7.0f || (x >= 8 && x <= 9 && y >= 2 && y <= 11) ||
          (x >= 10 && x <= 12 && y >= 2 && y <= 3 + (x - 10)))
        pm.SetPixel(48 + x, y, Color::PicoYellow);
    }
  return pm;
}

// A 128 x 128 glyph sheet of 8-px cells: "A" as glyph 65, a heart as glyph 3, and three
// 2 x 2 blocks of a skull: normal at glyph 0, with lit eyes at 4, dropped a pixel at 6.
mojo::Pixmap GlyphSheet() {
  mojo::Pixmap pm(128, 128);
  const Color ink = Color::White;
  Paint(pm, 8, 32,
        {"..####..", ".##..##.", ".##..##.", ".######.", ".##..##.", ".##..##.", ".##..##.", "........"},
        ink);
  Paint(pm, 24, 0,
        {".##.##..", "#######.", "#######.", "#######.", ".#####..", "..###...", "...#....", "........"},
        ink);
  Paint(pm, 0, 0, SKULL, ink);
  Paint(pm, 32, 0, SKULL, ink);
  Paint(pm, 32, 0, {"", "", "", "", "", "", ".....##....##", ".....##....##"}, ink);
  Paint(pm, 48, 1, SKULL, ink);
  return pm;
}

template <typename T>
std::shared_ptr<T> Put(zindle::UXPageView& page, std::shared_ptr<T> control, float col, float row, float w,
                       float h) {
  // A small gap all round, so neighbouring faces do not touch.
  control->SetGridLayout(col + 0.04f, row + 0.08f, w - 0.08f, h - 0.16f);
  page.AddControl(control);
  return control;
}

}  // namespace

std::shared_ptr<zindle::UXPageView> GalleryButtonsPage() {
  auto page = std::make_shared<zindle::UXPageView>("Buttons");
  page->PageColor(Color(0.10f, 0.11f, 0.16f));
  page->SetGrid(4, 6);

  mojo::Pixmap picture(16, 16);
  Paint(picture, 0, 0, SKULL, BONE);
  const std::string picturePath = marrow_test::ScratchDir("gallery") + "/buttons_picture.png";
  picture.Save(picturePath);
  auto pictureImage = mojo::Image::Load(picturePath, nullptr, mojo::TextureFlags::None);
  auto icons = SaveAndLoad(IconStrip(), "buttons_icons.png");
  auto glyphs = std::make_shared<zindle::ArcadeFont>(SaveAndLoad(GlyphSheet(), "buttons_glyphs.png"));

  auto title =
      Put(*page, std::make_shared<zindle::UXLabel>("BUTTON KINDS", zindle::ALIGN_CENTERLEFT), 0, 0, 4, 1);
  title->TextColor(BONE);

  // Push, check and toggle.
  Put(*page, std::make_shared<zindle::UXButton>("PUSH"), 0, 1, 1, 1);
  Put(*page, std::make_shared<zindle::UXCheckButton>("CHECK"), 1, 1, 1, 1)->Selected(true);
  Put(*page, std::make_shared<zindle::UXToggleButton>("MUSIC"), 2, 1, 2, 1)->Selected(true);

  // Colour swatch and pictures (the image button loads its picture by path).
  auto swatch = Put(*page, std::make_shared<zindle::UXColorButton>("RED"), 0, 2, 1, 1);
  swatch->ButtonColor(Color::PicoRed);
  auto pictured = Put(*page, std::make_shared<zindle::UXImageButton>("PICTURE"), 1, 2, 2, 1);
  pictured->ImagePath(picturePath);
  auto pictureCheck = Put(*page, std::make_shared<zindle::UXImageCheckButton>(pictureImage), 3, 2, 1, 1);
  pictureCheck->ImageAlign(zindle::ALIGN_CENTERED);
  pictureCheck->Selected(true);

  // Icons from the strip.
  Put(*page, std::make_shared<zindle::UXImageIconButton>("PLAY", 0, icons), 0, 3, 1, 1);
  auto iconCheck = Put(*page, std::make_shared<zindle::UXImageIconCheckButton>("", 2, icons), 1, 3, 1, 1);
  iconCheck->Fit(true);
  iconCheck->Selected(true);
  Put(*page, std::make_shared<zindle::UXImageIconDuoButton>("", "", 1, 3, icons), 2, 3, 2, 1);

  // Glyphs from the sheet, two rows high: a single glyph, a 2 x 2 block with hover and
  // press glyphs, a check.
  auto letter = Put(*page, std::make_shared<zindle::UXBitmapFontButton>(glyphs, 65, 1, 1), 0.5f, 4, 1, 2);
  letter->BGColor(Color(0.16f, 0.18f, 0.26f));
  auto block = Put(*page, std::make_shared<zindle::UXBitmapFontButton>(glyphs, 0, 2, 2), 1.625f, 4, 0.75f, 2);
  block->OverNumber(4);
  block->DownNumber(6);
  block->FGColor(BONE);
  auto heart = Put(*page, std::make_shared<zindle::UXBitmapFontCheckButton>("", 3, glyphs), 2.5f, 4, 1, 2);
  heart->ButtonColor(Color::PicoPink);
  heart->Selected(true);
  return page;
}
