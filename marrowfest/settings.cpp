// The settings file: window placement, the version that wrote it and the key bindings.
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "marrowfest/mywindow.h"
#include "platform/events.h"
#include "platform/filesystem.h"
#include "platform/maths.h"
#include "platform/strings.h"

namespace my2dApp {

namespace {
const std::string DESKTOP = "DesktopWindow";
const std::string WINDOW = "Window";
const std::string KEYS = "Keys";

struct SavedFrame {
  int x, y, width, height;
};

// The key bindings, in the order the file lists them, with their defaults.
struct Binding {
  const char* key;
  int SettingsState::*field;
  int def;
};
constexpr Binding BINDINGS[] = {
    {"Left", &SettingsState::KeyLeft, 208}, {"Right", &SettingsState::KeyRight, 207},
    {"Up", &SettingsState::KeyUp, 210},     {"Down", &SettingsState::KeyDown, 209},
    {"Fire1", &SettingsState::KeyFire, 32}, {"Back", &SettingsState::KeyBack, 27},
};
static_assert(std::size(BINDINGS) == 6);

// The codes a key gives (mojo::KeyCodeFromSdl): below 128 SDL's character keys (Backspace,
// Tab, Enter, Escape, the printable characters with the letters in lower case, Delete),
// above it 128 plus a scancode from the first letter key's (4) to the last code.
struct CodeRange {
  int lo, hi;
};
constexpr CodeRange KEY_CODES[] = {{8, 9},   {13, 13},  {27, 27},
                                   {32, 64}, {91, 127}, {132, mojo::Key::Count - 1}};
static_assert(std::size(KEY_CODES) == 6);

bool KeyGivesCode(int code) {
  return std::any_of(std::begin(KEY_CODES), std::end(KEY_CODES),
                     [code](const CodeRange& r) { return code >= r.lo && code <= r.hi; });
}

// A binding no key can press would leave the hero without that move: its default instead.
// A value that is not a number at all ("abc", "", "+5", " 27") is no key's code either and
// is said the same way; the settings object keeps it as text, untyped.
int ReadBinding(zindle::UXIni& ini, const Binding& b) {
  const int code = ini.GetInt(KEYS, b.key, b.def);
  const int pos = ini.GetKeyPos(KEYS, b.key);
  if (!ini.Used(pos)) return code;
  std::string value;
  if (ini.Kind(pos) == zindle::UXIni::KIND_INT) {
    if (KeyGivesCode(code)) return code;
    value = mojo::Str(code);
  } else {
    value = ini.Text(pos);
    // Digits that no Int holds: the settings object has said so, naming the default.
    const size_t first = value.starts_with('-') ? 1 : 0;
    if (first < value.size() && value[first] >= '0' && value[first] <= '9') return b.def;
  }
  mojo::Print("settings: " + KEYS + " " + b.key + "=" + value + " is a code no key gives; " +
              mojo::Str(b.def) + " is used");
  return b.def;
}

// The numbers of a section's frame as the file holds them.
SavedFrame ReadFrame(zindle::UXIni& ini, const std::string& section, const SavedFrame& def) {
  return {ini.GetInt(section, "X", def.x), ini.GetInt(section, "Y", def.y),
          ini.GetInt(section, "Width", def.width), ini.GetInt(section, "Height", def.height)};
}

// A frame value the display can show, else its default with a message: a hand-edited or
// foreign file (a window of 34464 pixels, a place far off the screen) would otherwise give
// a window out of sight or too big to draw, which the close then saves back.
int OnDisplay(const std::string& section, const char* key, int v, int def, int lo, int hi) {
  if (v >= lo && v <= hi) return v;
  mojo::Print("settings: " + section + " " + key + "=" + mojo::Str(v) + " is outside the display (" +
              mojo::Str(lo) + " to " + mojo::Str(hi) + "); " + mojo::Str(def) + " is used");
  return def;
}

// A frame's place on the display, its size at most the display's.
SavedFrame OnDisplay(const std::string& section, const SavedFrame& f, const SavedFrame& def, int displayW,
                     int displayH) {
  return {OnDisplay(section, "X", f.x, def.x, 0, displayW - 1),
          OnDisplay(section, "Y", f.y, def.y, 0, displayH - 1),
          OnDisplay(section, "Width", f.width, def.width, 1, displayW),
          OnDisplay(section, "Height", f.height, def.height, 1, displayH)};
}
// The game's saves start from its own sections alone. A foreign file (another program's
// settings, or junk) can fill the object's 32 section and key names at load and leave no
// room for the game's own; and what was only loaded, never read, is not written anyway.
void StartFromOwnSections(zindle::UXIni& ini) { ini.Reset(); }
}  // namespace

void MyWindow::LoadIni() {
  Keys.WindowedX = 50;
  Keys.WindowedY = 50;
  Keys.WindowedWidth = WINDOW_WIDTH;
  Keys.WindowedHeight = WINDOW_HEIGHT;
  Keys.InFullscreen = false;
  const std::string folder = mojo::DataDir();
  if (folder.empty()) {
    // Without a home there is no settings folder; the defaults hold and nothing is saved.
    mojo::Print("load ini: no home folder, so no settings can be kept");
    Settings.reset();
    for (const Binding& b : BINDINGS) Keys.*b.field = b.def;
    return;
  }
  const std::string path = folder + Name;
  mojo::Print("load ini:" + path);
  Settings = std::make_unique<zindle::UXIni>(path);
  Settings->Load();
  zindle::UXIni& ini = *Settings;
  const std::string version = ini.GetString("Version", "Current", "1.01");
  const SavedFrame defaults{50, 50, WINDOW_WIDTH, WINDOW_HEIGHT};

  // A window frame is kept only from a file of this version, and "Window" "X" of -99 (or
  // none) says there is none. Each number is read once, so that a value that falls back
  // says so once, naming the value used, and the rest of the frame stays.
  const bool sameVersion = version == Ver;
  const bool hasX = sameVersion && ini.Used(ini.GetKeyPos(WINDOW, "X"));
  const SavedFrame saved = hasX ? ReadFrame(ini, WINDOW, defaults) : defaults;
  if (hasX && saved.x != -99) {
    // The saved frames are in drawable pixels; the window is placed in window units.
    const float scale = PixelScale() > 0 ? PixelScale() : 1.0f;
    const int displayW = mojo::Trunc(float(DesktopWidth()) * std::max(scale, 1.0f));
    const int displayH = mojo::Trunc(float(DesktopHeight()) * std::max(scale, 1.0f));
    const SavedFrame desk =
        OnDisplay(DESKTOP, ReadFrame(ini, DESKTOP, defaults), defaults, displayW, displayH);
    Keys.WindowedX = desk.x;
    Keys.WindowedY = desk.y;
    Keys.WindowedWidth = std::max(desk.width, WINDOW_WIDTH);
    Keys.WindowedHeight = std::max(desk.height, WINDOW_HEIGHT);
    Keys.InFullscreen = ini.GetBool(DESKTOP, "Fullscreen", false);
    mojo::Print("dx= " + mojo::Str(Keys.WindowedX) + " dy= " + mojo::Str(Keys.WindowedY) +
                "  _ww= " + mojo::Str(Keys.WindowedWidth) + " _wh= " + mojo::Str(Keys.WindowedHeight) +
                (Keys.InFullscreen ? "  fc= yes" : "  fc= no"));
    auto place = [&](int x, int y, int w, int h) {
      WindowResize(mojo::Trunc(float(x) / scale), mojo::Trunc(float(y) / scale),
                   mojo::Trunc(float(w) / scale), mojo::Trunc(float(h) / scale));
    };
    if (!Keys.InFullscreen) {
      mojo::Print("not fullscreen");
      auto [x, y, w, h] = OnDisplay(WINDOW, saved, defaults, displayW, displayH);
      if (w == DesktopWidth() && h == DesktopHeight()) {
        w = WINDOW_WIDTH;
        h = WINDOW_HEIGHT;
      }
      if (x == 0 && y == 0) x = y = 50;
      place(x, y, w, h);
    } else {
      mojo::Print("mac fullscreen windowresize");
      place(Keys.WindowedX, Keys.WindowedY, Keys.WindowedWidth, Keys.WindowedHeight);
    }
  }

  for (const Binding& b : BINDINGS) Keys.*b.field = ReadBinding(ini, b);
}

void MyWindow::SaveIni(int x, int y, int width, int height) {
  if (!Settings) return;
  zindle::UXIni& ini = *Settings;
  StartFromOwnSections(ini);
  ini.SetString("Version", "Current", Ver);
  ini.SetInt(DESKTOP, "X", Keys.WindowedX);
  ini.SetInt(DESKTOP, "Y", Keys.WindowedY);
  ini.SetInt(DESKTOP, "Width", Keys.WindowedWidth);
  ini.SetInt(DESKTOP, "Height", Keys.WindowedHeight);
  ini.SetBool(DESKTOP, "Fullscreen", Keys.InFullscreen);
  ini.SetInt(WINDOW, "X", x);
  ini.SetInt(WINDOW, "Y", y);
  ini.SetInt(WINDOW, "Width", width);
  ini.SetInt(WINDOW, "Height", height);
  for (const Binding& b : BINDINGS) ini.SetInt(KEYS, b.key, Keys.*b.field);
  ini.Save();  // a folder without write access is reported by the settings object
}

void MyWindow::SaveDefaultIni() {
  if (!Settings) return;
  zindle::UXIni& ini = *Settings;
  // The bindings as the object holds them, read at start: this run's changes are not
  // written by this key, and a binding the file did not give is not written either.
  std::vector<std::pair<const char*, int>> held;
  for (const Binding& b : BINDINGS) {
    const int pos = ini.GetKeyPos(KEYS, b.key);
    if (ini.Used(pos) && ini.Kind(pos) == zindle::UXIni::KIND_INT)
      held.emplace_back(b.key, ini.GetInt(KEYS, b.key, b.def));
  }
  StartFromOwnSections(ini);
  ini.SetString("Version", "Current", Ver);
  ini.SetInt(DESKTOP, "X", 50);
  ini.SetInt(DESKTOP, "Y", 50);
  ini.SetInt(DESKTOP, "Width", WINDOW_WIDTH);
  ini.SetInt(DESKTOP, "Height", WINDOW_HEIGHT);
  ini.SetBool(DESKTOP, "Fullscreen", false);
  ini.SetInt(WINDOW, "X", 50);
  ini.SetInt(WINDOW, "Y", 50);
  ini.SetInt(WINDOW, "Width", WINDOW_WIDTH);
  ini.SetInt(WINDOW, "Height", WINDOW_HEIGHT);
  for (const auto& [key, code] : held) ini.SetInt(KEYS, key, code);
  ini.Save();  // a folder without write access is reported by the settings object
  Quit();
}

}  // namespace my2dApp
