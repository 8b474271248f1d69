#include "zindle/ux/colorlumo_editors.h"

#include <algorithm>
#include <array>

#include "platform/canvas.h"
#include "platform/maths.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

using mojo::Color;

namespace {

// The darkened inner rectangle both editors draw first, at the page's alpha.
void FillBackground(mojo::Canvas& canvas, const UXControl& c, float pageAlpha) {
  canvas.Alpha(pageAlpha);
  canvas.Color(Color::Black);
  canvas.Alpha(0.2f * pageAlpha);
  canvas.DrawRect(c.Bx(), c.By(), float(c.InnerWidth), float(c.InnerHeight));
}

void ShadeColor(mojo::Canvas& canvas, const ColorTags& tags, int t, int s) {
  canvas.SetCol(tags.ShadeRed[t][s], tags.ShadeGreen[t][s], tags.ShadeBlue[t][s], 255);
}

void DrawFocusFrame(mojo::Canvas& canvas, const UXControl& c) {
  canvas.Color(c.TextColor());
  canvas.Alpha(c.ParentAlpha() * UXRoles().focusAlpha);
  DrawFrame2(canvas, c.bx, c.by, c.InnerWidth, c.InnerHeight);
}

// UXColorTags' layout by tags a line: unit a = W / divisor, then the top margin, the column
// width and the line height.
struct TagsLayout {
  float divisor, margin, column, line;  // margin and line in units, column in widths
};
constexpr std::array<TagsLayout, 4> TAGS_LAYOUTS = {{
    {10, 0.5f, 1.0f, 2.7f},
    {20, 0.25f, 0.5f, 3.0f},
    {30, 0.166f, 0.33f, 3.8f},
    {40, 0.125f, 0.25f, 4.3f},
}};
static_assert(TAGS_LAYOUTS.size() == 4, "one layout for each of 1..4 tags a line");

}  // namespace

// --- UXColorTag ---------------------------------------------------------------------------

UXColorTag::UXColorTag(std::shared_ptr<ColorTags> store) {
  OnInit();
  DesignText("Button");
  Text("BUTTON");
  tags = std::move(store);
}

void UXColorTag::Tags(std::shared_ptr<ColorTags> store) {
  tags = std::move(store);
  if (tags && tags->LastTag < tag) tag = tags->LastTag;
}

void UXColorTag::Tag(int index) {
  tag = std::clamp(index, 0, 255);
  SelectedShade = 0;
}

void UXColorTag::ColorSelect(int shade) { SelectedShade = std::clamp(shade, 0, 4); }

void UXColorTag::OnRender(mojo::Canvas& canvas) {
  const float pa = ParentAlpha();
  FillBackground(canvas, *this, pa);
  canvas.Alpha(0.05f * pa);
  for (float k : {0.3f, 0.25f, 0.2f, 0.15f, 0.1f, 0.05f}) {
    const float h = k * float(InnerHeight);
    canvas.DrawRect(Bx(), float(InnerBottom) - h, float(InnerWidth), h);
  }
  canvas.Alpha(pa);

  const float d = float(PageWidth) / 9.6f;
  const float e = 1.5f * d, f = 2.0f * d / 3.0f, h = 5.0f * d / 3.0f;
  const float m = float(MouseX);
  HoverShade = 4;
  for (int s = 0; s < 4; ++s)
    if (m < e + f + float(s) * h) {
      HoverShade = s;
      break;
    }
  if (!Hover) HoverShade = -1;

  if (!tags || !ColorTags::TagInRange(tag)) return;
  for (int s = 0; s < ColorTags::SHADES; ++s) {
    if (!tags->ShadeUsed[tag][s]) continue;
    const float x = 1.5f * d + float(s) * 5.0f * d / 3.0f, y = 1.25f * d;
    if (s == HoverShade) {
      canvas.Color(UXRoles().hover * 0.8f);
      canvas.DrawCircle(x, y, 1.2f * d);
    }
    if (s == SelectedShade) {
      canvas.Color(UXRoles().accent);
      canvas.DrawCircle(x, y, d);
      ShadeColor(canvas, *tags, tag, s);
      canvas.DrawCircle(x, y, 0.8f * d);
    } else {
      ShadeColor(canvas, *tags, tag, s);
      canvas.DrawCircle(x, y, d);
    }
  }
}

void UXColorTag::OnMouseDown(mojo::MouseEvent& event) {
  (void)event;
  // No shade was under the pointer at the last render: keep the selection within 0..4.
  if (!tags || HoverShade < 0 || HoverShade == SelectedShade) return;
  SelectedShade = HoverShade;
  if (Clicked) Clicked();
}

void UXColorTag::OnDrawFocus(mojo::Canvas& canvas) { DrawFocusFrame(canvas, *this); }

// --- UXColorTags --------------------------------------------------------------------------

UXColorTags::UXColorTags(std::shared_ptr<ColorTags> store) {
  OnInit();
  DesignText("Button");
  Text("BUTTON");
  tags = std::move(store);
}

void UXColorTags::Tags(std::shared_ptr<ColorTags> store) {
  tags = std::move(store);
  if (tags && tags->LastTag < tag) tag = tags->LastTag;
}

void UXColorTags::Tag(int index) { tag = std::clamp(index, 0, 255); }

void UXColorTags::Rows(int n) { rows = std::clamp(n, 1, 4); }

void UXColorTags::DrawTag(mojo::Canvas& canvas, int t, float x, float y, float step, float radius) const {
  if (!tags || !ColorTags::TagInRange(t)) return;
  for (int s = 0; s < ColorTags::SHADES; ++s) {
    if (!tags->ShadeUsed[t][s]) continue;
    ShadeColor(canvas, *tags, t, s);
    canvas.DrawCircle(x + float(s) * step, y + radius, radius);
  }
}

void UXColorTags::DrawTagSel(mojo::Canvas& canvas, int t, float x, float y, float step, float radius) const {
  (void)t;
  canvas.Color(UXRoles().accent);
  canvas.Alpha(ParentAlpha());
  for (int s = 0; s < ColorTags::SHADES; ++s) canvas.DrawCircle(x + float(s) * step, y + radius, 1.3f * radius);
}

void UXColorTags::OnRender(mojo::Canvas& canvas) {
  const float pa = ParentAlpha();
  FillBackground(canvas, *this, pa);
  if (!Hover) HoverTag = -1;
  // Without a width the unit and the line height are 0: nothing to lay out.
  if (!tags || PageWidth <= 0) return;

  const int n = std::clamp(rows, 1, 4);
  const TagsLayout& L = TAGS_LAYOUTS[size_t(n - 1)];
  const float W = float(PageWidth);
  const float a = W / L.divisor, d = L.margin * a, b = L.column * W, c = L.line * a;
  const int last = tags->LastTag;
  const int e = last / n;
  const int v = mojo::Trunc(float(PageHeight) / c);

  if (Scroll > 4 * (e + 1 - v)) Scroll = 4 * (e + 1 - v);
  float y0 = d;
  if (e < v) {
    Scroll = 0;
  } else {
    y0 = d - float(Scroll) * c / 4.0f;
    const float limit = float(e + 1 - v) * c;
    if (-y0 > limit) y0 = -limit;
  }

  const float mx = float(MouseX), my = float(MouseY);
  for (int i = 0; i <= e; ++i) {
    const float y = y0 + float(i) * c;
    for (int j = 0; j < n; ++j) {
      const int t = i * n + j;
      if (t > last) continue;
      const float x = 1.5f * a + float(j) * b;
      if (my > y && my < y + c && mx > x - a && mx < x + b) {
        canvas.Color(UXRoles().hover);
        canvas.Alpha(0.3f * pa);
        canvas.DrawRect(x - 1.5f * a, y - 0.3f * a, b, c);
        HoverTag = t;
      }
      if (t == tag) DrawTagSel(canvas, t, x, y, 5.0f * a / 3.0f, a);
      DrawTag(canvas, t, x, y, 5.0f * a / 3.0f, a);
    }
  }
}

void UXColorTags::OnMouseWheel() {
  Scroll = std::max(0, Scroll - WheelY);
  RequestRender();
}

void UXColorTags::OnMouseDown(mojo::MouseEvent& event) {
  (void)event;
  if (HoverTag < 0 || HoverTag == tag) return;
  tag = HoverTag;
  if (Clicked) Clicked();
}

void UXColorTags::OnDrawFocus(mojo::Canvas& canvas) { DrawFocusFrame(canvas, *this); }

}  // namespace zindle
