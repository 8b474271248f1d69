/*
 * Draws a panel in three layers: BeginPanel sets the alpha, fills the background and leaves the
 * foreground colour set, the caller fills its inner area with that colour, and DrawPanelEdges
 * shades the chosen edges on top. The order matters, since the inner fill would cover the shading.
 */
#include "zindle/ux/panel.h"

#include "platform/canvas.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

namespace {

// One edge's shading: three overlapping bands and the end points of the line drawn over them.
struct EdgeRects {
  mojo::Rectf shades[3];
  float line[4];
};

}  // namespace

void BeginPanel(mojo::Canvas& canvas, UXControl& panel) {
  const float a = panel.ParentAlpha();
  // Disabling scales the parent's alpha: a disabledAlpha of 0.5 under a parent at 0.8 gives 0.4.
  canvas.Alpha(panel.Enabled() ? a : UXRoles().disabledAlpha * a);
  FillColor(canvas, 0, 0, panel.ControlWidth, panel.ControlHeight, panel.BGColor());
  canvas.Color(panel.FGColor());
}

void DrawPanelEdges(mojo::Canvas& canvas, const UXControl& panel, const PanelEdges& edges) {
  const float bx = panel.Bx(), by = panel.By();
  const float iw = float(panel.InnerWidth), ih = float(panel.InnerHeight);
  auto rect = [](float x, float y, float w, float h) { return mojo::Rectf(x, y, x + w, y + h); };
  // The right edge's three shades are all 6 wide, each reaching 2 px further out.
  const EdgeRects rows[] = {
      {{rect(iw - 6, 0, 6, ih), rect(iw - 4, 0, 6, ih), rect(iw - 2, 0, 6, ih)}, {iw - 1, 0, iw - 1, ih}},
      {{rect(bx, 0, 6, ih), rect(bx, 0, 4, ih), rect(bx, 0, 2, ih)}, {bx, 0, bx, ih}},
      {{rect(0, by, iw, 6), rect(0, by, iw, 4), rect(0, by, iw, 2)}, {0, by, iw, by}},
      {{rect(0, ih - 6, iw, 6), rect(0, ih - 4, iw, 4), rect(0, ih - 2, iw, 2)}, {0, ih, iw, ih}},
  };
  const bool on[] = {edges.right, edges.left, edges.top, edges.bottom};
  static_assert(sizeof(rows) / sizeof(rows[0]) == sizeof(on) / sizeof(on[0]));
  for (size_t e = 0; e < sizeof(on) / sizeof(on[0]); ++e) {
    if (!on[e]) continue;
    canvas.Color(mojo::Color::Black * 0.04f);
    // Overlap makes the fade: on the left edge the outer 2 pixels take three layers, the next 2
    // two and the last 2 one.
    for (const auto& r : rows[e].shades) canvas.DrawRect(r);
    canvas.Color(mojo::Color::Black * 0.25f);
    canvas.DrawLine(rows[e].line[0], rows[e].line[1], rows[e].line[2], rows[e].line[3]);
  }
}

UXPanel::UXPanel() {
  fgColor = mojo::Color::PicoBlack;
  DesignText("Panel");
  IsActive(false);
}

void UXPanel::OnRender(mojo::Canvas& canvas) {
  BeginPanel(canvas, *this);
  canvas.DrawRect(Bx(), By(), float(InnerWidth), float(InnerHeight));
  DrawPanelEdges(canvas, *this, edges);
}

}  // namespace zindle
