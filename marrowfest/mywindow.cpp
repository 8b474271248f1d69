// Start-up and the game window: construction step by step, the 60 Hz tick and the window
// events.
#include "marrowfest/mywindow.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "duzozarer/sampledata/sampledata.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/strings.h"

namespace my2dApp {

namespace {
constexpr int WINDOW_FLAGS = mojo::WindowFlags::Resizable | mojo::WindowFlags::HighDPI;  // 72
}  // namespace

MyWindow::MyWindow(const GameOptions& options)
    : mojo::Window(Name + " " + Ver, WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_FLAGS),
      AssetRoot(options.assetRoot),
      onStartStep_(options.onStartStep),
      useSynth_(options.useSynth) {
  Stepped(StartStep::WINDOW_BUILT);
  init();
  SetMinSize(WINDOW_WIDTH, WINDOW_HEIGHT);
  Layout("fill");
  ClearColor(mojo::Color(0, 0, 0, 1));

  if (!LoadAssets()) return;
  Stepped(StartStep::ASSETS_LOADED);

  MainImage = std::make_shared<mojo::Image>(Resolution.x, Resolution.y, mojo::TextureFlags::FilterMipmap);
  SpriteImage = std::make_shared<mojo::Image>(Resolution.x, Resolution.y, mojo::TextureFlags::FilterMipmap);
  MainCanvas = std::make_unique<mojo::Canvas>(MainImage);
  SpriteCanvas = std::make_unique<mojo::Canvas>(SpriteImage);
  ComposedImage = std::make_shared<mojo::Image>(Resolution.x, Resolution.y, mojo::TextureFlags::FilterMipmap);
  ComposedCanvas = std::make_unique<mojo::Canvas>(ComposedImage);

  if (useSynth_) {
    synth_ = std::make_unique<audio::Synth>(16, options.synthOutput);
    const bool set = synth_->LoadIN(AssetRoot + "sounds3.in");
    const bool song = set && synth_->LoadRS(AssetRoot + "tunes2.rs");
    if (!set || !song) {
      // The game plays on without sound rather than with half of it.
      mojo::Print(std::string("no sound: ") + (set ? "tunes2.rs" : "sounds3.in") + " could not be loaded");
      {
        audio::StateHold hold(synth_->Capability());
        synth_->SoundSlots() = {};
      }
      synth_.reset();
      useSynth_ = false;
    } else {
      audio::StateHold hold(synth_->Capability());
      // Run by the synthesizer under the front's lock, out of the analysis' sight.
      synth_->RunCallsOnFront();
      synth_->OnSectionStep = [this] {
        AssertSynthHeld();
        OnSectionStep();
      };
    }
  }

  Stepped(StartStep::SOUNDS_LOADED);

  LoadIni();
  Stepped(StartStep::SETTINGS_APPLIED);
  mojo::SeedRnd(options.fixedSeed ? options.seed : uint64_t(uint32_t(mojo::Millisecs())));
  // The sound draws from its own generator, seeded from the game's without taking a draw:
  // the same seed gives the same game with sound or without.
  if (synth_) synth_->SeedRandom(mojo::ThreadRandom());

  Game.WorldMap = WorldMap;
  InstallGameHooks();
  {
    SynthHold hold(*this);  // the first room's sounds
    Game.Setup();
    Game.GameInit(true);
    SetPage(PAGE_INTRO1);
  }
  UpdateTimer = std::make_unique<mojo::Timer>(60.0, [this] { OnUpdate60(); });
  ready_ = true;
  Stepped(StartStep::READY);
}

MyWindow::~MyWindow() { StopThreads(); }

// The timers and the section callback must not outlive the window they call: the synthesizer
// (its producer joined, its device closed, its timers gone) goes first, not under its lock.
void MyWindow::StopThreads() {
  UpdateTimer.reset();
  synth_.reset();
}

// The process ends without unwinding: the window goes nowhere, but the producer and the
// device's thread must not run into the end. The settings are saved as a close saves them,
// with the frame last known (SDL keeps it; nothing here asks the lost server), unless a
// close already did; lost before the settings were loaded, nothing is (SaveIni).
void MyWindow::OnDisplayLost() {
  if (!saved_) OnClose(this);
  StopThreads();
}

int Main() {
  // Kept until the process ends, as the test programs keep theirs: tearing the GL context
  // down unloads the driver, whose own allocations the leak checker then cannot trace.
  mojo::AppInstance& app = *new mojo::AppInstance;
  if (app.NoDisplay()) {
    mojo::Print("cannot start: no display found (SDL_VIDEODRIVER=offscreen runs the game unseen)");
    return 1;
  }
  MyWindow window;
  if (!window.Ready()) return 1;  // the missing asset has been named
  // The first frame compiles the shaders and uploads the glyph sheets; drawing it before the
  // loop starts feeding the audio device keeps that pause from starving the device.
  app.UpdateWindows();
  app.Run();
  return app.ExitStatus();
}

void MyWindow::init() {
  Flow = FlowState{};
  Flow.StartMs = mojo::Millisecs();
  Input = InputState{};
  Keys = SettingsState{};
}

std::shared_ptr<zindle::ArcadeFont> MyWindow::LoadFont(const std::string& name) {
  auto image = mojo::Image::Load(AssetRoot + name, nullptr, mojo::TextureFlags::FilterMipmap);
  if (!image) return nullptr;
  return std::make_shared<zindle::ArcadeFont>(image);
}

// The pictures, glyph sheets, palette and map are required: the first one missing is named
// and the window stays unready. The shaders are not: without them the layers draw plain.
bool MyWindow::LoadAssets() {
  auto missing = [](const std::string& what) {
    mojo::Print("cannot start: missing or unreadable asset " + what);
    return false;
  };
  TintShader = mojo::Shader::Load(AssetRoot + "basic2.glsl");
  if (!TintShader) mojo::Print("shader2 error");
  PlainShader = mojo::Shader::Load(AssetRoot + "basic3.glsl");
  if (!PlainShader) mojo::Print("shader3 error");

  TitlePixmap = mojo::Pixmap::Load(AssetRoot + "title.png");
  if (!TitlePixmap) return missing("title.png");
  LoadTextImage = mojo::Image::Load(AssetRoot + "loadtext.png", nullptr, mojo::TextureFlags::FilterMipmap);
  if (!LoadTextImage) return missing("loadtext.png");
  LoaderImage = mojo::Image::Load(AssetRoot + "loader.png", nullptr, mojo::TextureFlags::FilterMipmap);
  if (!LoaderImage) return missing("loader.png");

  struct Sheet {
    std::shared_ptr<zindle::ArcadeFont> MyWindow::*field;
    const char* file;
  };
  static constexpr Sheet SHEETS[] = {
      {&MyWindow::Spectrum8Font, "spectrum8x8_font.png"},
      {&MyWindow::Spectrum16Font, "spectrum16x16_font.png"},
      {&MyWindow::DressingFont, "dressing16x16_font.png"},
      {&MyWindow::HeadsFont, "heads16x16_font.png"},
      {&MyWindow::CritterFont, "critter16x16_font.png"},
      {&MyWindow::MonFont, "mon16x16_font.png"},
      {&MyWindow::AssetsFont, "assets16x16_font.png"},
      {&MyWindow::SkullsFont, "skulls16x16_font.png"},
      {&MyWindow::FinishFont, "finish16x16_font.png"},
  };
  for (const Sheet& sheet : SHEETS) {
    this->*sheet.field = LoadFont(sheet.file);
    if (!(this->*sheet.field)) return missing(sheet.file);
  }

  Palette = std::make_shared<zindle::ColorPalette>(AssetRoot + "spectrum48.zt5palette");
  if (Palette->ColorCount() < 16) return missing("spectrum48.zt5palette");

  WorldMap = std::make_shared<zindle::FontMap>(Spectrum8Font, Palette);
  WorldMap->Load(AssetRoot + "map.zt5map");
  if (WorldMap->Layers() < MAP_LAYERS_NEEDED) return missing("map.zt5map");
  WorldMap->SetDivRes(8, 8, Resolution.x, Resolution.y);
  return true;
}

audio::SynthLock MyWindow::HoldSynth() const { return synth_ ? synth_->Front().Lock() : audio::SynthLock(); }

audio::SynthFront* MyWindow::SynthOn() const {
  AssertSynthHeld();
  return useSynth_ ? &synth_->Front() : nullptr;
}

void MyWindow::AssertSynthHeld() const { assert(!synth_ || synth_->Front().LockHeld()); }

void MyWindow::OnUpdate60() {
  SynthHold hold(*this);
  Stats.Tick();
  Flow.ElapsedMs = mojo::Millisecs() - Flow.StartMs;
  Flow.PageTicks += 1;
  RequestRender();
  if (Flow.CurrentPage == PAGE_INTRO2 && Flow.Intro2EndTicks >= 0 && Flow.PageTicks >= Flow.Intro2EndTicks) {
    StartFromIntroTune();
    return;
  }
  if (Flow.CurrentPage != PAGE_GAME) return;
  ProcessKeyboard();
  ProgressState& p = Game.Progress;
  if (p.KeyTimer > 35) {
    // The key moves on to another of its rooms.
    if (Game.Room.RoomKind == 184) Game.RandomKey();
  } else if (p.KeyTimer > 0) {
    p.KeyTimer -= 0.2f;
  }
}

// A move counts as a resize: the window comes back where the player left it.
void MyWindow::OnWindowEvent(mojo::WindowEvent& event) {
  if (event.Type() == mojo::EventType::WindowResized || event.Type() == mojo::EventType::WindowMoved) {
    OnWindowSize(this);
    RequestRender();
  } else if (event.Type() == mojo::EventType::WindowClose) {
    OnClose(this);
    Quit();
  }
}

// The remembered windowed frame follows the window both ways, never below the minimum size.
// A window on its way into fullscreen by the game's own spot keeps it too.
void MyWindow::OnWindowSize(mojo::Window* window) {
  if (window->IsFullscreen() || window->Fullscreen()) {
    Keys.InFullscreen = true;
    return;
  }
  Keys.WindowedX = window->WindowX();
  Keys.WindowedY = window->WindowY();
  Keys.WindowedWidth = std::max(window->WindowWidth(), WINDOW_WIDTH);
  Keys.WindowedHeight = std::max(window->WindowHeight(), WINDOW_HEIGHT);
  Keys.InFullscreen = false;
}

void MyWindow::OnClose(mojo::Window* window) {
  SaveIni(window->WindowX(), window->WindowY(), window->WindowWidth(), window->WindowHeight());
}

// Only a device asks for buffers: the clocked output that stands in for a missing one plays
// to nobody, so its silences are no underruns.
std::string AudioExitLine(const audio::Synth* synth) {
  if (!synth || synth->Output() == audio::SynthOutput::None) return "audio output: none";
  if (synth->Output() == audio::SynthOutput::Clocked) return "audio output: silent, no sound device";
  return "audio underruns: " + mojo::Str(synth->Underruns());
}

void MyWindow::Quit() {
  mojo::Print(AudioExitLine(synth_.get()));
  mojo::Print(Stats.Line());
  if (mojo::App) mojo::App->Terminate();
}

}  // namespace my2dApp
