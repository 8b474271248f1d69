// The menu's items, the key-setup lines and the sound modes: one row each, read by the
// drawing (menu.cpp), the keys and the pointer (input.cpp) and the track mutes (pages.cpp).
#pragma once
#include <array>
#include <string>

#include "marrowfest/mywindow.h"

namespace my2dApp {

// A line of screen text is 8 pixels high, as the bar drawn under it; the pointer points at a
// line over the rows below its top row.
inline constexpr int LINE_HEIGHT = 8;
inline constexpr bool PointsAtLine(int top, int sy) { return sy > top && sy < top + LINE_HEIGHT; }

// A sound mode: its name on the menu and the song's track mutes (1 = muted) of track 1, of
// tracks 2 to 5 and of tracks 8 to 15; tracks 0, 6 and 7 always play.
struct SoundMode {
  const char* name;
  int muteTrack1, muteTracks2To5, muteTracks8To15;
};
inline constexpr auto SOUND_MODES = std::to_array<SoundMode>({
    {"SPECTRUM 48K", 0, 1, 1},
    {"SPECTRUM 128K", 0, 0, 1},
    {"SPECTRUM NEXT", 1, 1, 0},
});
inline constexpr bool SoundModeNamed(int mode) { return mode >= 0 && mode < int(SOUND_MODES.size()); }

// A menu item, by cursor position: the digit that moves the cursor to it (and, where
// `digitChooses`, chooses it when the cursor is there already), the top of its line and bar,
// whether the cursor may rest on it, its text after the digit (empty: no line), and what
// choosing it does (called with the synthesizer held, as the page table's entries are).
struct MenuItem {
  int digit;
  int top;
  bool digitChooses;
  bool (*selectable)(const MyWindow& w);
  std::string (*label)(const MyWindow& w);
  void (*choose)(MyWindow& w);
};
inline constexpr auto MENU_ITEMS = std::to_array<MenuItem>({
    {1, 104, true, [](const MyWindow&) { return true; },
     [](const MyWindow& w) {
       return std::string(w.Flow.Gfx48K ? "GFX: SPECTRUM 48K" : "GFX: SPECTRUM NEXT");
     },
     [](MyWindow& w) { w.Flow.Gfx48K = !w.Flow.Gfx48K; }},
    {2, 120, true, [](const MyWindow& w) { return w.UseSynth(); },
     [](const MyWindow& w) {
       return w.UseSynth() && SoundModeNamed(w.Flow.SoundMode)
                  ? std::string("SOUND: ") + SOUND_MODES[size_t(w.Flow.SoundMode)].name
                  : std::string();
     },
     [](MyWindow& w) REQUIRES(w.SynthState()) { w.StepSoundMode(); }},
    {3, 136, true, [](const MyWindow&) { return true; },
     [](const MyWindow&) { return std::string("KEYBOARD SETUP"); },
     [](MyWindow& w) REQUIRES(w.SynthState()) { w.SetPage(PAGE_CONTROLS); }},
    {4, 152, false, [](const MyWindow& w) { return w.Flow.CanContinue; },
     [](const MyWindow& w) { return std::string(w.Flow.CanContinue ? "CONTINUE" : ""); },
     [](MyWindow& w) REQUIRES(w.SynthState()) { w.SetPage(PAGE_CONTINUE); }},
    {0, 168, true, [](const MyWindow&) { return true; },
     [](const MyWindow&) { return std::string("START GAME"); },
     [](MyWindow& w) REQUIRES(w.SynthState()) { w.SetPage(PAGE_FADEOUT); }},
});

// A key-setup line, by slot: its top, the name of the binding before the key's name, and the
// binding it sets. Digit n + 1 picks slot n; the slots are redefined in this order.
struct KeyLine {
  int top;
  const char* name;
  int SettingsState::*key;
};
inline constexpr auto KEY_LINES = std::to_array<KeyLine>({
    {40, "%", &SettingsState::KeyUp},
    {56, "$", &SettingsState::KeyLeft},
    {72, "^", &SettingsState::KeyRight},
    {88, "&", &SettingsState::KeyDown},
    {112, "FIRE", &SettingsState::KeyFire},
});

}  // namespace my2dApp
