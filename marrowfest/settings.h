// The settings file's keys, one row each: load, save and the default-settings key all read
// the one table, so a key added there is read, written and reset alike.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "marrowfest/mywindow.h"
#include "platform/window.h"
#include "zindle/ux/ini.h"

namespace my2dApp {

struct PlacedFrame {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PlacedFrame&) const = default;
};

// Every value the file holds: the version, the windowed frame, the fullscreen flag and the
// bindings (in `keys`), and the window's frame.
struct SettingsRecord {
  std::string version;
  SettingsState keys;
  PlacedFrame window;
};

struct SettingRow {
  enum Kind { TEXT, NUMBER, FLAG, KEY_CODE };  // KEY_CODE: a number some key gives
  // What the default-settings key writes: the row's default, the value given (the version),
  // or the value the file gave at start, and nothing when it gave none.
  enum Reset { DEFAULT, GIVEN, AS_READ };
  const char* section;
  const char* key;
  Kind kind;
  int& (*number)(SettingsRecord&);        // NUMBER, KEY_CODE
  bool& (*flag)(SettingsRecord&);         // FLAG
  std::string& (*text)(SettingsRecord&);  // TEXT
  int def;                                // the default on reading (FLAG: 0 or 1)
  const char* defText;                    // TEXT's default on reading
  Reset reset;
};

// In the order the file lists them; its size is the rows written.
extern const std::span<const SettingRow> SETTING_ROWS;
// The sections the rows name, each once, in the table's order.
std::vector<std::string> SettingSections();

// The record every row's default gives.
SettingsRecord DefaultSettings();
// Reads the rows of one section into the record. Each value is read once, so one that falls
// back says so once; a KEY_CODE no key gives is its default, with a line.
void ReadSection(zindle::UXIni& ini, const std::string& section, SettingsRecord& record);
// Replaces everything the object holds with the record, every row.
void WriteSettings(zindle::UXIni& ini, const SettingsRecord& record);
// What the default-settings key writes in place of everything the object holds: the rows'
// defaults, the version given, and the AS_READ rows as the object holds them from the start.
void WriteDefaultSettings(zindle::UXIni& ini, const std::string& version);
// True for a section and key of the table: all a load keeps of a file.
bool IsSetting(const std::string& section, const std::string& key);

// The frame moved onto a display of the given size, its size kept: mostly off the display
// along an axis, it comes to show whole along every axis its size fits; its title bar (the
// top border) always starts on the display.
PlacedFrame FitOnDisplay(PlacedFrame f, int displayW, int displayH, const mojo::Window::Borders& borders);

}  // namespace my2dApp
