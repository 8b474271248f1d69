// Keyboard and mouse input: the key actions by page, key redefinition, the pointer on the menu
// and the key-setup page, and the movement polling with its footsteps.
#include <array>

#include "marrowfest/menutable.h"
#include "marrowfest/mywindow.h"
#include "platform/app.h"
#include "platform/keyboard.h"
#include "platform/maths.h"
#include "platform/strings.h"

namespace my2dApp {

namespace {

constexpr int KEY_ESCAPE = 27;
constexpr int KEY_0 = 48;
constexpr int KEY_R = 114;

// The digits never compared with the bindings: 0 up to the last key-setup slot's, which
// covers every menu item's; no two items share one.
constexpr int LAST_FIXED_DIGIT = int(KEY_LINES.size());
static_assert([] {
  for (size_t i = 0; i < MENU_ITEMS.size(); ++i) {
    if (MENU_ITEMS[i].digit < 0 || MENU_ITEMS[i].digit > LAST_FIXED_DIGIT) return false;
    for (size_t j = 0; j < i; ++j)
      if (MENU_ITEMS[j].digit == MENU_ITEMS[i].digit) return false;
  }
  return true;
}());

// An item the cursor steps past: one in the table it may not rest on.
bool Skippable(const MyWindow& w, int i) {
  return i >= 0 && i < int(MENU_ITEMS.size()) && !MENU_ITEMS[size_t(i)].selectable(w);
}

// Pages on which any key press moves on, and where to.
struct AnyKeyPage {
  int page, to;
  bool clearsContinue;
};
constexpr auto ANY_KEY_PAGES = std::to_array<AnyKeyPage>({
    {.page = PAGE_GAMEOVER, .to = PAGE_MENU, .clearsContinue = false},
    {.page = PAGE_GAMEOVER1, .to = PAGE_GAMEOVER, .clearsContinue = false},
    {.page = PAGE_GAMEOVER3, .to = PAGE_GAMEOVER4, .clearsContinue = false},
    {.page = PAGE_GAMEOVER4, .to = PAGE_MENU, .clearsContinue = true},
    {.page = PAGE_INTRO3, .to = PAGE_INTRO2, .clearsContinue = false},
});

// The shot leaves the hero 10 units ahead in his direction and flies 3 units a step.
constexpr int SHOT_AHEAD = 10, SHOT_SPEED = 3;

}  // namespace

void MyWindow::OnKeyEvent(mojo::KeyEvent& event) {
  SynthHold hold(*this);
  if (event.Type() == mojo::EventType::KeyDown) OnKeyDown(event.Key());
  else if (event.Type() == mojo::EventType::KeyUp) OnKeyUp(event.Key());
}

void MyWindow::OnKeyUp(int /*key*/) {}

void MyWindow::OnKeyDown(int key) {
  const int page = Flow.CurrentPage;
  for (const AnyKeyPage& p : ANY_KEY_PAGES)
    if (p.page == page) {
      if (p.clearsContinue) Flow.CanContinue = false;
      SetPage(p.to);
      return;
    }

  const int slots = int(KEY_LINES.size());
  if (page == PAGE_CONTROLS && Input.RedefineSlot >= 0 && Input.RedefineSlot < slots) {
    if (key == KEY_ESCAPE) {
      SetPage(PAGE_MENU);
      return;
    }
    Keys.*KEY_LINES[size_t(Input.RedefineSlot)].key = key;
    Input.RedefineSlot = Input.RedefineSlot + 1 < slots ? Input.RedefineSlot + 1 : -1;
    return;
  }

  if (key == KEY_ESCAPE || (key >= KEY_0 && key <= KEY_0 + LAST_FIXED_DIGIT)) {
    OnFixedKey(key);
    return;
  }

  // Up and down step past the items the cursor may not rest on.
  const int last = int(MENU_ITEMS.size()) - 1;
  if (key == Keys.KeyUp) {
    if (page == PAGE_MENU && Flow.MenuCursor > 0) {
      Flow.MenuCursor -= 1;
      while (Flow.MenuCursor > 0 && Skippable(*this, Flow.MenuCursor)) Flow.MenuCursor -= 1;
    }
  } else if (key == Keys.KeyDown) {
    if (page == PAGE_MENU && Flow.MenuCursor < last) {
      Flow.MenuCursor += 1;
      while (Flow.MenuCursor < last && Skippable(*this, Flow.MenuCursor)) Flow.MenuCursor += 1;
    }
  } else if (key == KEY_R) {
    SaveDefaultIni();
  } else if (key == Keys.KeyFire) {
    OnFireKey();
  }
}

// Escape and the digits 0 to LAST_FIXED_DIGIT: never compared with the bindings. On the key
// setup digit n + 1 picks slot n; on the menu a digit moves the cursor to its item.
void MyWindow::OnFixedKey(int key) {
  if (key == KEY_ESCAPE) {
    SetPage(PAGE_MENU);
    return;
  }
  const int digit = key - KEY_0;
  if (Flow.CurrentPage == PAGE_CONTROLS && digit >= 1 && digit <= int(KEY_LINES.size()))
    Input.RedefineSlot = digit - 1;
  if (Flow.CurrentPage != PAGE_MENU) return;
  for (size_t i = 0; i < MENU_ITEMS.size(); ++i) {
    const MenuItem& item = MENU_ITEMS[i];
    if (item.digit != digit) continue;
    if (!item.selectable(*this)) return;
    if (Flow.MenuCursor == int(i) && item.digitChooses) item.choose(*this);
    Flow.MenuCursor = int(i);
    return;
  }
}

void MyWindow::StepSoundMode() {
  Flow.SoundMode = (Flow.SoundMode + 1) % int(SOUND_MODES.size());
  SetMutes();
}

void MyWindow::ChooseMenuItem() {
  if (Flow.MenuCursor >= 0 && Flow.MenuCursor < int(MENU_ITEMS.size()))
    MENU_ITEMS[size_t(Flow.MenuCursor)].choose(*this);
}

void MyWindow::OnFireKey() {
  switch (Flow.CurrentPage) {
    case PAGE_INFO:
      GameInit(true);
      SetPage(PAGE_INTRO3);
      break;
    case PAGE_MENU: ChooseMenuItem(); break;
    case PAGE_GAME: Shoot(); break;
    default: break;
  }
}

void MyWindow::Shoot() {
  const ProgressState& p = Game.Progress;
  SpriteTable& s = Game.Sprites;
  if (p.FiestaRooms >= 0 || s.ShotSlot != -1 || p.PinataTicks > 0) return;
  if (audio::SynthFront* synth = SynthOn()) {
    synth->TorvoSetNote(7, 45);
    synth->TorvoNoteOn(7, SoundSlot(0));
  }
  const int hero = s.HeroSlot;
  const int dir = s.SpriteDir[size_t(hero)];
  if (!DirNamed(dir)) return;  // no direction, no shot (the sound still plays)
  const DirStepRow& step = DIR_STEPS[size_t(dir)];
  const int x = int(s.SpriteX[size_t(hero)] + float(SHOT_AHEAD * step.dx));
  const int y = int(s.SpriteY[size_t(hero)] + float(SHOT_AHEAD * step.dy));
  s.ShotSlot = AddSprite(x, y, ClassShot, Game.Defs.DefSmall, 10, SHOT_SPEED * step.dx, SHOT_SPEED * step.dy);
}

void MyWindow::OnMouseMove() {
  // The drawn screen keeps 80 pixels left and right and 40 above and below (mirrored in a
  // window smaller than that). A window of exactly 160 by anything, or anything by 80,
  // draws no screen: the pointer is over no screen pixel and points at no line or spot.
  const float spanX = float(Width()) - 160, spanY = float(Height()) - 80;
  if (spanX == 0 || spanY == 0) {
    Input.QuitHover = Input.FullscreenHover = false;
    return;
  }
  Input.PointerFX = (float(mouseX) - 80) / spanX;
  Input.PointerFY = (float(mouseY) - 40) / spanY;
  // A pointer far outside a small window maps far off the screen, kept to the int range.
  const int sx = mojo::Trunc(256 * Input.PointerFX), sy = mojo::Trunc(192 * Input.PointerFY);
  Input.MouseScreenX = sx;
  Input.MouseScreenY = sy;
  auto rowOf = [&](const auto& lines) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (PointsAtLine(lines[i].top, sy)) return int(i);
    return -1;
  };
  if (Flow.CurrentPage == PAGE_MENU) {
    Input.QuitHover = sx < 48 && sy < 9;
    if (sx >= 197) {
      Input.FullscreenHover = sy < 9;
      return;
    }
    Input.FullscreenHover = false;
    if (sx >= 41 && sx <= 175) {
      const int item = rowOf(MENU_ITEMS);
      if (item >= 0 && MENU_ITEMS[size_t(item)].selectable(*this)) Flow.MenuCursor = item;
    }
  } else if (Flow.CurrentPage == PAGE_CONTROLS) {
    if (sx >= 1 && sx <= 254 && sy >= 1 && sy <= 191) Input.RedefineSlot = -1;
    if (sx >= 41 && sx <= 175) {
      const int slot = rowOf(KEY_LINES);
      if (slot >= 0) Input.RedefineSlot = slot;
    }
  }
}

void MyWindow::OnMouseDown() {
  if (Flow.CurrentPage != PAGE_MENU) return;
  if (Input.QuitHover) {
    OnClose(this);
    Quit();
    return;
  }
  if (Input.FullscreenHover) {
    if (Keys.InFullscreen) {
      EndFullscreen();
      int x = Keys.WindowedX, y = Keys.WindowedY, w = Keys.WindowedWidth, h = Keys.WindowedHeight;
      if (w == DesktopWidth() && h == DesktopHeight()) {
        w = WINDOW_WIDTH;
        h = WINDOW_HEIGHT;
      }
      if (x == 0 && y == 0) x = y = 50;
      const float scale = PixelScale() > 0 ? PixelScale() : 1.0f;
      WindowResize(mojo::Trunc(float(x) / scale), mojo::Trunc(float(y) / scale),
                   mojo::Trunc(float(w) / scale), mojo::Trunc(float(h) / scale));
      mojo::Print("end fullscreen dx= " + mojo::Str(x) + " dy= " + mojo::Str(y) + "  _ww= " + mojo::Str(w) +
                  " _wh= " + mojo::Str(h) + "  fc= no");
      Keys.InFullscreen = false;
    } else {
      BeginFullscreen();
      Keys.InFullscreen = true;
    }
    Input.FullscreenHover = false;
    return;
  }
  SynthHold hold(*this);
  ChooseMenuItem();
}

void MyWindow::ProcessKeyboard() {
  HeroState& hero = Game.Hero;
  SpriteTable& s = Game.Sprites;
  const int slot = s.HeroSlot;
  hero.HeroMoving = false;
  const float factor = hero.HeroWading ? 0.5f : 1.0f;
  bool moved = false;
  if (mojo::Keyboard.KeyDown(Keys.KeyLeft) || mojo::Keyboard.KeyDown(Keys.KeyRight)) {
    const bool left = mojo::Keyboard.KeyDown(Keys.KeyLeft);
    const int dx = left ? -hero.HeroSpeed : hero.HeroSpeed;
    moved = CheckMove(int(float(dx) * factor), 0, slot);
    s.SpriteDir[size_t(slot)] = left ? 2 : 0;
    hero.HeroMoving = true;
  }
  if (mojo::Keyboard.KeyDown(Keys.KeyDown) || mojo::Keyboard.KeyDown(Keys.KeyUp)) {
    const bool down = mojo::Keyboard.KeyDown(Keys.KeyDown);
    const int dy = down ? hero.HeroSpeed : -hero.HeroSpeed;
    moved = CheckMove(0, int(float(dy) * factor), slot);
    s.SpriteDir[size_t(slot)] = down ? 1 : 3;
    hero.HeroMoving = true;
  }
  Footsteps(moved);
}

namespace {
// Voice 15's footstep sound by room colour (NEXT sound): volume, enhance, delay, bit depth;
// KEEP leaves the control at the value set just before.
constexpr int KEEP = -1;
struct StepSound {
  int colour, volume, enhance, delay, bitz;
};
constexpr auto STEP_SOUNDS = std::to_array<StepSound>({
    {2, 70, 5, 100, 0},
    {4, 70, KEEP, KEEP, KEEP},
    {6, 70, KEEP, KEEP, KEEP},
    {7, KEEP, 0, 90, 5},
    {11, 50, KEEP, KEEP, KEEP},
    {12, 50, KEEP, KEEP, KEEP},
    {14, 50, KEEP, KEEP, KEEP},
    {15, KEEP, 32, 68, 10},
});
}  // namespace

void MyWindow::Footsteps(bool moved) {
  audio::SynthFront* synth = SynthOn();
  if (!synth) return;
  HeroState& hero = Game.Hero;
  const SpriteTable& s = Game.Sprites;
  const int slot = s.HeroSlot;
  const bool due = moved && hero.HeroMoving && Flow.CurrentPage == PAGE_GAME && Flow.PageTicks % 10 == 0;
  const int f = Game.Room.Floor(int(s.SpriteX[size_t(slot)] / 16), int(s.SpriteY[size_t(slot)] / 16));
  const int colour = Game.Room.RoomColor;
  if (Flow.SoundMode == 2) {
    synth->SetTorvoVolume(15, 120);
    synth->SetTorvoEnhance(15, 5);
    synth->SetTorvoDelay(15, 0);
    synth->SetTorvoBitz(15, 0);
    for (const StepSound& st : STEP_SOUNDS) {
      if (st.colour != colour) continue;
      if (st.volume != KEEP) synth->SetTorvoVolume(15, st.volume);
      if (st.enhance != KEEP) synth->SetTorvoEnhance(15, st.enhance);
      if (st.delay != KEEP) synth->SetTorvoDelay(15, st.delay);
      if (st.bitz != KEEP) synth->SetTorvoBitz(15, st.bitz);
    }
    synth->SetTorvoPan(15, int((s.SpriteScreenX[size_t(slot)] - 120) / 3 + 64));
    synth->TorvoNoteOff(15, -1);
    if (!due) return;
    int note;
    if (colour == 7) note = hero.FootNote + 20;
    else if (colour == 15) note = int(float(f) * 0.45f + float(hero.FootNote) + 10);
    else note = int(float(f) * 0.65f + float(hero.FootNote));
    synth->TorvoSetNote(15, note);
    synth->TorvoNoteOn(15, SoundSlot(hero.HeroWading ? 7 : 15));
    hero.FootNote = hero.FootNote == 40 ? 50 : 40;
  } else {
    synth->TorvoNoteOff(0, -1);
    if (!due) return;
    synth->TorvoSetNote(0, int(float(f) * 0.65f + float(hero.FootNote)));
    synth->TorvoNoteOn(0, SoundSlot(0));
    hero.FootNote = hero.FootNote == 60 ? 70 : 60;
  }
}

}  // namespace my2dApp
