// The gallery's images page: a picture viewer with checkers and picking, an icon-strip
// viewer, the four display-only picture widgets, three vertical faders and a horizontal
// one whose range value shows in a label. Every picture is drawn here by formula, saved
// as PNG in the scratch folder and loaded back by path, as a program loads its pictures.
#include <cmath>
#include <memory>
#include <string>

#include "gallery.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/strings.h"
#include "support/scratch.h"
#include "zindle/defines.h"
#include "zindle/ux/backgroundimage.h"
#include "zindle/ux/horizontal.h"
#include "zindle/ux/image.h"
#include "zindle/ux/imageicon.h"
#include "zindle/ux/imageicons.h"
#include "zindle/ux/imagepure.h"
#include "zindle/ux/imageshow.h"
#include "zindle/ux/imagevertical.h"
#include "zindle/ux/imageverticalc.h"
#include "zindle/ux/label.h"
#include "zindle/ux/verticallight.h"

namespace {

using mojo::Color;

const Color BONE{0.93f, 0.90f, 0.80f, 1.0f};
const Color SLATE{0.16f, 0.18f, 0.26f, 1.0f};

std::string Saved(const mojo::Pixmap& pm, const std::string& name) {
  const std::string path = marrow_test::ScratchDir("gallery") + "/" + name;
  pm.Save(path);
  return path;
}

// A skull of bone in a 16 x 16 cell at (x0, y0): a round cranium, a jaw, dark eyes and nose.
void Skull(mojo::Pixmap& pm, int x0, int y0, const Color& bone) {
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const float dx = float(x) - 7.5f, dy = float(y) - 6.5f;
      const bool cranium = dx * dx + dy * dy * 1.1f <= 42.0f && y <= 11;
      const bool jaw = y >= 11 && y <= 14 && x >= 4 && x <= 11 && !(y == 14 && (x == 4 || x == 11));
      const bool eye = y >= 6 && y <= 8 && ((x >= 3 && x <= 6) || (x >= 9 && x <= 12));
      const bool nose = y >= 9 && y <= 10 && (x == 7 || x == 8);
      const bool teeth = y == 12 && (x == 5 || x == 7 || x == 9);
      if ((cranium || jaw) && !eye && !nose && !teeth) pm.SetPixel(x0 + x, y0 + y, bone);
      else if (eye || nose) pm.SetPixel(x0 + x, y0 + y, Color::PicoBlack);
    }
}

// 32 x 24: a skull on clear ground (the checkers show through) over a band of the
// palette's warm colours, inside a one-pixel blue frame.
mojo::Pixmap ViewerPicture() {
  mojo::Pixmap pm(32, 24);
  const Color band[] = {Color::PicoRed,  Color::PicoOrange, Color::PicoYellow, Color::PicoGreen,
                        Color::PicoBlue, Color::PicoPurple, Color::PicoPink,   Color::PicoWhite};
  for (int x = 0; x < 32; ++x) {
    pm.SetPixel(x, 0, Color::PicoBlue);
    pm.SetPixel(x, 23, Color::PicoBlue);
    for (int y = 20; y < 23; ++y) pm.SetPixel(x, y, band[(x - 1 + 32) / 4 % 8]);
  }
  for (int y = 0; y < 24; ++y) pm.SetPixel(0, y, Color::PicoBlue), pm.SetPixel(31, y, Color::PicoBlue);
  Skull(pm, 8, 3, BONE);
  return pm;
}

// Eight 16 x 16 icons: disc, square, triangle, diamond, heart, cross, ring, star.
mojo::Pixmap IconStrip() {
  mojo::Pixmap pm(128, 16);
  const Color ink[] = {Color::PicoRed,  Color::PicoGreen,  Color::PicoYellow, Color::PicoCyan,
                       Color::PicoPink, Color::PicoOrange, Color::PicoBlue,   Color::PicoWhite};
  for (int i = 0; i < 8; ++i)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const float u = (float(x) - 7.5f) / 6.5f, v = (7.5f - float(y)) / 6.5f;
        const float r = std::sqrt(u * u + v * v);
        bool on = false;
        switch (i) {
          case 0: on = r <= 1.0f; break;
          case 1: on = std::fabs(u) <= 0.8f && std::fabs(v) <= 0.8f; break;
          case 2: on = v >= -0.9f && std::fabs(u) <= (1.0f - v) * 0.5f; break;
          case 3: on = std::fabs(u) + std::fabs(v) <= 1.0f; break;
          case 4: {
            const float q = u * u + v * v - 0.8f;
            on = q * q * q <= u * u * v * v * v;
            break;
          }
          case 5: on = std::fabs(u) <= 0.25f || std::fabs(v) <= 0.25f; break;
          case 6: on = r <= 1.0f && r >= 0.6f; break;
          default: {
            const float a = std::atan2(v, u);
            on = r <= 0.45f + 0.55f * std::pow(std::fabs(std::cos(2.5f * a)), 3.0f);
            break;
          }
        }
        if (on) pm.SetPixel(16 * i + x, y, ink[i]);
      }
  return pm;
}

// 32 x 16: dusk over two ranges of hills with a low sun.
mojo::Pixmap Landscape() {
  mojo::Pixmap pm(32, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      const float t = float(y) / 15.0f;
      Color c(0.20f + 0.70f * t, 0.10f + 0.35f * t, 0.35f - 0.10f * t);
      const float sx = float(x) - 22.0f, sy = float(y) - 9.0f;
      if (sx * sx + sy * sy <= 12.0f) c = Color::PicoYellow;
      if (float(y) > 10.0f + 2.0f * std::sin(float(x) * 0.35f)) c = Color(0.30f, 0.18f, 0.35f);
      if (float(y) > 12.5f + 1.5f * std::sin(float(x) * 0.6f + 1.0f)) c = Color(0.12f, 0.10f, 0.20f);
      pm.SetPixel(x, y, c);
    }
  return pm;
}

// 16 x 16: a brick wall for the backdrop.
mojo::Pixmap Bricks() {
  mojo::Pixmap pm(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool mortar = y % 4 == 3 || (x + (y / 4 % 2) * 4) % 8 == 7;
      pm.SetPixel(x, y, mortar ? Color(0.35f, 0.32f, 0.30f) : Color(0.55f, 0.22f, 0.16f));
    }
  return pm;
}

// 24 x 12: a fader knob with a bright line across.
mojo::Pixmap Knob() {
  mojo::Pixmap pm(24, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 24; ++x) {
      const float shade = 0.85f - 0.04f * float(y);
      Color c(shade, shade, shade * 1.05f);
      if (y == 0 || x == 0) c = Color::White;
      if (y == 11 || x == 23) c = Color(0.25f, 0.25f, 0.30f);
      if (y == 5 || y == 6) c = Color::PicoRed;
      pm.SetPixel(x, y, c);
    }
  return pm;
}

template <typename T>
std::shared_ptr<T> Put(zindle::UXPageView& page, std::shared_ptr<T> control, int x, int y, int w, int h) {
  control->SetPixelLayout(x, y, w, h);
  page.AddControl(control);
  return control;
}

std::shared_ptr<zindle::UXLabel> Caption(zindle::UXPageView& page, const std::string& text, int x, int y,
                                         int w) {
  auto label = Put(page, std::make_shared<zindle::UXLabel>(text, zindle::ALIGN_CENTERLEFT), x, y, w, 20);
  label->TextColor(BONE);
  return label;
}

}  // namespace

std::shared_ptr<zindle::UXPageView> GalleryImagesPage() {
  auto page = std::make_shared<zindle::UXPageView>("Images");
  page->PageColor(Color(0.10f, 0.11f, 0.16f));
  const std::string picturePath = Saved(ViewerPicture(), "images_picture.png");
  const std::string stripPath = Saved(IconStrip(), "images_icons.png");
  const auto none = mojo::TextureFlags::None;
  auto strip = mojo::Image::Load(stripPath, nullptr, none);
  auto landscape = mojo::Image::Load(Saved(Landscape(), "images_landscape.png"), nullptr, none);
  auto skull = mojo::Image::Load(picturePath, nullptr, none);

  // Viewers: the picture six times its size over checkers, picking; the strip twice.
  Caption(*page, "IMAGE VIEWER", 10, 4, 290);
  auto viewer = Put(*page, std::make_shared<zindle::UXImage>(picturePath), 10, 24, 290, 200);
  viewer->BGColor(SLATE);
  viewer->Checkered(true);
  viewer->PickColors(true);
  viewer->Zoom(0.6f);
  // The pointer resting on the pink of the band, as it was left there.
  viewer->PointerX = float(viewer->PixelWidth / 2 - 16 * 6 + 26 * 6 + 3);
  viewer->PointerY = float(viewer->PixelHeight / 2 - 12 * 6 + 21 * 6 + 3);
  viewer->Hover = true;
  Caption(*page, "ICON STRIP", 310, 4, 320);
  auto icons = Put(*page, std::make_shared<zindle::UXImageIcons>(stripPath), 310, 24, 320, 200);
  icons->BGColor(SLATE);
  icons->Checkered(true);
  icons->Zoom(0.2f);

  // The display-only pictures.
  Caption(*page, "SHOW", 10, 232, 140);
  Caption(*page, "PURE", 170, 232, 140);
  Caption(*page, "BACKDROP", 330, 232, 140);
  Caption(*page, "ICON", 490, 232, 140);
  auto show = Put(*page, std::make_shared<zindle::UXImageShow>(), 10, 252, 140, 80);
  show->image = landscape;
  auto pure = Put(*page, std::make_shared<zindle::UXImagePure>(skull), 170, 252, 140, 80);
  pure->ImageColor(Color::PicoOrange);
  pure->ImageAlpha(0.6f);
  auto backdrop =
      Put(*page, std::make_shared<zindle::UXBackgroundImage>(Saved(Bricks(), "images_bricks.png")), 330, 252,
          140, 80);
  backdrop->BGColor(Color::White);
  auto onBricks = Put(*page, std::make_shared<zindle::UXLabel>("ON BRICKS"), 330, 252, 140, 80);
  onBricks->TextColor(Color::White);
  const struct {
    const char* text;
    int number, y;
    std::shared_ptr<mojo::Image> picture;
  } iconRows[] = {{"LIVES", 4, 252, landscape}, {"BONUS", 7, 294, skull}};
  for (const auto& row : iconRows) {
    auto icon =
        Put(*page, std::make_shared<zindle::UXImageIcon>(row.text, row.number, strip), 490, row.y, 140, 38);
    icon->image = row.picture;
    icon->ImageAlign(zindle::ALIGN_RIGHT);
    icon->TextColor(BONE);
  }

  // Faders: plain, centred with a knob picture, and the light kind; a horizontal one with
  // its range in a label.
  Caption(*page, "SLIDERS", 10, 340, 300);
  auto plain = Put(*page, std::make_shared<zindle::UXVertical>(), 10, 362, 40, 110);
  plain->BGColor(SLATE);
  plain->FGColor(Color::PicoBlack);
  plain->value = 0.7f;
  auto knob = Put(*page, std::make_shared<zindle::UXImageVerticalC>(), 60, 362, 40, 110);
  knob->BGColor(SLATE);
  knob->ThumbImage(mojo::Image::Load(Saved(Knob(), "images_knob.png"), nullptr, none));
  knob->Value(-0.4f);
  auto light = Put(*page, std::make_shared<zindle::UXVerticalLight>(), 110, 362, 40, 110);
  light->BGColor(SLATE);
  light->ThumbColor(Color::PicoYellow);
  light->value = 0.8f;
  light->LightColor(Color(0.45f, 0.20f, 0.55f));
  auto lit = Put(*page, std::make_shared<zindle::UXLabel>("LIGHT"), 160, 362, 80, 40);
  lit->BGColor(light->LightColor());
  lit->TextColor(Color::PicoBlack);
  light->ValueChanged = [light = light.get(), lit = lit.get()] { lit->BGColor(light->LightColor()); };

  auto fader = Put(*page, std::make_shared<zindle::UXHorizontal>(), 250, 400, 380, 30);
  fader->BGColor(SLATE);
  fader->FGColor(Color::PicoBlack);
  fader->SetRange(0, 255);
  fader->Range(180);
  auto range = Caption(*page, "", 250, 436, 380);
  const auto showRange = [fader = fader.get(), range = range.get()] {
    range->Text("RANGE 0..255: " + mojo::Str(fader->Range()));
  };
  showRange();
  fader->ValueChanged = showRange;
  return page;
}
