// Joysticks over SDL's joystick API (game controllers are not used).
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace mojo {

// Hat bits; diagonals combine them.
struct JoystickHat {
  static constexpr int Centered = 0;
  static constexpr int Up = 1;
  static constexpr int Right = 2;
  static constexpr int Down = 4;
  static constexpr int Left = 8;
};

class Joystick {
 public:
  // Device indices run 0 .. Count() - 1 over what is attached now; they shift down when a
  // joystick before them goes.
  static int Count();
  // Opens the joystick at that device index; null when there is none. A joystick is known by
  // SDL's instance id, which stays its own while it is attached: opening it again, at any
  // index, gives the same object while that is open.
  static std::shared_ptr<Joystick> Open(int index);

  ~Joystick();
  Joystick(const Joystick&) = delete;
  Joystick& operator=(const Joystick&) = delete;

  bool Attached() const;
  // Where it stands in the device list now; -1 once it is closed or gone.
  int DeviceIndex() const;
  void Close();
  std::string Name() const;
  int NumAxes() const;
  int NumButtons() const;
  int NumHats() const;
  float GetAxis(int axis) const;  // -1 .. 1
  int GetHat(int hat) const;      // JoystickHat bits
  bool ButtonDown(int button) const;
  // True once per press: when the button is down now and was up at the previous call.
  bool ButtonPressed(int button);

  // Tests: attaches a virtual joystick (SDL's own), named when a name is given, returning its
  // device index or -1. Set its state with SetVirtual*; the state is seen after the next
  // event pump. Detach takes the index it stands at then (DeviceIndex of the open one).
  static int AttachVirtual(int axes, int buttons, int hats, const std::string& name = {});
  static void DetachVirtual(int deviceIndex);
  bool SetVirtualAxis(int axis, float value);
  bool SetVirtualButton(int button, bool down);
  bool SetVirtualHat(int hat, int bits);

 private:
  Joystick() = default;
  void* joy_ = nullptr;  // SDL_Joystick
  int id_ = -1;          // SDL's instance id
  std::vector<bool> wasDown_;
};

}  // namespace mojo
