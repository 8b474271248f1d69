// The headless game: the window built on a manual clock, with a scripted random source, a
// clocked synthesizer and HOME in a scratch folder; the test steps ticks and renders, feeds
// keys through the keyboard state and reads the sound engine's state.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "marrowfest/mywindow.h"
#include "platform/app.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/pixmap.h"
#include "platform/random.h"
#include "support/app.h"
#include "support/pixels.h"
#include "support/ui_driver.h"

namespace marrow_test {

// A small complete asset set written by the test: the pictures, glyph sheets (each cell
// filled with its own code as colour), a 16-colour palette, an 8-layer map, shaders with the
// colour-0 key, a sound set and a song whose sections 0 to 5 each play one entry.
struct FixtureAssets {
  bool soundSet = true;
  bool song = true;
  bool section2Playable = true;  // section 2's first entry has a repeat of at least 1
  bool shaders = true;
  std::vector<std::string> omit;  // file names not to write
};
// Writes the set into dir and returns dir (ending in "/").
std::string WriteFixtureAssets(const std::string& dir, const FixtureAssets& what = {});

// The game window with a hook into its render pass for pixel reads.
class TestWindow : public my2dApp::MyWindow {
 public:
  using MyWindow::MyWindow;
  void OnRender(mojo::Canvas& canvas) override;
  bool capture = false;                 // read the window back after each frame
  std::shared_ptr<mojo::Pixmap> frame;  // the last frame read
  int frames = 0;
};

struct HarnessOptions {
  bool useSynth = true;
  // Clocked: the device stand-in on the manual clock. Device: SDL's dummy driver, with the
  // synthesizer's producer thread mixing beside the test.
  audio::SynthOutput synthOutput = audio::SynthOutput::Clocked;
  bool realAssets = false;  // the build's assets folder instead of a fixture set
  FixtureAssets fixture;
  uint64_t seed = 1;
  std::string name = "game";  // scratch folder of this harness (HOME and assets)
};

// The options of a harness with its own scratch folder, with or without the synthesizer.
HarnessOptions Named(const std::string& name, bool useSynth = true);
// A quiet harness: its own scratch folder and no synthesizer, on the fixture set or, with
// realAssets, on the build's assets.
HarnessOptions Quiet(const std::string& name, bool realAssets = false);

class GameHarness {
 public:
  explicit GameHarness(HarnessOptions options = {});
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  TestWindow& W() { return *window_; }
  my2dApp::MyWindow& Game() { return *window_; }
  mojo::ManualClock& Clock() { return *clock_; }
  mojo::ScopedRandomScript& Random() { return random_; }
  const std::string& Home() const { return home_; }
  const std::string& Assets() const { return assets_; }

  // One 60 Hz tick: the clock moves 16 667 us, every due timer fires (catching up), and the
  // frame is rendered when one was requested.
  void Tick(int n = 1);
  // Ticks until the page is current or the limit is reached; true when it was reached.
  bool TickUntilPage(int page, int maxTicks);
  // Renders a frame now.
  void Render();
  // A key press and release through the application's key dispatch (UiDriver).
  void KeyDown(int key);
  void KeyUp(int key);
  void Press(int key);
  // A left click on screen pixel (sx, sy) of the 256 x 192 screen, through the application's
  // mouse dispatch (the pointer moves there first).
  void Click(int sx, int sy);
  // Saves the last captured frame as a PNG in the scratch folder and returns its path.
  std::string SaveFrame(const std::string& name);

 private:
  std::string home_, assets_, oldHome_;
  bool hadHome_ = false;
  mojo::ScopedManualClock clock_;
  mojo::ScopedRandomScript random_;
  std::unique_ptr<TestWindow> window_;
  std::unique_ptr<UiDriver> ui_;
};

// The window's synthesizer for one expression, the game's hold and the synthesizer's own lock
// held meanwhile: `SynthOf(w)->Playing`. False without the synthesizer.
struct HeldSynth {
  audio::SynthLock hold, state;
  audio::Synth* synth;
  audio::Synth* operator->() const { return synth; }
  explicit operator bool() const { return synth != nullptr; }
};
HeldSynth SynthOf(const my2dApp::MyWindow& w);

// Enters every room of the world map that has a code, in rows from the top left: the room
// is built as entering it does, the play page made current with the hero at full health,
// then visit(x, y) runs. Stops at a fatal test failure; returns the rooms visited.
int ForEachRoom(my2dApp::MyWindow& w, const std::function<void(int x, int y)>& visit);

// One glyph block of a canvas's recorded batch: the sheet, the top-left cell and the cell
// count of its source, exact or inset, mirrored, its screen rectangle and packed colour.
struct Block {
  const mojo::Texture* sheet = nullptr;
  int glyph = -1, cellsW = 0, cellsH = 0;
  bool inset = false, mirrored = false;
  float x = 0, y = 0, w = 0, h = 0;
  uint32_t color = 0;
};
// The quads recorded since the last flush, as blocks of 16 x 16-cell sheets.
std::vector<Block> Blocks(const mojo::Canvas& canvas);

}  // namespace marrow_test
