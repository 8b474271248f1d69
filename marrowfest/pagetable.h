// One row per page id: its name, whether any path of the game enters it, the song section
// its entry starts, the rest of its entry actions, and the routines that draw it.
#pragma once
#include <array>
#include <span>

namespace mojo {
class Canvas;
}

namespace my2dApp {

class MyWindow;

// A drawing routine of a page; the canvas is the window's (only the tape-loading intro uses it).
using PageRoutine = void (*)(MyWindow& w, mojo::Canvas& window);
// Entry actions besides the cue; `from` is the page being left.
using PageEntry = void (*)(MyWindow& w, int from);
using PageAfterCue = void (*)(MyWindow& w);

inline constexpr int NO_CUE = -1;

struct PageRow {
  int id;
  const char* name;
  bool entered;                         // some path of the game makes the page current
  PageEntry entry;                      // null: no entry actions
  int cue;                              // song section started after the entry actions, NO_CUE for none
  PageAfterCue after;                   // entry actions that follow the cue
  std::array<PageRoutine, 3> routines;  // in order; null ends the list
};

// Rows 1 to PAGE_COUNT (row 0 is the "no page yet" row: no entry, no drawing).
const PageRow& PageInfo(int page);
// Every row, row 0 first, for tests and diagnostics.
std::span<const PageRow> PageTable();

}  // namespace my2dApp
