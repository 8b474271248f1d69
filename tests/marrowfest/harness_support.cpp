/*
 * Builds a private folder of assets for a test, runs the game window on it under a clock that
 * moves only when told to, and reads back what was drawn. A harness points HOME and the asset root
 * at scratch folders before it creates the window, and its destructor undoes this in reverse.
 * Between the two, ticks move time, renders draw without moving it, and input goes through the UI
 * driver. The sound state, the keyboard and HOME are shared by the whole process, so they are
 * reset or restored around each harness.
 */
#include "harness_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include <gtest/gtest.h>

#include "duzozarer/sampledata/sampledata.h"
#include "duzozarer/synth/synth.h"
#include "platform/events.h"
#include "platform/filesystem.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/stream.h"
#include "platform/timer.h"
#include "support/scratch.h"
#include "zindle/colorpalette.h"

namespace marrow_test {

namespace {
// A sixtieth of a second in whole microseconds, rounded up from 16666.67.
constexpr int64_t TICK_MICROS = 16667;

// The screen colours of the 8-bit machine, normal then bright.
const mojo::Color FIXTURE_COLOURS[16] = {
    {0, 0, 0, 1},    {0, 0, 0.8f, 1},    {0.8f, 0, 0, 1},    {0.8f, 0, 0.8f, 1},
    {0, 0.8f, 0, 1}, {0, 0.8f, 0.8f, 1}, {0.8f, 0.8f, 0, 1}, {0.8f, 0.8f, 0.8f, 1},
    {0, 0, 0, 1},    {0, 0, 1, 1},       {1, 0, 0, 1},       {1, 0, 1, 1},
    {0, 1, 0, 1},    {0, 1, 1, 1},       {1, 1, 0, 1},       {1, 1, 1, 1}};

// A glyph sheet of 16 x 16 cells, each a solid square of grey level = its code (never 0, so
// every glyph shows) with a one-pixel dark frame.
void WriteSheet(const std::string& path, int cell) {
  mojo::Pixmap pm(16 * cell, 16 * cell);
  for (int code = 0; code < 256; ++code) {
    // Codes 0 to 15 share level 16, so grey alone can't tell them apart; from 16 up the level is
    // the code, so glyph 77 reads back as 77.
    const float level = float(std::max(code, 16)) / 255.0f;
    const int ox = (code % 16) * cell, oy = (code / 16) * cell;
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) {
        const bool edge = x == 0 || y == 0 || x == cell - 1 || y == cell - 1;
        pm.SetPixel(ox + x, oy + y,
                    edge ? mojo::Color(0.05f, 0.05f, 0.05f, 1) : mojo::Color(level, level, level, 1));
      }
  }
  pm.Save(path);
}

// An opaque checkerboard of 8-pixel squares, black at the top left.
void WritePicture(const std::string& path, int w, int h) {
  mojo::Pixmap pm(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pm.SetPixel(x, y, ((x / 8 + y / 8) & 1) ? mojo::Color(1, 1, 1, 1) : mojo::Color(0, 0, 0, 1));
  pm.Save(path);
}

void WriteText(const std::string& path, const std::string& text) {
  auto s = mojo::Stream::Open(path, "w");
  if (s) {
    s->WriteString(text);
    s->Close();
  }
}

// Eight layers of 128 x 128 cells, all code 0 and colour 0 (tests write the cells they need).
void WriteMap(const std::string& path) {
  auto s = mojo::Stream::Open(path, "w");
  if (!s) return;
  s->WriteInt(-9999);
  s->WriteInt(8);
  for (int layer = 0; layer < 8; ++layer) {
    // One less than the 128 cells a side that follow: 16384 cells a layer, two shorts each.
    s->WriteInt(127);
    s->WriteInt(127);
    for (int i = 0; i < 128 * 128; ++i) {
      s->WriteShort(0);
      s->WriteShort(0);
    }
  }
  s->Close();
}

// The sound set is saved before any pattern is made, so it comes from an untouched synth; the
// patterns made afterwards go only into the song.
void WriteSound(const std::string& dir, const FixtureAssets& what, bool writeSet, bool writeSong) {
  audio::Synth synth(16, audio::SynthOutput::None);
  if (writeSet) {
    auto s = mojo::Stream::Open(dir + "sounds3.in", "w");
    if (s) {
      synth.SaveIN(*s);
      s->Close();
    }
  }
  if (writeSong) {
    for (int section = 0; section <= 5; ++section) {
      audio::Pattern& pattern = synth.MakePattern(section);
      for (int t = 0; t < 16; ++t) pattern.MakeTrack(t);
      // With section2Playable off, section 2 alone gets repeat 0, while its pattern and tracks are
      // still made.
      const int repeat = section == 2 && !what.section2Playable ? 0 : 1;
      synth.SectionOverwrite(section, 0, section, repeat);
    }
    auto s = mojo::Stream::Open(dir + "tunes2.rs", "w");
    if (s) {
      synth.SaveRS(*s);
      s->Close();
    }
  }
}

// <scratch>/marrowfest/<name>-<process id>/, emptied: ctest runs every test as its own
// process, many at once, so each process gets its own folder.
std::string HarnessDir(const std::string& name) {
  return SaveScratchDir("marrowfest/" + name + "-" + std::to_string(::getpid()));
}

}  // namespace

// File names are appended straight to the folder, so dir must end in a slash. A name in omit must
// match exactly, and that file is then simply not written.
std::string WriteFixtureAssets(const std::string& dir, const FixtureAssets& what) {
  auto wanted = [&](const std::string& file) {
    return std::find(what.omit.begin(), what.omit.end(), file) == what.omit.end();
  };
  if (wanted("title.png")) WritePicture(dir + "title.png", 256, 192);
  if (wanted("loadtext.png")) WritePicture(dir + "loadtext.png", 256, 16);
  if (wanted("loader.png")) WritePicture(dir + "loader.png", 64, 48);
  if (wanted("spectrum8x8_font.png")) WriteSheet(dir + "spectrum8x8_font.png", 8);
  for (const char* name :
       {"spectrum16x16_font.png", "dressing16x16_font.png", "heads16x16_font.png", "critter16x16_font.png",
        "mon16x16_font.png", "assets16x16_font.png", "skulls16x16_font.png", "finish16x16_font.png"})
    if (wanted(name)) WriteSheet(dir + name, 16);
  if (wanted("spectrum48.zt5palette")) {
    zindle::ColorPalette palette;
    for (int i = 0; i < 16; ++i) palette.SetRGBA(i, FIXTURE_COLOURS[i]);
    palette.SavePalette(dir + "spectrum48.zt5palette");
  }
  if (wanted("map.zt5map")) WriteMap(dir + "map.zt5map");
  // The shaders come and go as a pair by this flag; naming one in omit has no effect.
  if (what.shaders) {
    // The game's own shaders, as shipped.
    WriteText(dir + "basic2.glsl", mojo::LoadString("asset::basic2.glsl"));
    WriteText(dir + "basic3.glsl", mojo::LoadString("asset::basic3.glsl"));
  }
  WriteSound(dir, what, what.soundSet && wanted("sounds3.in"), what.song && wanted("tunes2.rs"));
  return dir;
}

void TestWindow::OnRender(mojo::Canvas& canvas) {
  MyWindow::OnRender(canvas);
  ++frames;
  // The copy is taken after the game has drawn, so it holds the finished picture. With capture
  // off, an earlier frame stays in place.
  if (capture) frame = canvas.CopyPixmap(0, 0, canvas.Width(), canvas.Height());
}

HarnessOptions Named(const std::string& name, bool useSynth) {
  HarnessOptions o;
  o.name = name;
  o.useSynth = useSynth;
  return o;
}

HarnessOptions Quiet(const std::string& name, bool realAssets) {
  HarnessOptions o = Named(name, false);
  o.realAssets = realAssets;
  return o;
}

GameHarness::GameHarness(HarnessOptions options) : clock_(1000000) {
  TestApp();
  const std::string scratch = HarnessDir(options.name);
  home_ = scratch + "home/";
  std::filesystem::create_directories(home_);
  // The old value is copied before setenv, which may invalidate the pointer from getenv. The flag
  // keeps an unset HOME distinct from an empty one.
  if (const char* h = std::getenv("HOME")) {
    hadHome_ = true;
    oldHome_ = h;
  }
  setenv("HOME", home_.c_str(), 1);
  if (options.realAssets) {
    assets_ = "asset::";
  } else {
    assets_ = scratch + "assets/";
    std::filesystem::create_directories(assets_);
    // The files must exist before the window is created below with this folder as its asset root.
    WriteFixtureAssets(assets_, options.fixture);
  }
  audio::sound = {};
  mojo::Keyboard.Reset();
  my2dApp::GameOptions game;
  game.useSynth = options.useSynth;
  game.synthOutput = options.synthOutput;
  game.fixedSeed = true;
  game.seed = options.seed;
  game.assetRoot = assets_;
  window_ = std::make_unique<TestWindow>(game);
  ui_ = std::make_unique<UiDriver>(*window_);
  TestApp().Resume();
}

GameHarness::~GameHarness() {
  // The driver was built on the window, so it goes first. HOME is restored last, so the window
  // still sees the scratch home while it closes.
  ui_.reset();
  window_.reset();
  audio::sound = {};
  mojo::Keyboard.Reset();
  TestApp().Resume();
  if (hadHome_) setenv("HOME", oldHome_.c_str(), 1);
  else unsetenv("HOME");
}

// Time moves one tick at a time, so Tick(3) is three separate steps, not one jump of 50001
// microseconds.
void GameHarness::Tick(int n) {
  for (int i = 0; i < n; ++i) {
    clock_->Advance(TICK_MICROS);
    // Repeats until a pass fires nothing, which catches timers that came due through an earlier
    // pass; the clock stands still meanwhile.
    while (mojo::TimerQueue::Get().FireDue() > 0) {}
    TestApp().Step(0);
  }
}

// The page is checked before each tick, so being there already costs no time. The last comparison
// also counts a page reached on the final tick.
bool GameHarness::TickUntilPage(int page, int maxTicks) {
  for (int i = 0; i < maxTicks && window_->Flow.CurrentPage != page; ++i) Tick();
  return window_->Flow.CurrentPage == page;
}

void GameHarness::Render() { TestApp().UpdateWindows(); }

void GameHarness::KeyDown(int key) { ui_->KeyDown(key); }
void GameHarness::KeyUp(int key) { ui_->KeyUp(key); }
void GameHarness::Press(int key) { ui_->Tap(key); }
void GameHarness::Click(int sx, int sy) {
  // The screen rectangle keeps 80 pixels left and right and 40 above and below.
  const int w = window_->Width(), h = window_->Height();
  // Rounds up so that scaling back down gives the same virtual pixel. At 856 x 640, sx = 1 gives
  // (696 + 255) / 256 = 3, and 3 * 256 / 696 is 1 again; rounding down would give 2, which scales
  // back to 0.
  ui_->Click(80 + (sx * (w - 160) + 255) / 256, 40 + (sy * (h - 80) + 191) / 192);
}

// The folder is emptied on each call, so it keeps only the latest picture. Without a captured
// frame nothing is written, but the path is still returned.
std::string GameHarness::SaveFrame(const std::string& name) {
  const std::string path = HarnessDir("frames/" + name) + name + ".png";
  if (window_->frame) window_->frame->Save(path);
  return path;
}

// The window's lock is taken before the engine pointer is read, then the engine's own. Both travel
// with the result, so in SynthOf(w)->Playing they last to the end of the full expression. Without
// an engine the pointer is null and the second lock empty.
HeldSynth SynthOf(const my2dApp::MyWindow& w) {
  audio::SynthLock hold = w.HoldSynth();
  audio::Synth* synth = w.Engine();
  return {std::move(hold), synth ? synth->Lock() : audio::SynthLock(), synth};
}

int ForEachRoom(my2dApp::MyWindow& w, const std::function<void(int x, int y)>& visit) {
  using namespace my2dApp;
  int rooms = 0;
  for (int y = 0; y < WORLD_ROOMS; ++y)
    for (int x = 0; x < WORLD_ROOMS; ++x) {
      // Code 0 in the world layer marks a place without a room.
      if (w.Game.MapCode(LAYER_WORLD, x, y) == 0) continue;
      w.Game.Room.RoomX = x, w.Game.Room.RoomY = y;
      w.CreateMap(x, y, true);
      // Page and health are set anew for each room, so what one visit does to them can't carry
      // over to the next.
      w.Flow.CurrentPage = PAGE_GAME;
      w.Game.Progress.Health = 1000;
      visit(x, y);
      ++rooms;
      // A failed ASSERT inside visit only leaves the callback, so the walk has to stop itself
      // here. The failing room is already counted.
      if (::testing::Test::HasFatalFailure()) return rooms;
    }
  return rooms;
}

// Turns the canvas's recorded quads back into glyph blocks, working out sheet cells from the
// texture coordinates; other primitives are skipped.
std::vector<Block> Blocks(const mojo::Canvas& canvas) {
  std::vector<Block> out;
  const auto& v = canvas.Vertices();
  for (const mojo::DrawOp& op : canvas.DrawOps()) {
    if (op.primSize != 4) continue;
    for (int p = 0; p < op.count; ++p) {
      const size_t first = size_t(op.firstVertex + 4 * p);
      if (first + 3 >= v.size()) break;
      float x0 = v[first].x, x1 = x0, y0 = v[first].y, y1 = y0, s0 = v[first].s, s1 = s0, t0 = v[first].t,
            t1 = t0;
      size_t left = first;
      for (size_t i = first; i < first + 4; ++i) {
        // Finds the leftmost corner, the upper one on a tie. This must come before x0 is updated,
        // or no corner could be less than it.
        if (v[i].x < x0 || (v[i].x == x0 && v[i].y < v[left].y)) left = i;
        x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
        y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
        s0 = std::min(s0, v[i].s), s1 = std::max(s1, v[i].s);
        t0 = std::min(t0, v[i].t), t1 = std::max(t1, v[i].t);
      }
      Block b;
      b.sheet = op.material;
      const float col = s0 * 16, row = t0 * 16;
      // Detects texture edges pulled in by 0.0015, which is 0.024 of a cell: column 3 then reads
      // 3.024. The 0.001 keeps a rounded 2.9999 from counting as column 2. Only the column is
      // tested, and the row is taken to match.
      b.inset = col - std::floor(col + 0.001f) > 0.01f;
      const float in = b.inset ? 0.0015f * 16 : 0;
      b.glyph = int(std::floor(row - in + 0.5f)) * 16 + int(std::floor(col - in + 0.5f));
      // The inset trims both sides, so it is added back twice: one cell reads 0.952, plus 0.048
      // makes 1.
      b.cellsW = int(std::lround((s1 - s0) * 16 + 2 * in));
      b.cellsH = int(std::lround((t1 - t0) * 16 + 2 * in));
      // In a plain block the left corner has the smallest s; if it is larger, the picture runs
      // right to left.
      b.mirrored = v[left].s > s0 + 0.0001f;
      b.x = x0, b.y = y0, b.w = x1 - x0, b.h = y1 - y0;
      b.color = v[first].color;
      out.push_back(b);
    }
  }
  return out;
}

}  // namespace marrow_test
