/*
 * Paints brush stamps into an off-screen image and shows that image inside the control's border.
 * OnRender creates the image on the first draw and again whenever the usable inner size changes;
 * before that, painting and picking do nothing. Mouse events are turned into painting coordinates
 * and end in Interact for a stamp or Picking for a colour. Profiling and edge detection work on
 * Snapshot, a copy read back from the painting. The two sheet exports draw on a canvas of their
 * own and use the opened picture, not the painting with its strokes.
 */
#include "zindle/ux/paintpad.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/maths.h"
#include "platform/pixmap.h"
#include "platform/random.h"
#include "platform/strings.h"
#include "zindle/helpers.h"
#include "zindle/ux/colorlumo.h"

namespace zindle {

using mojo::Color;
using mojo::Trunc;

namespace {

// Stroke kinds: spray radius and whether each stamp takes a random opacity. Kinds outside
// the table stroke as kind 0.
struct BrushKindRow {
  float spread;
  bool randomAlpha;
};
constexpr auto BRUSH_KINDS = std::to_array<BrushKindRow>({{0, false}, {0, true}, {10, false}, {10, true}});
static_assert(BRUSH_KINDS.size() == 4, "kinds 0..3");

constexpr int BRUSH_ICONS = 16;

// Colour clusters of the profile: entry 0 stays empty, at most 1023 are opened.
constexpr int PROFILE_TABLE = 1025;
// A new cluster opens only while the count is at most 1022, so the highest index used is 1023,
// inside the table.
constexpr int PROFILE_LAST_OPEN = 1022;

}  // namespace

UXPaintPad::UXPaintPad() {
  OnInit();
  DesignText("PaintPad");
  DesignColor(Color::White);
}

UXPaintPad::~UXPaintPad() = default;

// 0.125 gives a half-size of 8 pixels; 0 is raised to 2 and anything above 1 is held at 64.
void UXPaintPad::BrushSize(float f) { brushSize = Trunc(std::clamp(f * 64.0f, 2.0f, 64.0f)); }

Color UXPaintPad::GetProfileColor(int index) const {
  // The unsigned cast turns a negative index into a huge one, so a single comparison rejects both
  // ends.
  return unsigned(index) < Profile.size() ? Profile[size_t(index)] : Color::None;
}

void UXPaintPad::Clear() {
  if (!PadCanvas || PadWidth <= 0) return;
  PadCanvas->Color(clearColor);
  PadCanvas->Alpha(1.0f);
  PadCanvas->DrawRect(0, 0, float(PadWidth), float(PadHeight));
  PadCanvas->Flush();
}

void UXPaintPad::OpenImage(const std::string& path) {
  if (!PadCanvas) return;
  auto picture = mojo::Image::Load(path, nullptr, mojo::TextureFlags::Filter | mojo::TextureFlags::Mipmap);
  // Nothing has been touched yet, so a failed load keeps the earlier picture, its path and the
  // painting.
  if (!picture) return;
  Picture = std::move(picture);
  picturePath_ = path;
  PadCanvas->Color(Color::White);
  PadCanvas->Alpha(1.0f);
  PadCanvas->TextureFilteringEnabled(false);
  PadCanvas->DrawRect(0, 0, float(PadWidth), float(PadHeight), Picture.get());
  PadCanvas->TextureFilteringEnabled(true);
  PadCanvas->Flush();
}

void UXPaintPad::TakeSnapshot() {
  if (PadCanvas) Snapshot = PadCanvas->CopyPixmap(0, 0, PadWidth, PadHeight);
}

// Picking itself reads the painting; the snapshot taken here is the one EdgeDetect can filter.
void UXPaintPad::PickColors(bool on) {
  if (on) {
    TakeSnapshot();
    PickMode = true;
  } else {
    Snapshot.reset();
    PickMode = false;
  }
}

bool UXPaintPad::PaintingPixel(int x, int y, Color& c) {
  // The snapshot may be older than the painting (strokes, an opened picture since), so the
  // pixel is read from the painting itself.
  if (!PadCanvas || x < 0 || y < 0 || x >= PadWidth || y >= PadHeight) return false;
  const auto px = PadCanvas->CopyPixmap(x, y, 1, 1);
  if (!px || px->Width() < 1 || px->Height() < 1) return false;
  c = Color::FromARGB(px->GetPixelARGB(0, 0));
  return true;
}

void UXPaintPad::Picking(int x, int y) {
  Color c;
  if (!PaintingPixel(x, y, c)) return;
  pickedColor = c;
  // The next stamp and the next Clear both use the picked colour. A position outside the painting
  // has already returned, so the callback reports successful picks only.
  brushColor = clearColor = pickedColor;
  if (ColorPicked) ColorPicked();
}

void UXPaintPad::Interact(int x, int y, int kind) {
  if (!PadCanvas) return;
  if (PickMode) {
    Picking(x, y);
    return;
  }
  const BrushKindRow& row = BRUSH_KINDS[unsigned(kind) < BRUSH_KINDS.size() ? size_t(kind) : 0];
  const double s = row.spread;
  mojo::Canvas& pc = *PadCanvas;
  pc.TextureFilteringEnabled(false);
  pc.Color(brushColor);
  // The draws keep this order, so that a scripted generator decides each value.
  const double r = mojo::Rnd(0.0, s);
  // Drawing a radius first and then offsets within it crowds the stamps around the pointer: with
  // spread 10 and a radius of 4, both offsets lie within -4..4.
  const double dx = mojo::Rnd(-r, r), dy = mojo::Rnd(-r, r);
  double factor = 1.0;
  // Sprayed stamps get fainter as their radius grows: a radius of 5 in a spread of 10 limits the
  // factor to 0.5. Spread 0 has its own range, which also avoids dividing by zero.
  if (row.randomAlpha) factor = s == 0 ? mojo::Rnd(0.1, 0.7) : mojo::Rnd(0.1, 1.0 - r / s);
  pc.Alpha(float(factor) * brushAlpha);

  const float cx = float(x + Trunc(dx)), cy = float(y + Trunc(dy));
  const float b = float(brushSize);
  float q[8];
  if (brushNumber <= 3) {
    // Corners run round from the top left; a brushSize of 8 gives an upright 16 x 16 square.
    const float sq[8] = {cx - b, cy - b, cx + b, cy - b, cx + b, cy + b, cx - b, cy + b};
    std::copy(sq, sq + 8, q);
  } else {
    const double a = ToRadian(float(mojo::Rnd(360.0)));
    const float S = float(Trunc(std::sin(a) * b)), C = float(Trunc(std::cos(a) * b));
    // Each corner is the one before it turned by a quarter, at distance b from the centre. With b
    // = 8 and angle 0 the offsets are (0, 8), (8, 0), (0, -8) and (-8, 0).
    const float turned[8] = {cx + S, cy + C, cx + C, cy - S, cx - S, cy - C, cx - C, cy + S};
    std::copy(turned, turned + 8, q);
  }
  if (brush) {
    pc.DrawQuadImageIcon(q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7], brush.get(), brushNumber,
                         BRUSH_ICONS);
  } else {
    for (int i = 0; i < 4; ++i) {
      // The remainder joins the last corner back to the first, closing the outline.
      const int j = (i + 1) % 4;
      pc.DrawLine(q[2 * i], q[2 * i + 1], q[2 * j], q[2 * j + 1]);
    }
  }
  pc.Flush();
}

// A pixel joins the first cluster whose opening colour is within 0.1 in red, green and blue; alpha
// is ignored. That opening colour is never averaged, so the row-by-row scan order affects the
// result. If red 0.50 opens a cluster, 0.55 joins it, while 0.65 opens another.
void UXPaintPad::ProfileColors() {
  mojo::Print("profileColor");
  TakeSnapshot();
  if (!Snapshot) return;
  mojo::Print("ok");
  std::vector<Color> colour(PROFILE_TABLE);
  std::vector<int> count(PROFILE_TABLE, 0), order(PROFILE_TABLE, 0);
  int n = -1;
  const mojo::Pixmap& pm = *Snapshot;
  for (int y = 0; y < pm.Height(); ++y) {
    for (int x = 0; x < pm.Width(); ++x) {
      const Color p = pm.GetPixel(x, y);
      if (n < 0) {
        n = 1;
        colour[1] = p;
        count[1] = 1;
        continue;
      }
      // With the table full, the remaining pixels are neither matched nor counted.
      if (n > PROFILE_LAST_OPEN) continue;
      int hit = 0;
      for (int k = 1; k <= n && hit == 0; ++k) {
        const Color& c = colour[size_t(k)];
        if (std::fabs(c.r - p.r) < 0.1f && std::fabs(c.g - p.g) < 0.1f && std::fabs(c.b - p.b) < 0.1f)
          hit = k;
      }
      if (hit > 0) {
        ++count[size_t(hit)];
      } else {
        ++n;
        colour[size_t(n)] = p;
        count[size_t(n)] = 1;
      }
    }
  }
  for (int k = 0; k <= n; ++k) order[size_t(k)] = k;
  // Sorts by falling count and moves the cluster numbers along: counts 5, 9, 2 for clusters 1, 2,
  // 3 leave the order 2, 1, 3.
  if (n >= 2) {
    for (int p = 1; p < n; ++p)
      for (int q = p + 1; q <= n; ++q)
        if (count[size_t(q)] > count[size_t(p)]) {
          std::swap(count[size_t(p)], count[size_t(q)]);
          std::swap(order[size_t(p)], order[size_t(q)]);
        }
  }
  // Profile has 256 entries and ranks start at 1, so at most 255 are kept. Entries above
  // ProfileCount still hold what an earlier profile wrote.
  ProfileCount = n > 254 ? 255 : n;
  mojo::Print("= profile count " + std::to_string(n));
  for (int i = 1; i <= ProfileCount; ++i) Profile[size_t(i)] = colour[size_t(order[size_t(i)])];
  // EdgeDetect returns null after this until another snapshot is taken.
  Snapshot.reset();
}

// Works in place and returns the snapshot itself, not a copy; the painting is unchanged. Column 0
// keeps its colours: a row with reds 0.2, 0.5, 0.5 becomes 0.2, 0.3, 0.
std::shared_ptr<mojo::Pixmap> UXPaintPad::EdgeDetect() {
  mojo::Print("edge detect");
  if (!Snapshot) return nullptr;
  mojo::Pixmap& pm = *Snapshot;
  for (int y = 0; y < pm.Height(); ++y) {
    Color p = pm.GetPixel(0, y);
    for (int x = 1; x < pm.Width(); ++x) {
      const Color c = pm.GetPixel(x, y);
      pm.SetPixel(x, y, std::fabs(c.r - p.r), std::fabs(c.g - p.g), std::fabs(c.b - p.b), 1.0f);
      // Keeps the original colour, because the pixel just written now holds a difference.
      p = c;
    }
  }
  return Snapshot;
}

bool UXPaintPad::SheetFits(int w, int h) {
  const std::string size = "PaintPad: a sheet of " + mojo::Str(w) + "x" + mojo::Str(h);
  if (w <= 0 || h <= 0) {
    mojo::Print(size + " has no pixels; not saved");
    return false;
  }
  if (mojo::TextureFits(w, h)) return true;
  mojo::Print(size + " is beyond the largest picture; not saved");
  return false;
}

std::unique_ptr<mojo::Canvas> UXPaintPad::BeginSheet(std::shared_ptr<mojo::Image>& image,
                                                     mojo::Image* thumbnail, int w, int h, float pictureW,
                                                     float pictureH) {
  image = std::make_shared<mojo::Image>(w, h, mojo::TextureFlags::Filter | mojo::TextureFlags::Mipmap);
  auto cv = std::make_unique<mojo::Canvas>(image);
  cv->Color(Color::PicoBlack);
  cv->DrawRect(0, 0, float(w), float(h));
  cv->Color(Color::White);
  if (Picture) cv->DrawRect(10, 10, pictureW, pictureH, Picture.get());
  cv->Alpha(0.7f);
  if (thumbnail) cv->DrawRect(10, float(h - 30), 60, 30, thumbnail);
  cv->Alpha(0.25f);
  // The label is drawn twice, one pixel apart, to thicken it.
  cv->DrawTextSize("ColorLumo", 70, float(h - 25), 1.5f, 1.5f);
  cv->DrawTextSize("ColorLumo", 71, float(h - 25), 1.5f, 1.5f);
  // Full opacity again, so the callers' discs are not drawn faint.
  cv->Alpha(1.0f);
  return cv;
}

bool UXPaintPad::SaveSheet(mojo::Canvas& cv, const std::string& path, int w, int h) {
  // Pending drawing must reach the image before it is read back.
  cv.Flush();
  Sheet = cv.CopyPixmap(0, 0, w, h);
  const bool ok = Sheet && Sheet->Save(path);
  Sheet.reset();
  return ok;
}

bool UXPaintPad::SaveImageLumo(const std::string& path, mojo::Image* thumbnail, const ColorTags& tags, int w,
                               int h) {
  if (!SheetFits(w, h)) return false;
  const float d = float(h - 20);
  // A sheet 451 high gives d = 431 and a radius of about 10. The picture's right edge then falls
  // on the centre of the first disc column.
  const float r = d / 4.307f * 0.1f;
  std::shared_ptr<mojo::Image> image;
  auto cv = BeginSheet(image, thumbnail, w, h, float(w - 60) - r, d);

  int x[5];
  x[0] = Trunc(float(w - 50) - r);
  float off = 0;
  // Centres are 1.6 radii apart, less than a diameter, so each shade partly covers the one before:
  // radius 10 gives offsets 16, 32, 48 and 64.
  for (int s = 1; s < 5; ++s) x[s] = Trunc(float(x[0]) + (off += 1.6f * r));
  int y = Trunc(10 + r);
  const int step = Trunc(2.4f * 1.6f * r);
  // The lowest centre that leaves a whole disc 10 pixels above the sheet's lower edge.
  const float bottom = float(h - 10) - r;
  // Every tag to the last one, as far as the sheet reaches; tag 0 always.
  int t = 0;
  do {
    cv->Color(Color::PicoBlack);
    cv->DrawCircle(float(x[0]), float(y), r + 1);
    for (int s = 0; s < 5; ++s) {
      cv->Color(tags.GetColor(t, s));
      cv->DrawCircle(float(x[s]), float(y), r);
    }
    y += step;
    ++t;
  } while (float(y) <= bottom && t <= tags.LastTag);
  return SaveSheet(*cv, path, w, h);
}

bool UXPaintPad::SaveImageTag(const std::string& path, mojo::Image* thumbnail, const ColorTags& tags, int tag,
                              int w, int h) {
  if (!SheetFits(w, h)) return false;
  const float R = float(h - 20) / 4.307f * 0.5f;
  std::shared_ptr<mojo::Image> image;
  auto cv = BeginSheet(image, thumbnail, w, h, float(w - 40) - R, float(h - 20));
  const int x = Trunc(float(w - 10) - R);
  const int bottom = Trunc(float(h - 10) - R), top = Trunc(10 + R);
  const int middle = Trunc(float(bottom + top) * 0.5f);
  const float half = float(middle - top) * 0.5f;
  // For h = 451 the radius is about 50 and the centres are 390, 307, 225, 142 and 60. Neighbours
  // overlap, so each disc and its dark rim cover part of the one below.
  const int ys[5] = {bottom, Trunc(float(middle) + half), middle, Trunc(float(top) + half), top};
  for (int s = 0; s < 5; ++s) {
    cv->Color(Color::PicoBlack);
    cv->DrawCircle(float(x), float(ys[s]), R + 6);
    cv->Color(tags.GetColor(tag, s));
    cv->DrawCircle(float(x), float(ys[s]), R);
  }
  return SaveSheet(*cv, path, w, h);
}

void UXPaintPad::OnRender(mojo::Canvas& canvas) {
  if (InnerWidth <= 0 || InnerHeight <= 0) return;
  // An inner area past the largest texture paints on as much of it as one holds.
  const mojo::Vec2i fit = mojo::TextureFit(InnerWidth, InnerHeight);
  if (fit.x <= 0 || fit.y <= 0) return;
  // A size change discards the strokes, but Picture and its path stay and still appear on exported
  // sheets.
  if (PadWidth != fit.x || PadHeight != fit.y) {
    if (fit.x != InnerWidth || fit.y != InnerHeight)
      mojo::Print("PaintPad: the painting of " + mojo::Str(InnerWidth) + "x" + mojo::Str(InnerHeight) +
                  " is kept to " + mojo::Str(fit.x) + "x" + mojo::Str(fit.y));
    PadWidth = fit.x;
    PadHeight = fit.y;
    // The canvas draws into the old image, so it goes before that image is replaced.
    PadCanvas.reset();
    PadImage = std::make_shared<mojo::Image>(PadWidth, PadHeight, mojo::TextureFlags::Dynamic);
    PadCanvas = std::make_unique<mojo::Canvas>(PadImage);
    Clear();
  }
  canvas.Alpha(Enabled() ? ParentAlpha() : 0.5f);
  canvas.Color(Color::White);
  canvas.DrawRect(Bx(), By(), float(PadWidth), float(PadHeight), PadImage.get());
  if (PickMode) {
    canvas.Color(Color::PicoBlack);
    // Four dark copies, one pixel to each side, outline the word drawn last in the hovered colour.
    const int at[4][2] = {{8, 9}, {8, 7}, {7, 8}, {9, 8}};
    for (const auto& o : at) DrawTextBold(canvas, "pick", PointerX + o[0], PointerY + o[1]);
    canvas.Color(HoverColor);
    DrawTextBold(canvas, "pick", PointerX + 8, PointerY + 8);
  }
}

bool UXPaintPad::PickConditions() const {
  return !brushActive || mojo::Keyboard.KeyDown(mojo::Key::LeftAlt) ||
         mojo::Keyboard.KeyDown(mojo::Key::RightAlt);
}

// The pad asks for its own renders; a press makes an inactive pad active.
void UXPaintPad::OnMouseEvent(mojo::MouseEvent& event) {
  MouseScope mouse(*this, event, {.hover = false, .held = false, .inactive = true});
  if (!mouse) return;
  PointerX = MouseX;
  PointerY = MouseY;
  // The painting is drawn inside the border: paint and pick where the pointer is on it.
  const int px = PointerX - bx, py = PointerY - by;
  switch (event.Type()) {
    case mojo::EventType::MouseDown:
      MouseHeld = true;
      if (PickConditions()) {
        // Refreshes the copy for later filtering; Picking reads the painting directly.
        TakeSnapshot();
        Picking(px, py);
      } else if (brushActive) {
        Interact(px, py, brushKind);
      }
      isActive = true;
      RequestRender();
      break;
    case mojo::EventType::MouseUp:
      MouseHeld = false;
      // Runs after a pick as well as after a stroke.
      if (Released) Released();
      break;
    case mojo::EventType::MouseMove:
      if (Color c; PickMode && PaintingPixel(px, py, c) && !(c == HoverColor)) HoverColor = c;
      // Each move event while held makes one stamp or pick; nothing is filled in between two
      // positions.
      if (MouseHeld) {
        if (PickConditions()) Picking(px, py);
        else if (brushActive) Interact(px, py, brushKind);
      }
      RequestRender();
      break;
    case mojo::EventType::MouseEnter:
      Hover = true;
      RequestRender();
      break;
    case mojo::EventType::MouseLeave: RequestRender(); break;
    default: break;
  }
  event.Eat();
}

}  // namespace zindle
