/*
 * Wraps SDL joysticks in shared objects that are polled for axes, hats and buttons. Opening turns
 * a shifting device index into a lasting instance id, and a table of weak pointers under that id
 * lets a second open find the same object. Reads on a closed joystick give zero, false or an empty
 * name. The virtual joystick functions feed state in through SDL, to be read back by the same
 * getters.
 */
#include "platform/joystick.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <map>

namespace mojo {

namespace {

bool EnsureJoystickSubsystem() {
  if (SDL_WasInit(SDL_INIT_JOYSTICK)) return true;
  return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

// By instance id: a device index names another joystick once one before it goes.
std::map<SDL_JoystickID, std::weak_ptr<Joystick>>& OpenJoysticks() {
  // Weak pointers keep the table from holding a joystick open after its last owner lets go.
  static std::map<SDL_JoystickID, std::weak_ptr<Joystick>> open;
  return open;
}

SDL_Joystick* J(void* p) { return static_cast<SDL_Joystick*>(p); }

}  // namespace

int Joystick::Count() { return EnsureJoystickSubsystem() ? std::max(0, SDL_NumJoysticks()) : 0; }

std::shared_ptr<Joystick> Joystick::Open(int index) {
  // Count also starts the subsystem, so it must run before the other SDL calls here.
  if (index < 0 || index >= Count()) return nullptr;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  if (id < 0) return nullptr;
  auto& open = OpenJoysticks();
  // An object that was closed while still owned can be locked but is not attached, so it is passed
  // over and a new one takes its entry.
  if (auto it = open.find(id); it != open.end())
    if (auto j = it->second.lock(); j && j->Attached()) return j;
  SDL_Joystick* sj = SDL_JoystickOpen(index);
  if (!sj) return nullptr;
  std::shared_ptr<Joystick> j(new Joystick());
  j->joy_ = sj;
  j->id_ = SDL_JoystickInstanceID(sj);
  // Every button starts as up, so one already held at opening counts as a press on the first
  // ButtonPressed call.
  j->wasDown_.assign(size_t(std::max(0, SDL_JoystickNumButtons(sj))), false);
  open[j->id_] = j;
  return j;
}

Joystick::~Joystick() { Close(); }

bool Joystick::Attached() const { return joy_ && SDL_JoystickGetAttached(J(joy_)); }

int Joystick::DeviceIndex() const {
  if (!Attached()) return -1;
  // The index is searched for each time because it shifts: a joystick opened at 2 stands at 1
  // after the one at 0 goes.
  for (int i = 0, n = Count(); i < n; ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id_) return i;
  return -1;
}

void Joystick::Close() {
  if (!joy_) return;
  // Shutting the subsystem down closes SDL's joysticks itself, so the pointer must not be passed
  // to SDL after that.
  if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickClose(J(joy_));
  joy_ = nullptr;
  auto& open = OpenJoysticks();
  // The entry has expired when the destructor leads here. After an explicit Close the object still
  // has an owner, so its entry stays until Open replaces it.
  if (auto it = open.find(id_); it != open.end() && it->second.expired()) open.erase(it);
}

std::string Joystick::Name() const {
  const char* n = joy_ ? SDL_JoystickName(J(joy_)) : nullptr;
  return n ? n : "";
}

int Joystick::NumAxes() const { return joy_ ? std::max(0, SDL_JoystickNumAxes(J(joy_))) : 0; }
int Joystick::NumButtons() const { return joy_ ? std::max(0, SDL_JoystickNumButtons(J(joy_))) : 0; }
int Joystick::NumHats() const { return joy_ ? std::max(0, SDL_JoystickNumHats(J(joy_))) : 0; }

float Joystick::GetAxis(int axis) const {
  if (!joy_ || axis < 0 || axis >= NumAxes()) return 0;
  SDL_JoystickUpdate();
  int v = SDL_JoystickGetAxis(J(joy_), axis);
  // The raw range is uneven, -32768 to 32767, so each side has its own divisor and both ends reach
  // exactly -1 and 1.
  return std::clamp(v < 0 ? v / 32768.0f : v / 32767.0f, -1.0f, 1.0f);
}

int Joystick::GetHat(int hat) const {
  if (!joy_ || hat < 0 || hat >= NumHats()) return 0;
  SDL_JoystickUpdate();
  // SDL's hat bits are ours: up 1, right 2, down 4, left 8.
  return SDL_JoystickGetHat(J(joy_), hat) & 15;
}

bool Joystick::ButtonDown(int button) const {
  if (!joy_ || button < 0 || button >= NumButtons()) return false;
  SDL_JoystickUpdate();
  return SDL_JoystickGetButton(J(joy_), button) != 0;
}

bool Joystick::ButtonPressed(int button) {
  // Checks the size fixed at opening, which still holds after Close; ButtonDown then gives false.
  // Polls that find up, down, down, up, down return false, true, false, false, true. A press and
  // release between two calls is not seen.
  if (button < 0 || size_t(button) >= wasDown_.size()) return false;
  bool down = ButtonDown(button);
  bool pressed = down && !wasDown_[size_t(button)];
  wasDown_[size_t(button)] = down;
  return pressed;
}

int Joystick::AttachVirtual(int axes, int buttons, int hats, const std::string& name) {
  if (!EnsureJoystickSubsystem()) return -1;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = Uint16(std::clamp(axes, 0, 0xFFFF));
  desc.nbuttons = Uint16(std::clamp(buttons, 0, 0xFFFF));
  desc.nhats = Uint16(std::clamp(hats, 0, 0xFFFF));
  // Without a name, SDL chooses one.
  desc.name = name.empty() ? nullptr : name.c_str();
  return SDL_JoystickAttachVirtualEx(&desc);
}

void Joystick::DetachVirtual(int deviceIndex) {
  if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickDetachVirtual(deviceIndex);
}

bool Joystick::SetVirtualAxis(int axis, float value) {
  if (!joy_) return false;
  // NaN is the one value unequal to itself; it becomes 0 because converting it to an integer is
  // undefined. The scaling mirrors GetAxis, so -1 is sent as -32768 and 0.5 as 16383.
  value = value == value ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
  return SDL_JoystickSetVirtualAxis(J(joy_), axis, Sint16(value < 0 ? value * 32768 : value * 32767)) == 0;
}

bool Joystick::SetVirtualButton(int button, bool down) {
  return joy_ && SDL_JoystickSetVirtualButton(J(joy_), button, down ? 1 : 0) == 0;
}

bool Joystick::SetVirtualHat(int hat, int bits) {
  return joy_ && SDL_JoystickSetVirtualHat(J(joy_), hat, Uint8(bits & 15)) == 0;
}

}  // namespace mojo
