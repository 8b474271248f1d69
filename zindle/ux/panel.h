// UXPanel: a passive backdrop that fills its inner rectangle with its FGColor (PicoBlack
// by default) and can shade any of its edges with a soft dark gradient and an edge line.
// Inactive, so presses reach the controls beneath.
#pragma once
#include "zindle/core/control.h"

namespace zindle {

// Which edges a panel shades.
struct PanelEdges {
  bool right = false, top = false, left = false, bottom = false;
};

// What both panels draw first: the page's alpha (0.3 of it when disabled), the background
// unless unset, and the canvas colour left at the face colour.
void BeginPanel(mojo::Canvas& canvas, UXControl& panel);
// The shaded edges, right, left, top, bottom, each only when set.
void DrawPanelEdges(mojo::Canvas& canvas, const UXControl& panel, const PanelEdges& edges);

class UXPanel : public UXControl {
 public:
  UXPanel();

  PanelEdges edges;

  void DrawRight(bool flag) { edges.right = flag; }
  void DrawTop(bool flag) { edges.top = flag; }
  void DrawLeft(bool flag) { edges.left = flag; }
  void DrawBottom(bool flag) { edges.bottom = flag; }

  void OnRender(mojo::Canvas& canvas) override;
};

}  // namespace zindle
