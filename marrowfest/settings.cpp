// The settings file: window placement, the version that wrote it and the key bindings.
#include "marrowfest/settings.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/events.h"
#include "platform/filesystem.h"
#include "platform/maths.h"
#include "platform/strings.h"

namespace my2dApp {

namespace {
using Row = SettingRow;
constexpr Row Number(const char* section, const char* key, int& (*field)(SettingsRecord&), int def) {
  return {section, key, Row::NUMBER, field, nullptr, nullptr, def, nullptr, Row::DEFAULT};
}
constexpr Row KeyCode(const char* key, int& (*field)(SettingsRecord&), int def) {
  return {"Keys", key, Row::KEY_CODE, field, nullptr, nullptr, def, nullptr, Row::AS_READ};
}
}  // namespace

// The sections as the first save lists them; the bindings' defaults are the file's
// (fire is the space bar), not the window's before the load.
// clang-format off
constexpr SettingRow ROWS[] = {
    {"Version", "Current", Row::TEXT, nullptr, nullptr, [](SettingsRecord& r) -> std::string& { return r.version; }, 0, "1.01", Row::GIVEN},
    Number("DesktopWindow", "X",      [](SettingsRecord& r) -> int& { return r.keys.WindowedX; }, 50),
    Number("DesktopWindow", "Y",      [](SettingsRecord& r) -> int& { return r.keys.WindowedY; }, 50),
    Number("DesktopWindow", "Width",  [](SettingsRecord& r) -> int& { return r.keys.WindowedWidth; }, WINDOW_WIDTH),
    Number("DesktopWindow", "Height", [](SettingsRecord& r) -> int& { return r.keys.WindowedHeight; }, WINDOW_HEIGHT),
    {"DesktopWindow", "Fullscreen", Row::FLAG, nullptr, [](SettingsRecord& r) -> bool& { return r.keys.InFullscreen; }, nullptr, 0, nullptr, Row::DEFAULT},
    Number("Window", "X",      [](SettingsRecord& r) -> int& { return r.window.x; }, 50),
    Number("Window", "Y",      [](SettingsRecord& r) -> int& { return r.window.y; }, 50),
    Number("Window", "Width",  [](SettingsRecord& r) -> int& { return r.window.width; }, WINDOW_WIDTH),
    Number("Window", "Height", [](SettingsRecord& r) -> int& { return r.window.height; }, WINDOW_HEIGHT),
    KeyCode("Left",  [](SettingsRecord& r) -> int& { return r.keys.KeyLeft; }, 208),
    KeyCode("Right", [](SettingsRecord& r) -> int& { return r.keys.KeyRight; }, 207),
    KeyCode("Up",    [](SettingsRecord& r) -> int& { return r.keys.KeyUp; }, 210),
    KeyCode("Down",  [](SettingsRecord& r) -> int& { return r.keys.KeyDown; }, 209),
    KeyCode("Fire1", [](SettingsRecord& r) -> int& { return r.keys.KeyFire; }, 32),
    KeyCode("Back",  [](SettingsRecord& r) -> int& { return r.keys.KeyBack; }, 27),
};
// clang-format on
constexpr std::span<const SettingRow> SETTING_ROWS{ROWS};

namespace {
const std::string DESKTOP = "DesktopWindow";
const std::string WINDOW = "Window";
const std::string VERSION = "Version";

// The codes a key gives (mojo::KeyCodeFromSdl): below 128 SDL's character keys (Backspace,
// Tab, Enter, Escape, the printable characters with the letters in lower case, Delete),
// above it 128 plus a scancode from the first letter key's (4) to the last code.
struct CodeRange {
  int lo, hi;
};
constexpr CodeRange KEY_CODES[] = {{8, 9},   {13, 13},  {27, 27},
                                   {32, 64}, {91, 127}, {132, mojo::Key::Count - 1}};

bool KeyGivesCode(int code) {
  return std::any_of(std::begin(KEY_CODES), std::end(KEY_CODES),
                     [code](const CodeRange& r) { return code >= r.lo && code <= r.hi; });
}

// A binding no key can press would leave the hero without that move: its default instead.
// A value that is not a number at all ("abc", "", "+5", " 27") is no key's code either and
// is said the same way; the settings object keeps it as text, untyped.
int ReadBinding(zindle::UXIni& ini, const SettingRow& b) {
  const int code = ini.GetInt(b.section, b.key, b.def);
  const int pos = ini.GetKeyPos(b.section, b.key);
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
  mojo::Print("settings: " + std::string(b.section) + " " + b.key + "=" + value +
              " is a code no key gives; " + mojo::Str(b.def) + " is used");
  return b.def;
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
PlacedFrame OnDisplay(const std::string& section, const PlacedFrame& f, const PlacedFrame& def, int displayW,
                      int displayH) {
  return {OnDisplay(section, "X", f.x, def.x, 0, displayW - 1),
          OnDisplay(section, "Y", f.y, def.y, 0, displayH - 1),
          OnDisplay(section, "Width", f.width, def.width, 1, displayW),
          OnDisplay(section, "Height", f.height, def.height, 1, displayH)};
}
}  // namespace

SettingsRecord DefaultSettings() {
  SettingsRecord r;
  for (const SettingRow& row : SETTING_ROWS) {
    if (row.text) row.text(r) = row.defText;
    if (row.number) row.number(r) = row.def;
    if (row.flag) row.flag(r) = row.def != 0;
  }
  return r;
}

void ReadSection(zindle::UXIni& ini, const std::string& section, SettingsRecord& record) {
  for (const SettingRow& row : SETTING_ROWS) {
    if (row.section != section) continue;
    switch (row.kind) {
      case SettingRow::TEXT: row.text(record) = ini.GetString(row.section, row.key, row.defText); break;
      case SettingRow::NUMBER: row.number(record) = ini.GetInt(row.section, row.key, row.def); break;
      case SettingRow::FLAG: row.flag(record) = ini.GetBool(row.section, row.key, row.def != 0); break;
      case SettingRow::KEY_CODE: row.number(record) = ReadBinding(ini, row); break;
    }
  }
}

namespace {
void WriteRow(zindle::UXIni& ini, const SettingRow& row, SettingsRecord& record) {
  if (row.text) ini.SetString(row.section, row.key, row.text(record));
  if (row.number) ini.SetInt(row.section, row.key, row.number(record));
  if (row.flag) ini.SetBool(row.section, row.key, row.flag(record));
}
}  // namespace

// The saves start from the game's own sections alone: what the object held beyond them was
// never read, and would not be written anyway.
void WriteSettings(zindle::UXIni& ini, const SettingsRecord& record) {
  SettingsRecord r = record;
  ini.Reset();
  for (const SettingRow& row : SETTING_ROWS) WriteRow(ini, row, r);
}

void WriteDefaultSettings(zindle::UXIni& ini, const std::string& version) {
  // The AS_READ rows as the object holds them, read at start: this run's changes are not
  // written by this key, and a row the file did not give is not written either.
  SettingsRecord r = DefaultSettings();
  std::vector<const SettingRow*> held;
  for (const SettingRow& row : SETTING_ROWS) {
    if (row.text && row.reset == SettingRow::GIVEN) row.text(r) = version;
    if (row.reset != SettingRow::AS_READ) {
      held.push_back(&row);
      continue;
    }
    const int pos = ini.GetKeyPos(row.section, row.key);
    if (!ini.Used(pos) || ini.Kind(pos) != zindle::UXIni::KIND_INT) continue;
    row.number(r) = ini.GetInt(row.section, row.key, row.def);
    held.push_back(&row);
  }
  ini.Reset();
  for (const SettingRow* row : held) WriteRow(ini, *row, r);
}

std::vector<std::string> SettingSections() {
  std::vector<std::string> sections;
  for (const SettingRow& row : SETTING_ROWS)
    if (std::find(sections.begin(), sections.end(), row.section) == sections.end())
      sections.emplace_back(row.section);
  return sections;
}

bool IsSetting(const std::string& section, const std::string& key) {
  return std::any_of(std::begin(SETTING_ROWS), std::end(SETTING_ROWS),
                     [&](const SettingRow& row) { return row.section == section && row.key == key; });
}

PlacedFrame FitOnDisplay(PlacedFrame f, int displayW, int displayH, const mojo::Window::Borders& b) {
  // A window with at least half of it on the display along each axis stays where the player
  // left it. One mostly off along either (saved on a larger display) comes to show whole
  // along each axis its size fits, not only along the one it was off. The title bar never
  // starts above or left of the display; where the window is larger than the display, that
  // start wins.
  auto mostlyOff = [](int at, int size, int display) {
    const int visible = std::min(at + size, display) - std::max(at, 0);
    return visible < size - size / 2;
  };
  const bool moved = mostlyOff(f.x, f.width, displayW) || mostlyOff(f.y, f.height, displayH);
  auto axis = [&](int at, int size, int display, int before, int after) {
    const bool fits = before + size + after <= display;
    if (mostlyOff(at, size, display) || (moved && fits)) at = std::min(at, display - size - after);
    return std::max(before, at);
  };
  f.x = axis(f.x, f.width, displayW, b.left, b.right);
  f.y = axis(f.y, f.height, displayH, b.top, b.bottom);
  return f;
}

namespace {
// A frame moved onto the display says so, naming where it goes.
PlacedFrame Fitted(const std::string& section, const PlacedFrame& f, int displayW, int displayH,
                   const mojo::Window::Borders& borders) {
  const PlacedFrame fitted = FitOnDisplay(f, displayW, displayH, borders);
  if (fitted != f)
    mojo::Print("settings: " + section + " at " + mojo::Str(f.x) + ", " + mojo::Str(f.y) + " (" +
                mojo::Str(f.width) + " x " + mojo::Str(f.height) + ") is moved onto the display, to " +
                mojo::Str(fitted.x) + ", " + mojo::Str(fitted.y));
  return fitted;
}
}  // namespace

void MyWindow::LoadIni() {
  // Settings is set at the end, once the keys and the frame are the file's: a display lost
  // meanwhile (FrameBorders asks the display) would else save the start-up frame and the
  // window's bindings over the player's.
  Settings.reset();
  SettingsRecord r = DefaultSettings();
  const PlacedFrame defaults = r.window;
  const std::string folder = mojo::DataDir();
  if (folder.empty()) {
    // Without a home there is no settings folder; the defaults hold and nothing is saved.
    mojo::Print("load ini: no home folder, so no settings can be kept");
    Keys = r.keys;
    return;
  }
  const std::string path = folder + Name;
  mojo::Print("load ini:" + path);
  auto loaded = std::make_unique<zindle::UXIni>(path);
  // Only the game's own keys are kept: a file crowded with foreign names (another program's
  // settings, or junk) would otherwise fill the object's 32 names before the game's own.
  loaded->KeepOnly(IsSetting);
  loaded->Load();
  zindle::UXIni& ini = *loaded;
  Stepped(StartStep::SETTINGS_READ);
  ReadSection(ini, VERSION, r);

  // A window frame is kept only from a file of this version, and "Window" "X" of -99 (or
  // none) says there is none. Each number is read once, so that a value that falls back
  // says so once, naming the value used, and the rest of the frame stays.
  const bool hasX = r.version == Ver && ini.Used(ini.GetKeyPos(WINDOW, "X"));
  if (hasX) ReadSection(ini, WINDOW, r);
  if (hasX && r.window.x != -99) {
    // The saved frames are in drawable pixels; the window is placed in window units.
    const float scale = PixelScale() > 0 ? PixelScale() : 1.0f;
    const int displayW = mojo::Trunc(float(DesktopWidth()) * std::max(scale, 1.0f));
    const int displayH = mojo::Trunc(float(DesktopHeight()) * std::max(scale, 1.0f));
    const mojo::Window::Borders borders = FrameBorders();
    ReadSection(ini, DESKTOP, r);
    SettingsState& k = r.keys;
    PlacedFrame desk = OnDisplay(DESKTOP, {k.WindowedX, k.WindowedY, k.WindowedWidth, k.WindowedHeight},
                                 defaults, displayW, displayH);
    desk.width = std::max(desk.width, WINDOW_WIDTH);
    desk.height = std::max(desk.height, WINDOW_HEIGHT);
    desk = Fitted(DESKTOP, desk, displayW, displayH, borders);
    k.WindowedX = desk.x;
    k.WindowedY = desk.y;
    k.WindowedWidth = desk.width;
    k.WindowedHeight = desk.height;
    mojo::Print("dx= " + mojo::Str(k.WindowedX) + " dy= " + mojo::Str(k.WindowedY) +
                "  _ww= " + mojo::Str(k.WindowedWidth) + " _wh= " + mojo::Str(k.WindowedHeight) +
                (k.InFullscreen ? "  fc= yes" : "  fc= no"));
    auto place = [&](const PlacedFrame& f) {
      WindowResize(mojo::Trunc(float(f.x) / scale), mojo::Trunc(float(f.y) / scale),
                   mojo::Trunc(float(f.width) / scale), mojo::Trunc(float(f.height) / scale));
    };
    if (!k.InFullscreen) {
      mojo::Print("not fullscreen");
      PlacedFrame f = OnDisplay(WINDOW, r.window, defaults, displayW, displayH);
      if (f.width == DesktopWidth() && f.height == DesktopHeight()) {
        f.width = WINDOW_WIDTH;
        f.height = WINDOW_HEIGHT;
      }
      if (f.x == 0 && f.y == 0) f.x = f.y = 50;
      place(Fitted(WINDOW, f, displayW, displayH, borders));
    } else {
      mojo::Print("mac fullscreen windowresize");
      place(desk);
    }
    Stepped(StartStep::WINDOW_PLACED);
  }

  // Every other section the table names is read whole, whatever the version: the keys, and
  // a section a new row brings.
  for (const std::string& section : SettingSections())
    if (section != VERSION && section != WINDOW && section != DESKTOP) ReadSection(ini, section, r);
  Keys = r.keys;
  Settings = std::move(loaded);
}

void MyWindow::SaveIni(int x, int y, int width, int height) {
  if (!Settings) return;  // no home, or not loaded yet: nothing of the player's is known
  WriteSettings(*Settings, SettingsRecord{Ver, Keys, {x, y, width, height}});
  saved_ = true;
  Settings->Save();  // a folder without write access is reported by the settings object
}

void MyWindow::SaveDefaultIni() {
  if (!Settings) return;
  WriteDefaultSettings(*Settings, Ver);
  saved_ = true;
  Settings->Save();  // a folder without write access is reported by the settings object
  Quit();
}

}  // namespace my2dApp
