// UXTab: a strip of up to 29 text tabs numbered from 1, each its caption's width plus a
// margin, laid from x = 1 (an empty caption takes no room). The selected tab is drawn in
// the background colour joined to a strip along the bottom edge; a click on a tab selects
// it and fires TabChosen. An optional "+" button after the last tab only prints a line.
#pragma once
#include <string>

#include "platform/maths.h"
#include "zindle/core/control.h"

namespace zindle {

class UXTab : public UXControl {
 public:
  static constexpr int MAX_TABS = 29;

  UXTab();

  Callback TabChosen;
  std::string TabNames[MAX_TABS + 1];  // index 0 holds no tab
  int TabValues[MAX_TABS + 1];         // the owner's; the strip never reads them
  mojo::Color backColor{0.15f, 0.15f, 0.15f, 1.0f};
  mojo::Color tabColor{0.25f, 0.25f, 0.25f, 1.0f};
  int TabCount = 0;       // the highest index in use
  int tabSelected = 0;    // 0 none
  int HoverTab = 0;       // under the pointer at the last mouse event; -1 none
  bool AddHover = false;  // the pointer is on the add button (shown) and the strip hovered
  bool showAddTab = false;

  // Ignored for an empty caption or a full strip.
  void AddTab(const std::string& name, int value);
  // Ignored outside 1..29. An empty caption at TabCount shortens the strip by one.
  void SetTab(int index, const std::string& name, int value);
  void TabSelected(int index) { tabSelected = index; }
  int TabSelected() const { return tabSelected; }
  void TabColor(const mojo::Color& c) { tabColor = c; }
  mojo::Color TabColor() const { return tabColor; }
  void BackColor(const mojo::Color& c) { backColor = c; }
  mojo::Color BackColor() const { return backColor; }
  void ShowAddTab(bool flag) { showAddTab = flag; }

  // The drawn width of tab t: its caption's width plus three margins; 0 outside 1..29.
  int TabWidth(int t) const;

  // The tab whose strict span holds (mx, my); -1 for none.
  int TabAt(int mx, int my) const;
  // Where the last tab ends (1 when none is drawn): the add button's left edge.
  int TabsEnd() const;
  bool OverAddButton(int mx, int my) const;

  void OnRender(mojo::Canvas& canvas) override;
  void OnMouseEvent(mojo::MouseEvent& event) override;
  void OnMouseMove() override;
  void OnMouseLeave() override;
  void OnMouseDown(mojo::MouseEvent& event) override;

 private:
  void Hovering(int tab);
  int Margin() const { return mojo::Trunc(0.25 * ControlHeight); }
};

}  // namespace zindle
