// A control's mouse state machine, driven through the application's dispatch: the window
// hands the events to the app view, the page picks the control.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core_support.h"

namespace {

using mojo::EventType;

// Holds no button, as the test derives it from the event type.
struct Step {
  int type;
  int x, y;
  mojo::Vec2i wheel{};
};

// The state expected after the whole script. mouseX is relative to the probe and may lie outside
// it: page x 150 gives 50 and 300 gives 200. hooks lists the calls in order, so an extra or
// missing call fails the row. A release outside after a press still leaves one click, while a
// release without a press leaves none.
struct MouseRow {
  const char* name;
  std::vector<Step> script;
  std::function<void(Probe&)> before;  // after the first step
  bool hover, held, selected;
  int clicks, hoverChanges, renders;
  const char* hooks;
  int mouseX;
};

// The probe covers (100, 50)-(200, 90) of the page; (300, 200) is empty page.
const MouseRow kRows[] = {
    {"press and release inside",
     {{EventType::MouseMove, 150, 70}, {EventType::MouseDown, 150, 70}, {EventType::MouseUp, 150, 70}},
     nullptr,
     true,
     false,
     true,
     1,
     3,
     3,
     "enter move down up move",
     50},
    {"release outside after a press",
     {{EventType::MouseMove, 150, 70}, {EventType::MouseDown, 150, 70}, {EventType::MouseUp, 300, 200}},
     nullptr,
     false,
     false,
     true,
     1,
     2,
     3,
     "enter move down up",
     200},
    {"release without press",
     {{EventType::MouseMove, 150, 70}, {EventType::MouseUp, 150, 70}},
     nullptr,
     true,
     false,
     false,
     0,
     1,
     1,
     "enter move up move",
     50},
    {"horizontal wheel",
     {{EventType::MouseMove, 150, 70}, {EventType::MouseWheel, 150, 70, {1, 0}}},
     nullptr,
     false,
     false,
     false,
     0,
     1,
     1,
     "enter move wheelx",
     50},
    {"vertical wheel",
     {{EventType::MouseMove, 150, 70}, {EventType::MouseWheel, 150, 70, {0, -2}}},
     nullptr,
     false,
     false,
     false,
     0,
     2,
     2,
     "enter move wheel",
     50},
    {"bottom-right corner is inside",
     {{EventType::MouseMove, 150, 70}, {EventType::MouseMove, 200, 90}},
     nullptr,
     true,
     false,
     false,
     0,
     1,
     1,
     "enter move enter move",
     100},
    {"every move calls enter or leave",
     {{EventType::MouseMove, 150, 70}, {EventType::MouseMove, 160, 70}, {EventType::MouseMove, 300, 200}},
     nullptr,
     false,
     false,
     false,
     0,
     2,
     2,
     "enter move enter move leave move",
     200},
    {"disabled keeps its state",
     {{EventType::MouseMove, 150, 70}, {EventType::MouseMove, 160, 75}, {EventType::MouseDown, 160, 75}},
     [](Probe& p) { p.Enabled(false); },
     true,
     false,
     false,
     0,
     1,
     1,
     "enter move",
     50},
    {"inactive keeps its state",
     {{EventType::MouseMove, 150, 70}, {EventType::MouseMove, 160, 75}, {EventType::MouseDown, 160, 75}},
     [](Probe& p) { p.IsActive(false); },
     true,
     false,
     false,
     0,
     1,
     1,
     "enter move",
     50},
};

TEST(ControlMouse, ScriptTable) {
  for (const MouseRow& row : kRows) {
    SCOPED_TRACE(row.name);
    // A new stage for each row, as hover, held and selected would otherwise carry over.
    Stage s;
    auto p = s.Add(100, 50, 100, 40);
    // Adding the probe lays the page out, so the counts are cleared to leave only what the script
    // causes.
    s.ResetCounts();
    for (size_t i = 0; i < row.script.size(); ++i) {
      const Step& st = row.script[i];
      // Only presses and releases carry a button; moves and wheel steps are sent with 0.
      const int button =
          st.type == EventType::MouseDown || st.type == EventType::MouseUp ? mojo::MouseButton::Left : 0;
      s.app.DispatchMouse(&s.window, st.type, {st.x, st.y}, button, st.wheel);
      // Runs once the probe is hovered, so the rows that switch it off show that the hover state
      // stays and that later events add no hook.
      if (i == 0 && row.before) row.before(*p);
    }
    EXPECT_EQ(p->Hover, row.hover);
    EXPECT_EQ(p->MouseHeld, row.held);
    EXPECT_EQ(p->selected, row.selected);
    EXPECT_EQ(p->clicks, row.clicks);
    EXPECT_EQ(p->hoverChanges, row.hoverChanges);
    EXPECT_EQ(s.Renders(), row.renders);
    EXPECT_EQ(p->Hooks(), row.hooks);
    EXPECT_EQ(p->MouseX, row.mouseX);
  }
}

TEST(ControlMouse, WheelStepsAndPressPosition) {
  Stage s;
  auto p = s.Add(100, 50, 100, 40);
  // The probe starts at (100, 50), so this point is (50, 20) inside it.
  s.ui.Move(150, 70);
  s.ui.Wheel(1, 0);
  // The horizontal step is stored with its sign turned, the vertical one below as it comes.
  EXPECT_EQ(p->WheelX, -1);
  // A wheel step ends the hover, so the pointer enters again before the next one.
  s.ui.Move(150, 70);
  s.ui.Wheel(0, -2);
  EXPECT_EQ(p->WheelY, -2);
  EXPECT_EQ(p->WheelX, -1);  // untouched by the vertical step
  s.ui.Press(120, 60);
  // Press positions are relative to the probe: 120 - 100 and 60 - 50.
  EXPECT_EQ(p->PressX, 20);
  EXPECT_EQ(p->PressY, 10);
  EXPECT_TRUE(p->MouseHeld);
  EXPECT_FALSE(p->Hover);  // hover comes back with the next move
  s.ui.Move(121, 60);
  EXPECT_TRUE(p->Hover);
  EXPECT_TRUE(p->MouseOver());
}

}  // namespace
