// The game window: one class that owns every asset, all game state and the synthesizer.
// Its work is split over files by role: start-up (mywindow.cpp), pages and music cues
// (pages.cpp), frame composition (composition.cpp), and the world, sprites and screens
// in their own files. The rules that need no window are GameState members (gamestate.h).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "duzozarer/synth/synth.h"
#include "marrowfest/framestats.h"
#include "marrowfest/gamestate.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/shader.h"
#include "platform/timer.h"
#include "platform/types.h"
#include "platform/window.h"
#include "zindle/arcadefont.h"
#include "zindle/colorpalette.h"
#include "zindle/fontmap.h"
#include "zindle/ux/ini.h"

namespace my2dApp {

// ---- game-wide constants ----
inline const std::string Name = "Marrowfest";
inline const std::string Ver = "V1.03";
inline constexpr int WINDOW_WIDTH = 856;  // window size at creation, minimum size, default
inline constexpr int WINDOW_HEIGHT = 640;
inline const mojo::Vec2i Size{WINDOW_WIDTH, WINDOW_HEIGHT};
inline constexpr bool USE_SYNTH = true;  // the default; GameOptions::useSynth is the run-time value
inline const mojo::Vec2i Resolution{256, 192};
inline constexpr int MidX = 128;
inline constexpr int MidY = 96;

// The spinning shot, a skull block of the heads sheet, in play and on the legend: its frames
// in turn, glyph and whether mirrored.
struct ShotFrame {
  int glyph;
  bool mirrored;
};
inline constexpr auto SHOT_FRAMES = std::to_array<ShotFrame>({
    {14, false},
    {15, true},
    {30, true},
    {31, false},
    {14, true},
    {15, false},
    {30, false},
    {31, true},
});

// Page ids, from 1 in this order. A new page goes before PAGE_END, which moves PAGE_COUNT
// with it; the page table (pages.cpp) then wants its row.
enum : int {
  PAGE_GAME = 1,
  PAGE_INTRO1,
  PAGE_INTRO2,
  PAGE_HEADER,
  PAGE_MENU,
  PAGE_OPTIONS,
  PAGE_SOUND,
  PAGE_ENDLEVEL,
  PAGE_HISCOREENTER,
  PAGE_SCORES,
  PAGE_WARNING,
  PAGE_LEVELPICK,
  PAGE_ENTERNAME,
  PAGE_CONTROLS,
  PAGE_BONUS,
  PAGE_AUTOPLAY,
  PAGE_GAMEOVER,
  PAGE_GAMETITLE,
  PAGE_GAMETITLE2,
  PAGE_GAMETITLE3,
  PAGE_SUBGAME1,
  PAGE_SUBGAME2,
  PAGE_SUBGAME3,
  PAGE_SUBGAME4,
  PAGE_BADGAME,
  PAGE_FALLING,
  PAGE_FALLING2,
  PAGE_JUBO,
  PAGE_PINATA,
  PAGE_GOTRUNE,
  PAGE_GOTRUNE2,
  PAGE_FADEOUT,
  PAGE_INFO,
  PAGE_INTRO3,
  PAGE_GAMEOVER1,
  PAGE_GAMEOVER2,
  PAGE_GAMEOVER3,
  PAGE_CONTINUE,
  PAGE_GAMEOVER4,
  PAGE_END,                  // one past the last id: no page
  PAGE_COUNT = PAGE_END - 1  // the highest id
};
static_assert(PAGE_CONTINUE == 38 && PAGE_GAMEOVER4 == 39);

class MyWindow;

// The steps of the start, in order, as each is done: the base window (in the application's
// list from here on, so a lost display reaches it), the required assets, the sounds, the
// settings file read into its object (the frame and keys not yet taken from it; here the
// load asks the display for the frame's borders), the window placed from it (when the file
// gives a frame), the settings applied, the game ready.
enum class StartStep {
  WINDOW_BUILT,
  ASSETS_LOADED,
  SOUNDS_LOADED,
  SETTINGS_READ,
  WINDOW_PLACED,
  SETTINGS_APPLIED,
  READY,
  END
};

// How a window is built; the defaults are the game's. Tests choose the output, the synth
// switch and a fixed seed, and may act at each step of the start as a display lost there
// would.
struct GameOptions {
  bool useSynth = USE_SYNTH;
  audio::SynthOutput synthOutput = audio::SynthOutput::Device;
  bool fixedSeed = false;  // seed with `seed` instead of the clock
  uint64_t seed = 0;
  std::string assetRoot = "asset::";                      // where the assets are read from
  std::function<void(MyWindow&, StartStep)> onStartStep;  // none: the game's
};

// Page, timing and display state (start-up, page flow, composition, settings, input).
struct FlowState {
  int64_t StartMs = 0;
  int64_t ElapsedMs = 0;
  int64_t PageTicks = 0;
  int CurrentPage = 0;
  int SoundMode = 2;
  bool CanContinue = false;
  int MenuCursor = 0;
  int MenuSlide = 0;
  bool Gfx48K = false;
  int LastWidth = 0;
  int LastHeight = 0;
  int TitleTicks = 0;  // drawn frames of the title sequence
  // When the song cannot end the intro-tune page (no synthesizer, or no playable first entry
  // in its section), the page ends by itself at this tick; -1 while the song drives it.
  int64_t Intro2EndTicks = -1;
};

// Pointer and key-setup state (keyboard and mouse input).
struct InputState {
  int RedefineSlot = -1;  // the key-setup slot (a row of KEY_LINES, menutable.h) waiting for a key
  bool QuitHover = false;
  bool FullscreenHover = false;
  float PointerFX = 0, PointerFY = 0;
  int MouseScreenX = 0, MouseScreenY = 0;
};

// Window geometry and key bindings (settings file).
struct SettingsState {
  int WindowedX = 50;
  int WindowedY = 50;
  int WindowedWidth = WINDOW_WIDTH;
  int WindowedHeight = WINDOW_HEIGHT;
  bool InFullscreen = false;
  int KeyLeft = 208;
  int KeyRight = 207;
  int KeyUp = 210;
  int KeyDown = 209;
  int KeyFire = 122;
  int KeyBack = 27;
};

// The exit line of the audio output: the underruns of a device, or that there was none to
// hear (no synthesizer, or the clocked output in place of a device that did not open).
std::string AudioExitLine(const audio::Synth* synth);

class MyWindow : public mojo::Window {
 public:
  explicit MyWindow(const GameOptions& options = {});
  ~MyWindow() override;

  // False when a required asset was missing: the game cannot run (the message is printed).
  bool Ready() const { return ready_; }
  bool UseSynth() const { return useSynth_; }

  // ---- start-up and window (mywindow.cpp) ----
  void init();
  // Saves nothing: prints the audio output's line (AudioExitLine) and the frame and tick
  // counts, and ends the application.
  void Quit();
  void OnUpdate60();
  void OnWindowEvent(mojo::WindowEvent& event) override;
  void OnDisplayLost() override;
  void OnWindowSize(mojo::Window* window);
  void OnClose(mojo::Window* window);
  // Settings file.
  void LoadIni();
  void SaveIni(int x, int y, int width, int height);
  void SaveDefaultIni();

  // ---- pages and music cues (pages.cpp) ----
  void SetPage(int page, bool flag = false) REQUIRES(SynthState());
  void SoundOff() REQUIRES(SynthState());
  void SetMutes() REQUIRES(SynthState());
  void GameContinue();
  void OnSectionStep() REQUIRES(SynthState());
  void Cue(int section) REQUIRES(SynthState());
  // The sample data of a sound-set slot, or null when the set left it empty or the game plays
  // no sound. Read through SynthOn(): the caller holds HoldSynth().
  std::shared_ptr<mojo::AudioData> SoundSlot(int slot) const REQUIRES(SynthState());
  // The intro tune has handed over: the game starts with its first message.
  void StartFromIntroTune() REQUIRES(SynthState());

  // ---- keyboard and mouse (input.cpp) ----
  void OnKeyEvent(mojo::KeyEvent& event) override;
  void OnKeyDown(int key) REQUIRES(SynthState());
  void OnKeyUp(int key);
  void OnMouseMove() override;
  void OnMouseDown() override;
  // Polls the movement keys (60 times a second on the game page) and plays the footsteps.
  void ProcessKeyboard() REQUIRES(SynthState());
  void Footsteps(bool moved) REQUIRES(SynthState());
  void OnFixedKey(int key) REQUIRES(SynthState());  // Escape and the digits 0 to 5
  void OnFireKey() REQUIRES(SynthState());
  void ChooseMenuItem() REQUIRES(SynthState());
  void StepSoundMode() REQUIRES(SynthState());
  void Shoot() REQUIRES(SynthState());

  // ---- frame composition (composition.cpp) ----
  void OnRender(mojo::Canvas& canvas) override;
  void DrawPage(mojo::Canvas& canvas);
  // The border on the window, and the layers composed at their own size and scaled into the
  // screen rectangle once; pageDrewWindow: the page drew on the window canvas this frame.
  void ComposeFrame(mojo::Canvas& canvas, bool pageDrewWindow);
  void DrawFadeout() REQUIRES(SynthState());

  // ---- front end and endings (intro.cpp, menu.cpp, story.cpp, gameover.cpp) ----
  void DrawIntro1(mojo::Canvas& canvas) REQUIRES(SynthState());
  void DrawTitleScreen(mojo::Canvas& canvas) REQUIRES(SynthState());
  // Voice 0 as the whole intro leaves it; SetPage calls it as the intro is left.
  void LeaveIntro() REQUIRES(SynthState());
  void DrawJuboText(mojo::Canvas& canvas, int x, int y);
  // The border's tape stripes on the window canvas: wide and regular, or thin and irregular.
  void DrawPilotStripes(mojo::Canvas& canvas, int background, int stripes);
  void DrawDataStripes(mojo::Canvas& canvas, int background, int stripes);
  void DrawEdges();
  // Fills both layers with palette colour 0.
  void ClearLayers();
  // A line of screen text: the 8x8 sheet, 8 pixels a character, on the main layer in its colour.
  void ScreenText(const std::string& text, float x, float y);
  // The skeleton of the menu and the legend: body and head blocks, optionally mirrored.
  void DrawFigure(mojo::Canvas& canvas, float x, float bodyY, float headY, bool mirrored);
  void DrawSpeakingHead();
  void DrawMenu();
  void DrawControls();
  void DrawOverlay(int n);
  void DrawInfo() REQUIRES(SynthState());
  void DrawIntro2() REQUIRES(SynthState());
  void DrawIntro3();
  void DrawGameOver();
  void DrawGameOver1() REQUIRES(SynthState());
  void DrawGameOver2() REQUIRES(SynthState());
  void DrawGameOver3();
  void DrawGameOver4();

  // ---- assets ----
  std::shared_ptr<mojo::Shader> TintShader;
  std::shared_ptr<mojo::Shader> PlainShader;
  std::shared_ptr<mojo::Pixmap> TitlePixmap;
  std::shared_ptr<mojo::Image> LoadTextImage;
  std::shared_ptr<mojo::Image> LoaderImage;  // loaded once, not every frame
  std::shared_ptr<zindle::ArcadeFont> Spectrum8Font, Spectrum16Font, DressingFont, HeadsFont, CritterFont,
      MonFont, AssetsFont, SkullsFont, FinishFont;
  std::shared_ptr<zindle::ColorPalette> Palette;
  std::shared_ptr<zindle::FontMap> WorldMap;
  std::shared_ptr<mojo::Image> MainImage, SpriteImage;
  std::unique_ptr<mojo::Canvas> MainCanvas, SpriteCanvas;
  // The two layers composed at their own size, the picture the window scales up once.
  std::shared_ptr<mojo::Image> ComposedImage;
  std::unique_ptr<mojo::Canvas> ComposedCanvas;
  // The settings object, set by LoadIni only once the file is read and applied whole: until
  // then the savers, which write through it, write nothing (a way out taken during the
  // start leaves the player's file as it was).
  std::unique_ptr<zindle::UXIni> Settings;
  std::unique_ptr<mojo::Timer> UpdateTimer;
  FrameStats Stats;  // printed at exit
  std::string AssetRoot = "asset::";

  FlowState Flow;
  InputState Input;
  SettingsState Keys;

  // --- world, screen and play (game-b) ---
  GameState Game;
  // Connects the rules' sound hooks to the synthesizer (none without it).
  void InstallGameHooks();
  void GameInit(bool startRoom) { Game.GameInit(startRoom); }
  void CreateMap(int x, int y, bool placeHero) { Game.CreateMap(x, y, placeHero); }
  int AddSprite(int x, int y, int cls, int def, int type, int dx, int dy) {
    return Game.AddSprite(x, y, cls, def, type, dx, dy);
  }
  bool CheckMove(int dx, int dy, int slot) { return Game.CheckMove(dx, dy, slot); }
  // The synthesizer's front when the game plays sound, else null: the game's one road to it
  // (its calls posted for the mixing thread, its reads what that thread published, so a main
  // thread that falls behind never holds up the sound). The caller holds HoldSynth() (a
  // SynthHold in the game's own code, which the thread-safety analysis follows; asserted in
  // debug builds too).
  audio::SynthFront* SynthOn() const REQUIRES(SynthState());
  // The front's lock (an empty one without the synthesizer), held around each piece of game
  // work that may reach the synthesizer: the tick, key and menu-click handling, the page's
  // drawing, the section callback. The mixing thread never takes it.
  audio::SynthLock HoldSynth() const;
  // The front's lock as the analysis names it; only named, never called.
  const audio::StateLock& SynthState() const RETURN_CAPABILITY(synth_->Front().Capability());
  // The synthesizer itself, for tests and tools that look inside it under its own lock; null
  // without it. The game's own code never uses it.
  audio::Synth* Engine() const { return useSynth_ ? synth_.get() : nullptr; }
  // Where the hold is out of the compiler's sight (a callback the synthesizer or the rules run
  // under it): asserted in debug builds, and taken as held by the analysis from here on.
  void AssertSynthHeld() const ASSERT_CAPABILITY(SynthState());
  // Sets a canvas's colour to a palette colour.
  void Ink(mojo::Canvas& canvas, int colour) const;
  // In-game screen (screen.cpp).
  void DrawGame(bool countdown) REQUIRES(SynthState());
  void DrawTrapDoor();
  void DrawDigit(int column, int row, int place);
  void DrawDim();
  // Mini-map (minimap.cpp).
  void DrawMaplet(int mx, int my, int px, int py, bool blink);
  void DrawMapletDir(int mx, int my, int px, int py, int arrow, int rune, int ax, int ay, int dir);
  // Sprite pass (sprites.cpp): the depth order, then every live sprite drawn by its class
  // from its anchor (x, y); monsters, the shot and the trails also act there.
  void RenderSprites(mojo::Canvas& canvas, int lift);
  void DrawHero(mojo::Canvas& canvas, int slot, int x, int y);
  void DrawPickup(mojo::Canvas& canvas, int slot, int x, int y);
  void DrawDecor(mojo::Canvas& canvas, int slot, int x, int y);
  // Room objects (roomobjects.cpp).
  void DrawSolid(mojo::Canvas& canvas, int slot, int x, int y);
  void DrawWall(mojo::Canvas& canvas, int slot, int x, int y);
  void DrawFurniture(mojo::Canvas& canvas, int slot, int x, int y);
  // Monsters and the shot (monsters.cpp): drawn, then moved for this pass.
  void RunMonster(mojo::Canvas& canvas, int slot, int x, int y);
  void RunShot(mojo::Canvas& canvas, int slot, int x, int y);
  // Event scenes (scenes.cpp).
  void DrawJubo();
  void DrawFalling(int kind) REQUIRES(SynthState());
  void DrawPinata() REQUIRES(SynthState());
  void DrawRune1() REQUIRES(SynthState());
  void DrawRune2() REQUIRES(SynthState());
  // The thud of a landing on voice 4.
  void Thud() REQUIRES(SynthState());
  // The rune in flight goes on the altar (RunesLeft, RuneOnAltar); its sprite follows.
  void LayRune();
  // Adds the sprite of a laid rune once the hero does not stand where it goes.
  void SettleRune();
  int RuneWaiting = -1;  // a laid rune whose sprite is still to be added, or -1
  // Called by SetPage as a page is left: a scene cut short loses neither rune nor fiesta.
  void LeaveScene(int from, int to);
  // Particles (particles.cpp).
  void SetupParticles(int count, int life, int kind, int glyph);
  void DrawParticles(mojo::Canvas& canvas);
  void DrawParticleBones(mojo::Canvas& canvas);
  // --- end of game-b's block ---

 private:
  bool LoadAssets();
  std::shared_ptr<zindle::ArcadeFont> LoadFont(const std::string& name);
  void StopThreads();
  void Stepped(StartStep step) {
    if (onStartStep_) onStartStep_(*this, step);
  }
  std::function<void(MyWindow&, StartStep)> onStartStep_;
  bool ready_ = false;
  bool saved_ = false;  // the settings were written in this run
  bool useSynth_ = USE_SYNTH;
  std::unique_ptr<audio::Synth> synth_;  // null without the synthesizer; reached through SynthOn()
};

// HoldSynth() for a scope, as the thread-safety analysis sees it (it does not follow a lock
// returned by a call): the game's own holds are these.
class SCOPED_CAPABILITY SynthHold {
 public:
  explicit SynthHold(const MyWindow& window) ACQUIRE(window.SynthState()) : lock_(window.HoldSynth()) {}
  ~SynthHold() RELEASE() {}
  SynthHold(const SynthHold&) = delete;
  SynthHold& operator=(const SynthHold&) = delete;

 private:
  audio::SynthLock lock_;
};

// The program's main routine: the application, the game window and the run loop; the
// process's exit status. Ends at once, with a message and status 1, where no display can
// show the window or a required asset is missing.
int Main();

}  // namespace my2dApp
