/*
 * Checks the names of key and joystick codes, and a poller that keeps joystick devices in slots,
 * reads one current slot and reports fire presses and device changes through callbacks. Most
 * joystick tests swap the source of devices for scripted fakes; the later ones use SDL's virtual
 * joysticks through the platform layer. The source must be in place before a Joysticks is
 * constructed, because construction already opens devices and picks the current slot. After that,
 * device changes show up when CheckAttatched is called, and held buttons turn into callbacks when
 * Update is called.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/events.h"
#include "platform/keyboard.h"
#include "support/app.h"
#include "zindle/arcadeinput.h"

using namespace zindle;

TEST(KeyNames, TableAndRange) {
  const std::pair<int, const char*> named[] = {
      {8, "Back"},    {20, "Caps Lk"}, {27, "Esc"},    {32, "Space"}, {44, ","},      {48, "0"},
      {57, "9"},      {97, "A"},       {122, "Z"},     {127, "Del"},  {12, "Del"},    {19, "Pause"},
      {200, "Pause"}, {186, "F1"},     {197, "F12"},   {204, "nop"},  {207, "Right"}, {208, "Left"},
      {209, "Down"},  {210, "Up"},     {217, "pad1"},  {225, "pad9"}, {226, "pad0"},  {231, "padEquals"},
      {235, "F16"},   {238, "F19"},    {352, "LCtrl"}, {359, "RCmd"},
  };
  for (auto [code, name] : named) EXPECT_EQ(GetKeyString(code), name) << code;
  // Letters are named at their lower-case codes: 97 gives "A", while 65 and 90 give nothing. Codes
  // outside the table, negative or huge, must give an empty string.
  for (int code : {-1, 0, 65, 90, 128, 232, 239, 351, 360, 100000}) EXPECT_EQ(GetKeyString(code), "") << code;
  int count = 0;
  for (int code = 0; code < 360; ++code) count += !GetKeyString(code).empty();
  // The samples above cover only some entries, so the total catches a name gained or lost anywhere
  // else below 360.
  EXPECT_EQ(count, 113);
}

TEST(KeyNames, NameThePlatformsKeyCodes) {
  // The game shows its bindings (platform key codes) by name.
  const std::pair<int, const char*> keys[] = {
      {mojo::Key::Left, "Left"},     {mojo::Key::Right, "Right"},
      {mojo::Key::Up, "Up"},         {mojo::Key::Down, "Down"},
      {mojo::Key::Space, "Space"},   {mojo::Key::Escape, "Esc"},
      {mojo::Key::F1, "F1"},         {mojo::Key::End, "KeyEnd"},
      {mojo::Key::RightGui, "RCmd"}, {mojo::KeyCodeFromSdl('q', 20), "Q"},
  };
  for (auto [code, name] : keys) EXPECT_EQ(GetKeyString(code), name) << code;
}

TEST(JoyNames, TableAndRange) {
  // Button codes start at 0 but their labels start at 1, so code 31 reads "Button 32".
  EXPECT_EQ(GetJoyString(0), "Button 1");
  EXPECT_EQ(GetJoyString(31), "Button 32");
  EXPECT_EQ(GetJoyString(JOY_AXIS0LEFT), "Ax 0 Left");
  EXPECT_EQ(GetJoyString(JOY_AXIS5RIGHT), "Ax 5 Right");
  EXPECT_EQ(GetJoyString(44), "Ht 0 Up");
  EXPECT_EQ(GetJoyString(JOY_HAT0DOWNRIGHT), "Ht 0 DownRight");
  EXPECT_EQ(GetJoyString(JOY_HAT1UPLEFT), "Ht 1 UpLeft");
  EXPECT_EQ(GetJoyString(60), "");
  EXPECT_EQ(GetJoyString(-1), "");
}

namespace {

struct FakePad : JoystickDevice {
  std::string name = "pad";
  bool attached = true, closed = false;
  float axes[6] = {};
  int hats[2] = {};
  std::map<int, bool> down;
  std::map<int, bool> pressed;
  bool Attached() override { return attached; }
  void Close() override { closed = true; }
  std::string Name() override { return name; }
  int NumAxes() override { return 6; }
  int NumButtons() override { return 8; }
  int NumHats() override { return 2; }
  float GetAxis(int a) override { return axes[a]; }
  int GetHat(int h) override { return hats[h]; }
  bool ButtonDown(int b) override { return down[b]; }
  // Reading a press uses it up: the first call returns true and the next false until the test sets
  // it again. ButtonDown, in contrast, keeps answering true while the button is held.
  bool ButtonPressed(int b) override {
    bool p = pressed[b];
    pressed[b] = false;
    return p;
  }
};

// Puts fake devices in the slots given for the life of a test.
struct FakeSlots {
  std::shared_ptr<FakePad> pads[4];
  explicit FakeSlots(std::initializer_list<int> slots) {
    for (int s : slots) pads[s] = std::make_shared<FakePad>();
    // The opener looks in pads at each call, so a test can unplug a device later by clearing its
    // entry; an entry not listed is null, meaning no device. It captures this, so the object must
    // stay where it is while the opener is installed.
    Joysticks::SetOpener([this](int i) -> std::shared_ptr<JoystickDevice> { return pads[i]; });
  }
  // Puts the opener back, since it is shared by all Joysticks and would otherwise point at a dead
  // object in the next test.
  ~FakeSlots() { Joysticks::SetOpener(nullptr); }
};

}  // namespace

TEST(Joysticks, HatsAxesAndButtons) {
  FakeSlots slots({1});
  Joysticks j;
  // Slot 0 is empty, so the first slot with a device becomes the current one.
  EXPECT_EQ(j.CurrentDevice, 1);
  FakePad& pad = *slots.pads[1];
  pad.hats[0] = 3;  // up-right
  EXPECT_TRUE(j.GetJoyKey(JOY_HAT0UPRIGHT, false));
  EXPECT_TRUE(j.GetJoyKey(JOY_HAT0UP, false));
  EXPECT_TRUE(j.GetJoyKey(JOY_HAT0RIGHT, false));
  EXPECT_FALSE(j.GetJoyKey(JOY_HAT0UPLEFT, false));
  EXPECT_FALSE(j.GetJoyKey(JOY_HAT1UP, false));
  pad.hats[0] = 1;  // a straight direction never counts as a diagonal
  EXPECT_FALSE(j.GetJoyKey(JOY_HAT0UPRIGHT, false));
  // Hat values are bit sums: up 1, right 2, down 4, left 8. So 12 is down plus left, and 3 above
  // is up plus right.
  pad.hats[1] = 12;
  EXPECT_TRUE(j.GetJoyKey(JOY_HAT1DOWNLEFT, false));
  EXPECT_TRUE(j.GetJoyKey(JOY_HAT1LEFT, false));

  pad.axes[4] = -1;  // only axes 0..3 are read
  EXPECT_FALSE(j.GetJoyKey(JOY_AXIS4LEFT, false));
  pad.axes[1] = 0.6f;
  EXPECT_TRUE(j.GetJoyKey(JOY_AXIS1RIGHT, false));
  EXPECT_FALSE(j.GetJoyKey(JOY_AXIS1LEFT, false));
  pad.down[3] = true;
  EXPECT_TRUE(j.GetJoyKey(3, false));
  // Button 3 is held but no press was recorded for it, so with true as the second argument holding
  // alone is not enough.
  EXPECT_FALSE(j.GetJoyKey(3, true));
  EXPECT_FALSE(j.GetJoyKey(60, false));
  EXPECT_FALSE(j.GetJoyKey(-1, false));

  // binding capture: axes first (a full ±1 reads as 0), then buttons, then hats
  EXPECT_EQ(j.GetTouched(1), JOY_AXIS1RIGHT);
  pad.axes[1] = 1.0f;
  pad.axes[4] = 0;
  pad.pressed[5] = true;
  EXPECT_EQ(j.GetTouched(1), 5);
  // The press of button 5 was used up by the call before, so capture falls through to the hats,
  // and hat 0 still holds 1, up.
  EXPECT_EQ(j.GetTouched(1), JOY_HAT0UP);
  pad.hats[0] = 0;
  EXPECT_EQ(j.GetTouchedString(1), "Ht 1 DownLeft");
  pad.hats[1] = 0;
  // Button 3 is still held here, so the -1 also shows that capture goes by new presses, not by
  // held buttons.
  EXPECT_EQ(j.GetTouched(1), -1);
  EXPECT_EQ(j.GetTouched(0), -1);
}

TEST(Joysticks, UpdateFiresOncePerPressAndResetRearms) {
  FakeSlots slots({0});
  Joysticks j;
  int fires = 0;
  j.OnFire1 = [&] { ++fires; };
  FakePad& pad = *slots.pads[0];
  // The binding serves directly as a button index, which works because button codes and button
  // indices are the same numbers.
  pad.down[j.BindFire1] = true;
  j.Update();
  j.Update();
  EXPECT_EQ(fires, 1);
  j.UpdateReset();
  j.Update();
  EXPECT_EQ(fires, 1);  // still held since the reset
  pad.down[j.BindFire1] = false;
  // This Update has to see the button released; without it the next press would look like the same
  // hold and not fire.
  j.Update();
  pad.down[j.BindFire1] = true;
  j.Update();
  EXPECT_EQ(fires, 2);
  j.Update();  // an empty callback is fine
}

TEST(Joysticks, DevicesComeAndGo) {
  FakeSlots slots({0, 2});
  slots.pads[2]->name = "second";
  int changes = 0;
  Joysticks j;
  j.OnDevicesChanged = [&] { ++changes; };
  EXPECT_EQ(j.CurrentDevice, 0);
  j.CurrentName("second");
  EXPECT_EQ(j.CurrentDevice, 2);
  EXPECT_EQ(j.CurrentName(), "second");
  EXPECT_EQ(changes, 0);
  // Keeps the fake alive after its entry is cleared, so that closed can still be read.
  auto gone = slots.pads[2];
  gone->attached = false;
  // The device must vanish from the opener as well as report itself detached, or slot 2 could be
  // filled with it again.
  slots.pads[2] = nullptr;
  j.CheckAttatched();
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(gone->closed);
  EXPECT_FALSE(j.Open(2));
  EXPECT_EQ(j.CurrentDevice, 2);        // kept until Current is called...
  EXPECT_FALSE(j.GetJoyKey(0, false));  // ...but it answers nothing
  j.Current(2);
  EXPECT_EQ(j.CurrentDevice, -1);
  EXPECT_EQ(j.GetName(7), "");
}

TEST(Joysticks, AxisText) {
  EXPECT_EQ(Joysticks::Format(-0.75f), "-0.75");
  EXPECT_EQ(Joysticks::Format(0.05f), "+0.5");
  EXPECT_FLOAT_EQ(Joysticks::CorrectAxis(-0.75f), -0.75f);
  // A full deflection reads as 0, the same rule that made capture pass over axis 1 at 1.0.
  EXPECT_EQ(Joysticks::CorrectAxis(1.0f), 0.0f);
  EXPECT_EQ(Joysticks::CorrectAxis(NAN), 0.0f);
}

#include "platform/joystick.h"

TEST(Joysticks, ReadsThePlatformJoystick) {
  const int index = mojo::Joystick::AttachVirtual(2, 8, 1);
  if (index < 0) GTEST_SKIP() << "no virtual joysticks here";
  {
    Joysticks j;
    ASSERT_EQ(j.CurrentDevice, index);
    auto pad = mojo::Joystick::Open(index);  // the same device the poller holds
    ASSERT_TRUE(pad);
    pad->SetVirtualHat(0, 3);
    pad->SetVirtualAxis(1, -1.0f);
    EXPECT_TRUE(j.GetJoyKey(JOY_HAT0UPRIGHT, false));
    EXPECT_TRUE(j.GetJoyKey(JOY_HAT0UP, false));
    // A full deflection does count here: GetJoyKey accepts -1.0 as left, though capture ignores
    // full readings.
    EXPECT_TRUE(j.GetJoyKey(JOY_AXIS1LEFT, false));
    int fires = 0;
    j.OnFire1 = [&] { ++fires; };
    pad->SetVirtualButton(j.BindFire1, true);
    j.Update();
    j.Update();
    EXPECT_EQ(fires, 1);
    int changes = 0;
    j.OnDevicesChanged = [&] { ++changes; };
    mojo::Joystick::DetachVirtual(index);
    j.CheckAttatched();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(j.Open(index));
  }
}

namespace {

// SDL's virtual joysticks as pads plugged into the running program; pulled by name, at
// whatever device index they stand at then. Whatever is left goes with the test.
struct VirtualPads {
  mojo::AppInstance& app = marrow_test::TestApp();
  ~VirtualPads() {
    // Counts down because detaching a device shifts the later indices: going up, removing 0 would
    // move device 1 to 0 and skip it.
    for (int i = mojo::Joystick::Count() - 1; i >= 0; --i) mojo::Joystick::DetachVirtual(i);
  }
  void Plug(const std::string& name) {
    ASSERT_GE(mojo::Joystick::AttachVirtual(2, 8, 1, name), 0) << name;
    // Turns the program's loop once so the platform takes in the change before the test looks at
    // it.
    app.Step(0);
  }
  void Pull(const std::string& name) {
    for (int i = 0; i < mojo::Joystick::Count(); ++i)
      if (auto pad = mojo::Joystick::Open(i); pad && pad->Name() == name) {
        mojo::Joystick::DetachVirtual(pad->DeviceIndex());
        app.Step(0);
        return;
      }
    ADD_FAILURE() << name << " is not plugged in";
  }
  // The open joystick of that name: the one the poller holds.
  std::shared_ptr<mojo::Joystick> Pad(const std::string& name) {
    for (int i = 0; i < mojo::Joystick::Count(); ++i)
      if (auto pad = mojo::Joystick::Open(i); pad && pad->Name() == name) return pad;
    return nullptr;
  }
};

std::vector<std::string> SlotNames(const Joysticks& j) {
  std::vector<std::string> names;
  for (int slot = 0; slot < Joysticks::SLOTS; ++slot) names.push_back(j.GetName(slot));
  return names;
}

}  // namespace

// Pads plugged in and pulled out while the program runs, the loop turning between: a pulled
// pad's slot empties and says so, the pads after it (whose device indices shift down) keep
// their slots and are held once, and a new pad takes a free slot, its own index's when free.
TEST(Joysticks, PadsComeAndGoWhileTheProgramRuns) {
  if (mojo::Joystick::Count() != 0) GTEST_SKIP() << "joysticks are attached here";
  VirtualPads pads;
  pads.Plug("A");
  pads.Plug("B");
  if (!pads.Pad("B")) GTEST_SKIP() << "no virtual joysticks here";
  Joysticks j;
  int changes = 0;
  j.OnDevicesChanged = [&] { ++changes; };
  using Names = std::vector<std::string>;
  EXPECT_EQ(SlotNames(j), (Names{"A", "B", "", ""}));
  const auto heldB = j.Devices[1];

  pads.Pull("A");  // B moves to device index 0
  j.CheckAttatched();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(SlotNames(j), (Names{"", "B", "", ""})) << "B is held once, in its own slot";
  // The same object must stay in the slot: B is neither closed and reopened nor replaced when its
  // index changes.
  EXPECT_EQ(j.Devices[1], heldB);
  EXPECT_FALSE(j.GetJoyKey(4, false)) << "slot 0, the current one, is empty";
  j.CheckAttatched();
  EXPECT_EQ(changes, 1) << "nothing came or went";

  pads.Plug("C");  // device index 1, whose slot B holds
  j.CheckAttatched();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(SlotNames(j), (Names{"C", "B", "", ""}));
  // Code 4 is written out, so the fire check below holds only while the default BindFire1 is 4.
  pads.Pad("C")->SetVirtualButton(4, true);
  int fires = 0;
  j.OnFire1 = [&] { ++fires; };
  j.Update();
  EXPECT_EQ(fires, 1) << "the current slot reads C";
  j.Current(1);
  EXPECT_FALSE(j.GetJoyKey(4, false)) << "B's button is its own";

  // Devices now stand as B 0, C 1, D 2, E 3, F 4. Only slots 2 and 3 are free, so F gets none. The
  // three arrivals count as one change, since one check finds them.
  for (const char* name : {"D", "E", "F"}) pads.Plug(name);
  j.CheckAttatched();
  EXPECT_EQ(SlotNames(j), (Names{"C", "B", "D", "E"}));
  // E drops to index 2 and F to 3. Slot 3 is held by E, so F takes slot 2; D leaving and F
  // arriving in one check are again one change, the fourth.
  pads.Pull("D");  // E and F move down; F finds D's slot free
  j.CheckAttatched();
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(SlotNames(j), (Names{"C", "B", "F", "E"}));
  // Comparing pointers works only because all four slots are filled; two empty slots would compare
  // equal.
  for (int a = 0; a < Joysticks::SLOTS; ++a)
    for (int b = a + 1; b < Joysticks::SLOTS; ++b) EXPECT_NE(j.Devices[a], j.Devices[b]);
}
