/*
 * Draws the two tag editors and finds what lies under the pointer. In each widget the hover value
 * and the press use the same geometry, ShadeAt for one tag and LayLines with TagAt for the whole
 * store, so both agree on the target. LayLines also corrects Scroll, which is why rendering, mouse
 * events and the wheel all go through it. A press on something new stores the selection first and
 * then calls Clicked, so the handler already reads the new value.
 */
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

// Indexes the tables unchecked: callers first make sure that t is a valid tag and s a shade from 0
// to 4.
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
// Indexed by tags a line minus one. Two tags a line at width 400 give a unit of 20, a top margin
// of 5, columns of 200 and lines of 60.
constexpr auto TAGS_LAYOUTS = std::to_array<TagsLayout>({
    {10, 0.5f, 1.0f, 2.7f},
    {20, 0.25f, 0.5f, 3.0f},
    {30, 0.166f, 0.33f, 3.8f},
    {40, 0.125f, 0.25f, 4.3f},
});
static_assert(TAGS_LAYOUTS.size() == 4, "one layout for each of 1..4 tags a line");

}  // namespace

// --- UXColorTag ---------------------------------------------------------------------------

UXColorTag::UXColorTag(std::shared_ptr<ColorTags> store) {
  OnInit();
  DesignText("Button");
  Text("BUTTON");
  // Assigned directly, so tag stays 0 even when the store is empty; Shown then keeps it from being
  // drawn or picked.
  tags = std::move(store);
}

void UXColorTag::Tags(std::shared_ptr<ColorTags> store) {
  tags = std::move(store);
  // An empty store takes tag to -1, which Shown rejects before any table is indexed.
  if (tags && tags->LastTag < tag) tag = tags->LastTag;
}

void UXColorTag::Tag(int index) {
  // Limited by the table size, not by LastTag, so a tag the store doesn't use yet can be set; it
  // stays undrawn until LastTag reaches it.
  tag = std::clamp(index, 0, 255);
  SelectedShade = 0;
}

bool UXColorTag::Shown() const {
  // A tag past the store's last one (deleted since, or never added) holds leftovers only.
  return tags && ColorTags::TagInRange(tag) && tag <= tags->LastTag;
}

void UXColorTag::ColorSelect(int shade) { SelectedShade = std::clamp(shade, 0, 4); }

int UXColorTag::ShadeAt(int x) const {
  const float d = float(PageWidth) / 9.6f;
  const float e = 1.5f * d, f = 2.0f * d / 3.0f, h = 5.0f * d / 3.0f;
  const float m = float(x);
  // Each band ends at the left edge of the next circle, which is drawn over its neighbour. At
  // width 96 the unit d is 10, the first two centres are 15 and 31.7, and the first band ends at
  // 21.7, so x = 30 gives shade 1. Height plays no part.
  for (int s = 0; s < 4; ++s)
    if (m < e + f + float(s) * h) return s;
  return 4;
}

void UXColorTag::OnMouseEvent(mojo::MouseEvent& event) {
  // The base handler goes first, so that Hover and MouseX are read after it has dealt with the
  // event.
  UXControl::OnMouseEvent(event);
  HoverShade = Hover ? ShadeAt(MouseX) : -1;
}

void UXColorTag::OnRender(mojo::Canvas& canvas) {
  const float pa = ParentAlpha();
  FillBackground(canvas, *this, pa);
  canvas.Alpha(0.05f * pa);
  // The strips all stand on the bottom edge and add up: the lowest twentieth of the height gets
  // six layers, the top of the tallest strip just one.
  for (float k : {0.3f, 0.25f, 0.2f, 0.15f, 0.1f, 0.05f}) {
    const float h = k * float(InnerHeight);
    canvas.DrawRect(Bx(), float(InnerBottom) - h, float(InnerWidth), h);
  }
  canvas.Alpha(pa);

  const float d = float(PageWidth) / 9.6f;
  // The ring shows the shade a press there would pick.
  const int hover = Hover ? ShadeAt(MouseX) : -1;

  if (!Shown()) return;
  for (int s = 0; s < ColorTags::SHADES; ++s) {
    // A skipped shade leaves a gap, since each position depends on s alone and the bands of
    // ShadeAt stay in step.
    if (!tags->ShadeUsed[tag][s]) continue;
    const float x = 1.5f * d + float(s) * 5.0f * d / 3.0f, y = 1.25f * d;
    // Discs are stacked from large to small. With d = 10 the hover disc has radius 12, the accent
    // disc 10 and the colour 8, which leaves rings of 2.
    if (s == hover) {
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
  // The shade under the press itself.
  const int shade = ShadeAt(MouseX);
  if (!Shown() || shade == SelectedShade) return;
  SelectedShade = shade;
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

// Ignores the used flags, so a gap in the selected tag shows as a full accent disc.
void UXColorTags::DrawTagSel(mojo::Canvas& canvas, int t, float x, float y, float step, float radius) const {
  (void)t;
  canvas.Color(UXRoles().accent);
  canvas.Alpha(ParentAlpha());
  for (int s = 0; s < ColorTags::SHADES; ++s)
    canvas.DrawCircle(x + float(s) * step, y + radius, 1.3f * radius);
}

UXColorTags::Lines UXColorTags::LayLines() {
  Lines L{};
  // Without a width the unit and the line height are 0: nothing to lay out.
  if (!tags || PageWidth <= 0) return L;
  // Clamped again because rows is a public field and the value indexes the layout table.
  L.n = std::clamp(rows, 1, 4);
  const TagsLayout& T = TAGS_LAYOUTS[size_t(L.n - 1)];
  const float W = float(PageWidth);
  L.a = W / T.divisor;
  L.b = T.column * W;
  L.c = T.line * L.a;
  const float d = T.margin * L.a;
  L.last = tags->LastTag;
  L.e = L.last / L.n;
  const int v = mojo::Trunc(float(PageHeight) / L.c);

  // With 21 tags, two a line, there are 11 lines; if 5 fit the height, Scroll stops at 4 * 6 = 24
  // quarter lines. When the lines fit with room to spare this limit is negative, and the branch
  // below puts Scroll back to 0.
  if (Scroll > 4 * (L.e + 1 - v)) Scroll = 4 * (L.e + 1 - v);
  L.y0 = d;
  if (L.e < v) {
    Scroll = 0;
  } else {
    L.y0 = d - float(Scroll) * L.c / 4.0f;
    const float limit = float(L.e + 1 - v) * L.c;
    if (-L.y0 > limit) L.y0 = -limit;
  }
  L.laid = true;
  return L;
}

bool UXColorTags::Lines::Holds(int t, float mx, float my) const {
  const float y = LineY(t), x = TagX(t);
  // The area starts at the left edge of the first circle and runs past the column's end. At width
  // 400 with two tags a line, tag 0 holds 10 to 230 and tag 1 starts at 210, hence the overlap
  // TagAt settles.
  return my > y && my < y + c && mx > x - a && mx < x + b;
}

int UXColorTags::TagAt(const Lines& L, int mx, int my) const {
  int at = -1;
  for (int t = 0; L.laid && t <= L.last; ++t)
    if (L.Holds(t, float(mx), float(my))) at = t;  // where two areas overlap, the later tag
  return at;
}

void UXColorTags::OnMouseEvent(mojo::MouseEvent& event) {
  UXControl::OnMouseEvent(event);
  HoverTag = Hover ? TagAt(LayLines(), MouseX, MouseY) : -1;
}

void UXColorTags::OnRender(mojo::Canvas& canvas) {
  const float pa = ParentAlpha();
  FillBackground(canvas, *this, pa);
  const Lines L = LayLines();
  if (!L.laid) return;
  const float a = L.a;
  const float mx = float(MouseX), my = float(MouseY);
  for (int t = 0; t <= L.last; ++t) {
    const float x = L.TagX(t), y = L.LineY(t);
    if (L.Holds(t, mx, my)) {
      canvas.Color(UXRoles().hover);
      canvas.Alpha(0.3f * pa);
      // Stepping back 1.5 units from the first circle's centre gives the column's left edge, so
      // the highlight is exactly one column wide and one line high.
      canvas.DrawRect(x - 1.5f * a, y - 0.3f * a, L.b, L.c);
    }
    // The halo goes down before the shades, which cover all but its rim.
    if (t == tag) DrawTagSel(canvas, t, x, y, 5.0f * a / 3.0f, a);
    DrawTag(canvas, t, x, y, 5.0f * a / 3.0f, a);
  }
}

void UXColorTags::OnMouseWheel() {
  // The limit at once: a press right after the wheel finds the lines where they now are.
  Scroll = std::max(0, Scroll - WheelY);
  LayLines();
  RequestRender();
}

void UXColorTags::OnMouseDown(mojo::MouseEvent& event) {
  (void)event;
  const int at = TagAt(LayLines(), MouseX, MouseY);
  // A press between tags or on the selected one changes nothing and doesn't call Clicked.
  if (at < 0 || at == tag) return;
  tag = at;
  if (Clicked) Clicked();
}

void UXColorTags::OnDrawFocus(mojo::Canvas& canvas) { DrawFocusFrame(canvas, *this); }

}  // namespace zindle
