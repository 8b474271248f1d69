/*
 * Names key and joystick codes, keeps the attached joysticks in a fixed set of slots and turns the
 * current one's state into callbacks. CheckAttatched fills and clears the slots, and CurrentDevice
 * picks the one that GetJoyKey reads. Update polls the bound codes through GetJoyKey and compares
 * them with the previous round, so it has to be called regularly. GetTouched works the other way
 * round, from a device's state to a code that can be bound. Buttons, axis halves and hat
 * directions share one run of codes, whose order the name table, GetJoyKey and GetTouched must
 * agree on.
 */
#include "zindle/arcadeinput.h"

#include <algorithm>
#include <cmath>

#include "platform/strings.h"

namespace zindle {

// The platform's joysticks behind JoystickDevice (arcadeinput_platform.cpp): the same
// object for a pad while it is open.
std::shared_ptr<JoystickDevice> OpenPlatformJoystick(int index);
int PlatformJoystickCount();

namespace {

// Codes not set here keep an empty name, which GetKeyString returns just as it does for a code out
// of range.
std::array<std::string, KEY_NAMES> MakeKeyNames() {
  std::array<std::string, KEY_NAMES> n;
  n[8] = "Back";
  n[9] = "Tab";
  n[12] = "Del";
  n[13] = "Ret";
  n[19] = "Pause";
  n[20] = "Caps Lk";
  n[27] = "Esc";
  n[32] = "Space";
  n[39] = "Apostrophe";
  n[44] = ",";
  n[45] = "Minus";
  n[46] = "Period";
  n[47] = "Slash";
  n[59] = "SemiColon";
  n[61] = "Equals";
  n[91] = "LBracket";
  n[92] = "BSlash";
  n[93] = "RBracket";
  n[96] = "Backquote";
  n[127] = "Del";
  n[167] = "Tilde";
  n[185] = "CapsLock";
  n[198] = "PrintScreen";
  n[199] = "ScrollLock";
  n[200] = "Pause";
  n[201] = "Insert";
  n[202] = "Home";
  n[203] = "PageUp";
  n[204] = "nop";
  n[205] = "KeyEnd";
  n[206] = "PageDown";
  n[207] = "Right";
  n[208] = "Left";
  n[209] = "Down";
  n[210] = "Up";
  n[211] = "padNumLock";
  n[212] = "padDivide";
  n[213] = "padMultiply";
  n[214] = "padMinus";
  n[215] = "padPlus";
  n[216] = "padEnter";
  n[226] = "pad0";
  n[227] = "padPeriod";
  n[231] = "padEquals";
  n[352] = "LCtrl";
  n[353] = "LShift";
  n[354] = "LAlt";
  n[355] = "LCmd";
  n[356] = "RCtrl";
  n[357] = "RShift";
  n[358] = "RAlt";
  n[359] = "RCmd";
  for (int i = 0; i <= 9; ++i) n[48 + i] = std::string(1, char('0' + i));
  // Letter keys have the lower-case character codes from 97 but are shown as capitals.
  for (int i = 0; i < 26; ++i) n[97 + i] = std::string(1, char('A' + i));
  for (int i = 0; i < 12; ++i) n[186 + i] = "F" + std::to_string(i + 1);
  for (int i = 0; i < 9; ++i) n[217 + i] = "pad" + std::to_string(i + 1);
  for (int i = 0; i < 4; ++i) n[235 + i] = "F" + std::to_string(16 + i);
  return n;
}

std::array<std::string, JOY_CODES> MakeJoyNames() {
  std::array<std::string, JOY_CODES> n;
  for (int i = 0; i < 32; ++i) n[i] = "Button " + std::to_string(i + 1);
  for (int a = 0; a < 6; ++a) {
    // An axis takes two codes, left then right: code 37 is 33 + 2 * 2, "Ax 2 Right". Axes and hats
    // are numbered from 0, buttons from 1.
    n[32 + 2 * a] = "Ax " + std::to_string(a) + " Left";
    n[33 + 2 * a] = "Ax " + std::to_string(a) + " Right";
  }
  // This order is also that of the direction enum in GetJoyKey and the offsets in GetTouched;
  // change them together. Code 55 is 44 + 8 + 3, "Ht 1 Right".
  static const char* dirs[8] = {"Up", "Down", "Left", "Right", "UpLeft", "UpRight", "DownLeft", "DownRight"};
  for (int h = 0; h < 2; ++h)
    for (int d = 0; d < 8; ++d) n[44 + 8 * h + d] = "Ht " + std::to_string(h) + " " + dirs[d];
  return n;
}

const std::array<std::string, KEY_NAMES>& KeyNames() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static const auto names = MakeKeyNames();
  return names;
}

const std::array<std::string, JOY_CODES>& JoyNames() {
  static const auto names = MakeJoyNames();
  return names;
}

}  // namespace

std::string GetKeyString(int key) {
  if (key < 0 || key >= KEY_NAMES) return "";
  return KeyNames()[key];
}

std::string GetJoyString(int code) {
  if (code < 0 || code >= JOY_CODES) return "";
  return JoyNames()[code];
}

// --- Joysticks -------------------------------------------------------------------------

namespace {
struct CustomSource {
  Joysticks::Opener open;
  int indices = 0;
};
CustomSource& Custom() {
  static CustomSource source;
  return source;
}

// An empty opener selects the platform's joysticks, and the custom count is then ignored.
int DeviceCount() { return Custom().open ? Custom().indices : PlatformJoystickCount(); }

std::shared_ptr<JoystickDevice> OpenDevice(int index) {
  if (Custom().open) return Custom().open(index);
  return OpenPlatformJoystick(index);
}
}  // namespace

// The source is shared by all Joysticks objects. Devices already in slots stay there; the new
// source is first asked at the next CheckAttatched.
void Joysticks::SetOpener(Opener opener, int indices) { Custom() = {std::move(opener), indices}; }

Joysticks::Joysticks() {
  mojo::Print("New JoystickDevice");
  // The slots must be filled before the search below, which takes the first occupied one and
  // leaves -1 when there is none.
  CheckAttatched();
  CurrentDevice = -1;
  for (int i = 0; i < SLOTS; ++i)
    if (Devices[i]) {
      CurrentDevice = i;
      break;
    }
}

void Joysticks::CheckAttatched() {
  bool changed = false;
  // Detached devices go first, so that their slots are free for the scan below.
  for (auto& d : Devices) {
    if (d && !d->Attached()) {
      d->Close();
      d.reset();
      changed = true;
    }
  }
  // Devices are told apart by address. The opener must therefore return the same object for a pad
  // that is still open, or that pad would take a second slot.
  const auto holds = [this](const JoystickDevice* d) {
    return std::any_of(Devices.begin(), Devices.end(), [d](const auto& h) { return h.get() == d; });
  };
  const auto anyFree = [&] { return holds(nullptr); };
  for (int index = 0, n = DeviceCount(); index < n && anyFree(); ++index) {
    auto d = OpenDevice(index);
    if (!d || !d->Attached() || holds(d.get())) continue;
    // A pad prefers the slot of its own index, so pad 2 lands in slot 2 when that is free;
    // otherwise it takes the lowest free slot.
    int slot = index < SLOTS && !Devices[index] ? index : 0;
    while (Devices[slot]) ++slot;  // one is free
    Devices[slot] = std::move(d);
    changed = true;
  }
  for (int slot = 0; slot < SLOTS; ++slot)
    if (Devices[slot]) mojo::Print("joystick " + std::to_string(slot) + " attatched");
  // Called once, after the slots have settled, so the callback sees the final set.
  if (changed && OnDevicesChanged) OnDevicesChanged();
}

bool Joysticks::GetJoyKey(int code, bool pressed) {
  if (code < 0 || CurrentDevice < 0 || CurrentDevice > 3 || !Devices[CurrentDevice]) return false;
  JoystickDevice& d = *Devices[CurrentDevice];
  // The pressed flag matters for buttons only; axes and hats report their present position either
  // way.
  if (code <= JOY_BUTTON31) return pressed ? d.ButtonPressed(code) : d.ButtonDown(code);
  if (code <= JOY_AXIS5RIGHT) {
    // Two codes share an axis: JOY_AXIS0LEFT + 5 gives axis 2, whose left code is JOY_AXIS0LEFT +
    // 4, so it stands for the right half and needs a value above 0.5.
    const int axis = (code - JOY_AXIS0LEFT) / 2;
    if (axis > 3) return false;
    const float v = d.GetAxis(axis);
    const int left = JOY_AXIS0LEFT + 2 * axis;
    return (v < -0.5f && code == left) || (v > 0.5f && code == left + 1);
  }
  if (code >= JOY_CODES) return false;
  const int hat = code < JOY_HAT1UP ? 0 : 1;
  const int dir = code - (hat == 0 ? JOY_HAT0UP : JOY_HAT1UP);  // up, down, left, right, ul, ur, dl, dr
  enum { U = 0, D = 1, L = 2, R = 3, UL = 4, UR = 5, DL = 6, DR = 7 };
  // The hat value is a sum of bits: 1 up, 2 right, 4 down, 8 left. A diagonal also satisfies its
  // two plain directions, so 9 answers to up, left and up-left, while plain up does not answer to
  // a diagonal code.
  switch (d.GetHat(hat)) {
    case 1: return dir == U;
    case 2: return dir == R;
    case 4: return dir == D;
    case 8: return dir == L;
    case 3: return dir == UR || dir == U || dir == R;
    case 6: return dir == DR || dir == D || dir == R;
    case 9: return dir == UL || dir == U || dir == L;
    case 12: return dir == DL || dir == D || dir == L;
    default: return false;
  }
}

void Joysticks::Update() {
  const int binds[7] = {BindLeft, BindRight, BindUp, BindDown, BindFire1, BindFire2, BindBack};
  std::function<void()>* calls[7] = {&OnLeft, &OnRight, &OnUp, &OnDown, &OnFire1, &OnFire2, &OnBack};
  bool now[7];
  // All states are read before any callback runs, so a callback that changes a binding or the
  // current device does not affect this round.
  for (int i = 0; i < 7; ++i) now[i] = GetJoyKey(binds[i], false);
  // A callback fires only on the change from inactive to active; holding a control does not repeat
  // it.
  for (int i = 0; i < 7; ++i)
    if (now[i] && !wasActive_[i] && *calls[i]) (*calls[i])();
  for (int i = 0; i < 7; ++i) wasActive_[i] = now[i];
}

// Marking every control as active keeps one that is still held from firing at the next Update; it
// must be let go and used again.
void Joysticks::UpdateReset() { wasActive_.fill(true); }

int Joysticks::GetTouched(int device) {
  if (device < 0 || device > 3 || !Devices[device]) return -1;
  JoystickDevice& d = *Devices[device];
  // Axes are tried first, then buttons, then hats, and the first hit wins.
  for (int i = 0, n = d.NumAxes(); i < n; ++i) {
    const float c = CorrectAxis(d.GetAxis(i));
    if (c < -0.5f) return JOY_AXIS0LEFT + 2 * i;
    if (c > 0.5f) return JOY_AXIS0LEFT + 2 * i + 1;
  }
  for (int b = 0, n = d.NumButtons(); b < n; ++b)
    if (d.ButtonPressed(b)) return b;
  for (int j = 0, n = d.NumHats(); j < n; ++j) {
    const int base = JOY_HAT0UP + 8 * j;
    // A diagonal returns its own code rather than one of its two directions: 12, down plus left,
    // gives base + 6.
    switch (d.GetHat(j)) {
      case 1: return base;
      case 4: return base + 1;
      case 8: return base + 2;
      case 2: return base + 3;
      case 9: return base + 4;
      case 3: return base + 5;
      case 12: return base + 6;
      case 6: return base + 7;
      default: break;
    }
  }
  return -1;
}

bool Joysticks::Open(int slot) const { return slot >= 0 && slot <= 3 && Devices[slot] != nullptr; }

void Joysticks::Current(int slot) {
  // An empty or invalid slot leaves the selection as it was; the next line then clears it if its
  // device has gone.
  if (slot >= 0 && slot <= 3 && Devices[slot]) CurrentDevice = slot;
  if (CurrentDevice < 0 || CurrentDevice > 3 || !Devices[CurrentDevice]) CurrentDevice = -1;
}

void Joysticks::CurrentName(const std::string& name) {
  CheckAttatched();
  for (int i = 0; i < 4; ++i) {
    // When two pads share a name, the lowest slot wins. Without a match the selection is left
    // alone.
    if (GetName(i) == name) {
      Current(i);
      return;
    }
  }
}

std::string Joysticks::GetName(int slot) const {
  if (slot < 0 || slot > 3 || !Devices[slot]) return "";
  return Devices[slot]->Name();
}

float Joysticks::CorrectAxis(float value) {
  const float m = std::fabs(value);
  // The test is negated because comparisons with NaN are false; the bound also keeps the integer
  // conversion below in range.
  if (!(m < 1e9f)) return 0;  // NaN or far outside an axis
  // Keeps two decimals and drops the whole part: 0.756 gives 0.75, 1.25 gives 0.25 and 1.0 gives
  // 0. The sign is put back afterwards.
  const float frac = float((int64_t(m * 100.0f) % 100) / 100.0);
  return value < 0 ? -frac : value > 0 ? frac : 0.0f;
}

std::string Joysticks::Format(float value) {
  const float m = std::fabs(value) * 100.0f;
  // Converting NaN or a huge value to an integer is undefined, so those count as zero hundredths.
  const int64_t hundredths = m < 1e15f ? int64_t(m) : 0;
  return std::string(value >= 0 ? "+" : "-") + std::to_string(hundredths / 100) + "." +
         std::to_string(hundredths % 100);
}

void Joysticks::DebugPrint() const {
  mojo::Print("up " + GetJoyString(BindUp));
  mojo::Print("down " + GetJoyString(BindDown));
  mojo::Print("left " + GetJoyString(BindLeft));
  mojo::Print("right " + GetJoyString(BindRight));
  mojo::Print("f1 " + GetJoyString(BindFire1));
  mojo::Print("f2 " + GetJoyString(BindFire2));
  mojo::Print("back " + GetJoyString(BindBack));
}

}  // namespace zindle
