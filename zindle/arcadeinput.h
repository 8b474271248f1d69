// Display names of keys and joystick inputs, the JOY_ numbering of joystick inputs, and
// Joysticks: a poller of up to four game controllers with seven bindable actions.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

namespace mojo {
class Joystick;
}

namespace zindle {

constexpr int DIR_UNKNOWN = -1;
constexpr int DIR_LEFT = 1;
constexpr int DIR_RIGHT = 2;
constexpr int DIR_UPDOWN = 3;

// Buttons 0..31, then two directions per axis (0..5), then eight per hat (0..1).
constexpr int JOY_BUTTON0 = 0;
constexpr int JOY_BUTTON31 = 31;
constexpr int JOY_AXIS0LEFT = 32, JOY_AXIS0RIGHT = 33, JOY_AXIS1LEFT = 34, JOY_AXIS1RIGHT = 35;
constexpr int JOY_AXIS2LEFT = 36, JOY_AXIS2RIGHT = 37, JOY_AXIS3LEFT = 38, JOY_AXIS3RIGHT = 39;
constexpr int JOY_AXIS4LEFT = 40, JOY_AXIS4RIGHT = 41, JOY_AXIS5LEFT = 42, JOY_AXIS5RIGHT = 43;
constexpr int JOY_HAT0UP = 44, JOY_HAT0DOWN = 45, JOY_HAT0LEFT = 46, JOY_HAT0RIGHT = 47;
constexpr int JOY_HAT0UPLEFT = 48, JOY_HAT0UPRIGHT = 49, JOY_HAT0DOWNLEFT = 50, JOY_HAT0DOWNRIGHT = 51;
constexpr int JOY_HAT1UP = 52, JOY_HAT1DOWN = 53, JOY_HAT1LEFT = 54, JOY_HAT1RIGHT = 55;
constexpr int JOY_HAT1UPLEFT = 56, JOY_HAT1UPRIGHT = 57, JOY_HAT1DOWNLEFT = 58, JOY_HAT1DOWNRIGHT = 59;
constexpr int JOY_CODES = 60;
constexpr int KEY_NAMES = 360;

// Name of a keyboard key code; "" for codes without a name and outside 0..359.
std::string GetKeyString(int key);
// Name of a JOY_ code; "" outside 0..59.
std::string GetJoyString(int code);

// What Joysticks reads of a game controller. The platform's joystick stands behind it;
// tests put their own in with Joysticks::SetOpener.
class JoystickDevice {
 public:
  virtual ~JoystickDevice() = default;
  virtual bool Attached() = 0;
  virtual void Close() = 0;
  virtual std::string Name() = 0;
  virtual int NumAxes() = 0;
  virtual int NumButtons() = 0;
  virtual int NumHats() = 0;
  virtual float GetAxis(int axis) = 0;  // -1..1
  virtual int GetHat(int hat) = 0;      // bits 1 up, 2 right, 4 down, 8 left
  virtual bool ButtonDown(int button) = 0;
  virtual bool ButtonPressed(int button) = 0;  // true once per press
};

// A pad is held in one slot at most: opening a device that is already open gives the same
// object, and a slot takes only what no slot holds. Device indices are the platform's list
// of what is attached now, which closes up when a pad before the end goes.
class Joysticks {
 public:
  static constexpr int SLOTS = 4;
  using Opener = std::function<std::shared_ptr<JoystickDevice>(int index)>;
  // Replaces how devices are opened (nullptr: the platform's joysticks), over device indices
  // 0 .. indices - 1. For tests.
  static void SetOpener(Opener opener, int indices = SLOTS);

  Joysticks();

  std::function<void()> OnDevicesChanged, OnLeft, OnRight, OnUp, OnDown, OnBack, OnFire1, OnFire2;

  int CurrentDevice = -1;
  std::array<std::shared_ptr<JoystickDevice>, SLOTS> Devices;
  int BindUp = 0, BindDown = 1, BindLeft = 2, BindRight = 3, BindFire1 = 4, BindFire2 = 6, BindBack = 5;

  // Empties the slots of pads that went, then gives each attached pad no slot holds a free
  // slot: its own index's when that is free, else the lowest.
  void CheckAttatched();
  void Up(int code) { BindUp = code; }
  void Down(int code) { BindDown = code; }
  void Left(int code) { BindLeft = code; }
  void Right(int code) { BindRight = code; }
  void Fire1(int code) { BindFire1 = code; }
  void Fire2(int code) { BindFire2 = code; }
  void Back(int code) { BindBack = code; }

  void Update();
  void UpdateReset();
  bool GetJoyKey(int code, bool pressed);
  int GetTouched(int device);
  std::string GetTouchedString(int device) { return GetJoyString(GetTouched(device)); }
  bool Open(int slot) const;
  void Current(int slot);
  void CurrentName(const std::string& name);
  std::string CurrentName() const { return GetName(CurrentDevice); }
  std::string GetName(int slot) const;
  static float CorrectAxis(float value);
  static std::string Format(float value);
  void DebugPrint() const;

 private:
  // Left, right, up, down, fire 1, fire 2, back: the order of polling.
  std::array<bool, 7> wasActive_{};
};

}  // namespace zindle
