/*
 * Lays out, hit-tests and paints a strip of tabs without storing their positions. TabAt, TabsEnd
 * and OnRender each walk from x = 1, skip empty captions and add TabWidth, so a change to one walk
 * has to go into the others or clicks miss what is drawn. The mouse handlers record the hovered
 * tab, the add button's state and the selection, and OnRender paints from those.
 */
#include "zindle/ux/tab.h"

#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/strings.h"
#include "zindle/core/colorroles.h"

namespace zindle {

UXTab::UXTab() {
  for (int& v : TabValues) v = -1;
  OnInit();
  DesignText("Tab");
  DesignColor(mojo::Color::UIBlue);  // itself, not a role
  BGColor(UXRoles().accent);
}

void UXTab::AddTab(const std::string& name, int value) {
  if (name.empty() || TabCount >= MAX_TABS) return;
  ++TabCount;
  TabNames[TabCount] = name;
  TabValues[TabCount] = value;
}

// An index past the count raises it, and the slots between then count as tabs: from 2 tabs, index
// 5 gives TabCount 5.
void UXTab::SetTab(int index, const std::string& name, int value) {
  if (index < 1 || index > MAX_TABS) return;
  TabNames[index] = name;
  TabValues[index] = value;
  if (TabCount < index) TabCount = index;
  if (name.empty() && index == TabCount) TabCount = mojo::Clamp(TabCount - 1, 0, MAX_TABS + 1);
}

// The caption is drawn one margin in, which leaves two after it. At height 24 the margin is 6, so
// a caption 40.5 wide gives trunc(58.5) = 58.
int UXTab::TabWidth(int t) const {
  if (t < 1 || t > MAX_TABS) return 0;
  const float caption = textFont ? textFont->TextWidth(TabNames[t]) : 0.0f;
  return mojo::Trunc(caption + 3.0f * float(Margin()));
}

int UXTab::TabAt(int mx, int my) const {
  if (my < 0 || my > ControlHeight || TabCount == 0) return -1;
  int at = -1, x = 1;
  for (int t = 1; t <= TabCount; ++t) {
    if (TabNames[t].empty()) continue;
    const int right = x + TabWidth(t);
    // Both edges are excluded: after a first tab 58 wide, x = 59 hits neither it nor the second,
    // which starts there.
    if (x < mx && mx < right) at = t;
    x = right;
  }
  return at;
}

int UXTab::TabsEnd() const {
  int x = 1;
  for (int t = 1; t <= TabCount; ++t)
    if (!TabNames[t].empty()) x += TabWidth(t);
  return x;
}

bool UXTab::OverAddButton(int mx, int my) const {
  if (!showAddTab) return false;
  const int x = TabsEnd(), p = Margin();
  // The square's side, from one margin down to the bottom strip: height 24, border 1 and margin 6
  // give 17.
  const int s = (ControlHeight - border) - p;
  return my >= p && x <= mx && mx <= x + s;
}

void UXTab::Hovering(int tab) {
  if (tab == HoverTab) return;
  HoverTab = tab;
  RequestRender();  // also when it goes off every tab: the lit one goes dark
}

void UXTab::OnMouseEvent(mojo::MouseEvent& event) {
  UXControl::OnMouseEvent(event);
  const bool wasOver = AddHover;
  AddHover = Hover && OverAddButton(MouseX, MouseY);
  if (AddHover != wasOver) RequestRender();
}

void UXTab::OnMouseMove() { Hovering(TabAt(MouseX, MouseY)); }

// The pointer left the strip or the window: no tab stays lit.
void UXTab::OnMouseLeave() { Hovering(-1); }

void UXTab::OnMouseDown(mojo::MouseEvent& event) {
  (void)event;
  // What lies under the press itself.
  if (OverAddButton(MouseX, MouseY)) {
    mojo::Print("click add");
    return;
  }
  const int at = TabAt(MouseX, MouseY);
  if (at > 0) {
    // Set before the callback, so a TabChosen handler already reads the new tab. Pressing the
    // selected tab fires it again.
    tabSelected = at;
    if (TabChosen) TabChosen();
  }
}

void UXTab::OnRender(mojo::Canvas& canvas) {
  const int h = ControlHeight;
  const int b = border;
  const int p = Margin();
  const int textTop = mojo::Trunc(0.3 * h);
  // Full opacity, but a fading page still fades it.
  const float a = ParentAlpha();
  canvas.Alpha(a);
  canvas.Font(textFont);
  canvas.Color(backColor);
  canvas.DrawRect(0, 1, float(ControlWidth), float(h - 1));
  int x = 1;
  for (int t = 1; t <= TabCount; ++t) {
    if (TabNames[t].empty()) continue;
    const int w = TabWidth(t);
    canvas.Color(tabColor);
    canvas.DrawRect(float(x), 1, float(w), float(h));
    if (t == tabSelected) {
      canvas.Color(bgColor);
      canvas.DrawRect(float(x), 1, float(w), float(h));
      canvas.Color(mojo::Color::White);
      canvas.DrawTextBold(TabNames[t], float(x + p), float(textTop - 1));
    } else {
      if (t == HoverTab) {
        canvas.Color(bgColor * 0.5f);
        canvas.DrawRect(float(x), 1, float(w), float(h));
      }
      canvas.Color(mojo::Color::White);
      canvas.DrawText(TabNames[t], float(x + p), float(textTop), 0, 0);
    }
    x += w;
    canvas.Color(backColor);
    // x now stands at the next tab's left edge, so both lines fall inside the tab just drawn and
    // the next fill leaves them alone.
    canvas.DrawLine(float(x - 1), 0, float(x - 1), float(h - b));
    canvas.Color(backColor * 0.4f);
    canvas.DrawLine(float(x - 2), 0, float(x - 2), float(h - b));
  }
  if (showAddTab) {
    const int s = (h - b) - p;
    canvas.Alpha(AddHover ? a : 0.5f * a);
    canvas.Color(UXRoles().face);
    canvas.DrawRect(float(x), float(p), float(s), float(s));
    canvas.Alpha(a);
    canvas.Color(mojo::Color::Grey);
    canvas.DrawText("+", float(x + mojo::Trunc(0.15 * h)), float(textTop), 0, 0);
  }
  canvas.Color(bgColor);
  // Painted last, over the feet of the tabs.
  canvas.DrawRect(0, float(h - b), float(ControlWidth), float(b));
}

}  // namespace zindle
