// Page flow and music cues: the page table, SetPage and its entry actions, the track mutes,
// the continue reset and the song's section callback.
#include <algorithm>
#include <array>

#include "duzozarer/sampledata/sampledata.h"
#include "marrowfest/menutable.h"
#include "marrowfest/mywindow.h"
#include "marrowfest/pagetable.h"
#include "platform/strings.h"

namespace my2dApp {

namespace {

// Switches the window between pages and keeps the song in step with them. SetPage looks up the
// requested page's row and runs its entry action, then its song cue, then the action after the
// cue, and only afterwards records the new page, so those actions still find the old one in
// Flow.CurrentPage. Cue positions the song, applies tempo and track mutes and starts it. The
// song's section callback can call back into SetPage to begin the game. Code that needs the synth
// asks SynthOn first and does without sound when that gives null.
constexpr int BPM = 62;
// The intro tune's page ends by itself after this long when the song cannot end it.
constexpr int64_t INTRO2_FALLBACK_TICKS = 8 * 60;
// Where a rune comes to rest on the altar, by RuneTaken.
struct AltarPlace {
  // Screen position in pixels, copied into RuneAltarX and RuneAltarY by EnterGotRune2.
  int x, y;
};
// The order matters because RuneTaken is the index: rune 0 rests at (60, 93) and rune 2 at (156,
// 85).
constexpr auto ALTAR_PLACES =
    std::to_array<AltarPlace>({{60, 93}, {116, 110}, {156, 85}, {136, 65}, {75, 65}});
static_assert(ALTAR_PLACES.size() == RUNE_COUNT);

// ---- entry actions ----
void EnterContinue(MyWindow& w, int) REQUIRES(w.SynthState()) {
  w.GameContinue();
  // EnterGame does not run on this route, so the song and the voices are silenced here instead.
  w.SoundOff();
}
void EnterSoundOff(MyWindow& w, int) REQUIRES(w.SynthState()) { w.SoundOff(); }
void EnterGameOver1(MyWindow& w, int) REQUIRES(w.SynthState()) {
  // SetPage runs the entry action before the cue, so this silences the old sound and not section
  // 5, which the row starts next.
  w.SoundOff();
  // Kind 8 starts its particles up to 600 pixels above the top, so they come into view spread over
  // time. SetupParticles varies life by a fifth either way: 300 gives about 240 to 360 frames.
  w.SetupParticles(60, 300, 8, 0);
}
void EnterFalling(MyWindow& w, int) REQUIRES(w.SynthState()) {
  // Reset ahead of the synth check, so that a fall starts from zero without sound too.
  w.Game.Progress.FallDepth = 0;
  audio::SynthFront* s = w.SynthOn();
  if (!s) return;
  s->SectionPlay(false);
  // Voice 0 gets its note before it is started with the sound of slot 0. Nothing here releases it;
  // SoundOff and EnterMenu do.
  s->TorvoSetNote(0, 70);
  s->TorvoNoteOn(0, w.SoundSlot(0));
}
void EnterPinata(MyWindow& w, int) REQUIRES(w.SynthState()) {
  const RoomState& r = w.Game.Room;
  w.Game.SetMapCode(LAYER_WORLD, r.MapX, r.MapY, 167);  // the room is a spent pinata room from now on
  // The count is an inclusive last index, and PARTICLE_MAX - 1 is the highest that SetupParticles
  // accepts, so this burst fills the whole pool.
  w.SetupParticles(PARTICLE_MAX - 1, 160, 0, 0);
}
void EnterGame(MyWindow& w, int from) REQUIRES(w.SynthState()) {
  audio::SynthFront* s = w.SynthOn();
  if (s && from != PAGE_PINATA) s->SectionPlay(false);  // the pinata tune plays on
  // Set whether or not there is a synth. PAGE_CONTINUE skips this action and leaves the flag as it
  // was.
  w.Flow.CanContinue = true;
}
void AfterIntro2Cue(MyWindow& w) REQUIRES(w.SynthState()) {
  // The song ends this page at the first step of its section; without one that can play,
  // the page ends by itself after a tune's length.
  const audio::SynthFront* s = w.SynthOn();
  // The 2 has to match the cue in the PAGE_INTRO2 row and the section tested in OnSectionStep;
  // change all three together.
  const bool songDrives = s && s->SectionPlays(2);
  // -1 means no time limit. Otherwise the limit is 8 * 60 = 480 ticks.
  w.Flow.Intro2EndTicks = songDrives ? -1 : INTRO2_FALLBACK_TICKS;
}
void EnterMenu(MyWindow& w, int) REQUIRES(w.SynthState()) {
  w.Flow.MenuCursor = 0;
  // Releases voices 0 to 7 but, unlike SoundOff, does not stop the section, because the row's cue
  // moves the song to section 0 straight afterwards.
  if (audio::SynthFront* s = w.SynthOn())
    for (int v = 0; v <= 7; ++v) s->TorvoNoteOff(v, -1);
}
// Runs without sound as well: Cue merely returns when there is no synth, and SetPage carries on to
// this action.
void AfterMenuCue(MyWindow& w) REQUIRES(w.SynthState()) { w.Flow.MenuSlide = -100; }
// Kind 4 floats without gravity from the single point (124, 88). A count of 30 makes 31 particles,
// as the last index is included.
void EnterGotRune(MyWindow& w, int) REQUIRES(w.SynthState()) { w.SetupParticles(30, 150, 4, 0); }
void EnterGotRune2(MyWindow& w, int) REQUIRES(w.SynthState()) {
  ProgressState& p = w.Game.Progress;
  p.RuneDrop = 130;
  // An index outside the table leaves the altar position from before in place; only RuneDrop is
  // restarted.
  if (p.RuneTaken >= 0 && p.RuneTaken < RUNE_COUNT) {
    p.RuneAltarX = ALTAR_PLACES[size_t(p.RuneTaken)].x;
    p.RuneAltarY = ALTAR_PLACES[size_t(p.RuneTaken)].y;
  }
}

// ---- drawing routines ----
void RIntro1(MyWindow& w, mojo::Canvas& c) REQUIRES(w.SynthState()) { w.DrawIntro1(c); }
// These wrappers give the window's methods the one signature that PageRow::routines can hold.
void RControls(MyWindow& w, mojo::Canvas&) REQUIRES(w.SynthState()) { w.DrawControls(); }
void RInfo(MyWindow& w, mojo::Canvas&) REQUIRES(w.SynthState()) { w.DrawInfo(); }
void RMenu(MyWindow& w, mojo::Canvas&) REQUIRES(w.SynthState()) { w.DrawMenu(); }
void RFadeout(MyWindow& w, mojo::Canvas&) REQUIRES(w.SynthState()) { w.DrawFadeout(); }
void RIntro2(MyWindow& w, mojo::Canvas&) REQUIRES(w.SynthState()) { w.DrawIntro2(); }
void RIntro3(MyWindow& w, mojo::Canvas&) REQUIRES(w.SynthState()) { w.DrawIntro3(); }
void RGameOver(MyWindow& w, mojo::Canvas&) REQUIRES(w.SynthState()) { w.DrawGameOver(); }
void RGameOver1(MyWindow& w, mojo::Canvas&) REQUIRES(w.SynthState()) { w.DrawGameOver1(); }
void RGameOver2(MyWindow& w, mojo::Canvas&) REQUIRES(w.SynthState()) { w.DrawGameOver2(); }
void RGameOver3(MyWindow& w, mojo::Canvas&) REQUIRES(w.SynthState()) { w.DrawGameOver3(); }
void RGameOver4(MyWindow& w, mojo::Canvas&) REQUIRES(w.SynthState()) { w.DrawGameOver4(); }
// Shared by the game page and both rune pages, which draw the rune routine over the room.
void RGame(MyWindow& w, mojo::Canvas&) REQUIRES(w.SynthState()) { w.DrawGame(true); }
// Sits between the room and the particles in the game page's list. A negative FiestaRooms draws
// nothing.
void RJubo(MyWindow& w, mojo::Canvas&) REQUIRES(w.SynthState()) {
  if (w.Game.Progress.FiestaRooms >= 0) w.DrawJubo();
}
// Draws on the sprite layer, not on the window canvas that is passed in.
void RParticles(MyWindow& w, mojo::Canvas&) REQUIRES(w.SynthState()) { w.DrawParticles(*w.SpriteCanvas); }
// The two falling pages share their entry action and differ only in the number passed to
// DrawFalling.
void RFalling(MyWindow& w, mojo::Canvas&) REQUIRES(w.SynthState()) { w.DrawFalling(2); }
void RFalling2(MyWindow& w, mojo::Canvas&) REQUIRES(w.SynthState()) { w.DrawFalling(4); }
void RPinata(MyWindow& w, mojo::Canvas&) REQUIRES(w.SynthState()) { w.DrawPinata(); }
void RRune1(MyWindow& w, mojo::Canvas&) REQUIRES(w.SynthState()) { w.DrawRune1(); }
void RRune2(MyWindow& w, mojo::Canvas&) REQUIRES(w.SynthState()) { w.DrawRune2(); }

// Makes a row that only holds its id's place in the table. SetPage can still make such a page
// current, but no action runs and nothing is drawn.
constexpr PageRow Row(int id, const char* name) {
  return {.id = id,
          .name = name,
          .entered = false,
          .entry = nullptr,
          .cue = NO_CUE,
          .after = nullptr,
          .routines = {}};
}

// The position of a row is its page id, since PageInfo indexes the table directly, so a new page
// must go in at its id. A row with neither an entry action nor a cue, such as PAGE_CONTROLS, lets
// the tune already playing go on.
constexpr auto PAGES = std::to_array<PageRow>({
    Row(0, "none"),
    {.id = PAGE_GAME,
     .name = "PAGE_GAME",
     .entered = true,
     .entry = EnterGame,
     .cue = NO_CUE,
     .after = nullptr,
     .routines = {RGame, RJubo, RParticles}},
    {.id = PAGE_INTRO1,
     .name = "PAGE_INTRO1",
     .entered = true,
     .entry = nullptr,
     .cue = NO_CUE,
     .after = nullptr,
     .routines = {RIntro1}},
    {.id = PAGE_INTRO2,
     .name = "PAGE_INTRO2",
     .entered = true,
     .entry = nullptr,
     .cue = 2,
     .after = AfterIntro2Cue,
     .routines = {RIntro2}},
    Row(PAGE_HEADER, "PAGE_HEADER"),
    {.id = PAGE_MENU,
     .name = "PAGE_MENU",
     .entered = true,
     .entry = EnterMenu,
     .cue = 0,
     .after = AfterMenuCue,
     .routines = {RMenu}},
    Row(PAGE_OPTIONS, "PAGE_OPTIONS"),
    Row(PAGE_SOUND, "PAGE_SOUND"),
    Row(PAGE_ENDLEVEL, "PAGE_ENDLEVEL"),
    Row(PAGE_HISCOREENTER, "PAGE_HISCOREENTER"),
    Row(PAGE_SCORES, "PAGE_SCORES"),
    Row(PAGE_WARNING, "PAGE_WARNING"),
    Row(PAGE_LEVELPICK, "PAGE_LEVELPICK"),
    Row(PAGE_ENTERNAME, "PAGE_ENTERNAME"),
    {.id = PAGE_CONTROLS,
     .name = "PAGE_CONTROLS",
     .entered = true,
     .entry = nullptr,
     .cue = NO_CUE,
     .after = nullptr,
     .routines = {RControls}},
    Row(PAGE_BONUS, "PAGE_BONUS"),
    Row(PAGE_AUTOPLAY, "PAGE_AUTOPLAY"),
    {.id = PAGE_GAMEOVER,
     .name = "PAGE_GAMEOVER",
     .entered = true,
     .entry = nullptr,
     .cue = NO_CUE,
     .after = nullptr,
     .routines = {RGameOver}},
    Row(PAGE_GAMETITLE, "PAGE_GAMETITLE"),
    Row(PAGE_GAMETITLE2, "PAGE_GAMETITLE2"),
    Row(PAGE_GAMETITLE3, "PAGE_GAMETITLE3"),
    Row(PAGE_SUBGAME1, "PAGE_SUBGAME1"),
    Row(PAGE_SUBGAME2, "PAGE_SUBGAME2"),
    Row(PAGE_SUBGAME3, "PAGE_SUBGAME3"),
    Row(PAGE_SUBGAME4, "PAGE_SUBGAME4"),
    Row(PAGE_BADGAME, "PAGE_BADGAME"),
    {.id = PAGE_FALLING,
     .name = "PAGE_FALLING",
     .entered = true,
     .entry = EnterFalling,
     .cue = NO_CUE,
     .after = nullptr,
     .routines = {RFalling}},
    {.id = PAGE_FALLING2,
     .name = "PAGE_FALLING2",
     .entered = true,
     .entry = EnterFalling,
     .cue = NO_CUE,
     .after = nullptr,
     .routines = {RFalling2}},
    Row(PAGE_JUBO, "PAGE_JUBO"),
    {.id = PAGE_PINATA,
     .name = "PAGE_PINATA",
     .entered = true,
     .entry = EnterPinata,
     .cue = 3,
     .after = nullptr,
     .routines = {RPinata}},
    {.id = PAGE_GOTRUNE,
     .name = "PAGE_GOTRUNE",
     .entered = true,
     .entry = EnterGotRune,
     .cue = 4,
     .after = nullptr,
     .routines = {RGame, RRune1}},
    {.id = PAGE_GOTRUNE2,
     .name = "PAGE_GOTRUNE2",
     .entered = true,
     .entry = EnterGotRune2,
     .cue = NO_CUE,
     .after = nullptr,
     .routines = {RGame, RRune2}},
    {.id = PAGE_FADEOUT,
     .name = "PAGE_FADEOUT",
     .entered = true,
     .entry = nullptr,
     .cue = NO_CUE,
     .after = nullptr,
     .routines = {RMenu, RFadeout}},
    {.id = PAGE_INFO,
     .name = "PAGE_INFO",
     .entered = true,
     .entry = nullptr,
     .cue = 1,
     .after = nullptr,
     .routines = {RInfo}},
    {.id = PAGE_INTRO3,
     .name = "PAGE_INTRO3",
     .entered = true,
     .entry = EnterSoundOff,
     .cue = NO_CUE,
     .after = nullptr,
     .routines = {RIntro3}},
    {.id = PAGE_GAMEOVER1,
     .name = "PAGE_GAMEOVER1",
     .entered = true,
     .entry = EnterGameOver1,
     .cue = 5,
     .after = nullptr,
     .routines = {RGameOver1}},
    {.id = PAGE_GAMEOVER2,
     .name = "PAGE_GAMEOVER2",
     .entered = true,
     .entry = EnterSoundOff,
     .cue = 5,
     .after = nullptr,
     .routines = {RGameOver2}},
    {.id = PAGE_GAMEOVER3,
     .name = "PAGE_GAMEOVER3",
     .entered = true,
     .entry = EnterSoundOff,
     .cue = 4,
     .after = nullptr,
     .routines = {RGameOver3}},
    // Requested, never current: it becomes the game page without that page's entry actions.
    {.id = PAGE_CONTINUE,
     .name = "PAGE_CONTINUE",
     .entered = false,
     .entry = EnterContinue,
     .cue = NO_CUE,
     .after = nullptr,
     .routines = {}},
    {.id = PAGE_GAMEOVER4,
     .name = "PAGE_GAMEOVER4",
     .entered = true,
     .entry = nullptr,
     .cue = NO_CUE,
     .after = nullptr,
     .routines = {RGameOver4}},
});
static_assert(PAGES.size() == size_t(PAGE_END), "one row per page id, and row 0");

// Evaluated at compile time by the assertion in SetPage, so a misplaced row stops the build. The
// size check above would not notice two rows that had changed places.
constexpr bool RowsInIdOrder() {
  for (size_t i = 0; i < PAGES.size(); ++i)
    if (PAGES[i].id != int(i)) return false;
  return true;
}

}  // namespace

// An id out of range gives row 0. For page -1 the result has id 0, and that mismatch is how
// SetPage recognises an unknown page.
const PageRow& PageInfo(int page) { return PAGES[page >= 0 && page <= PAGE_COUNT ? size_t(page) : 0]; }
std::span<const PageRow> PageTable() { return PAGES; }

std::shared_ptr<mojo::AudioData> MyWindow::SoundSlot(int slot) const {
  const audio::SynthFront* synth = SynthOn();
  return synth ? synth->SoundSlot(slot) : nullptr;
}

void MyWindow::SetPage(int page, bool /*flag*/) {
  static_assert(RowsInIdOrder());
  mojo::Print("setpage " + mojo::Str(page));
  // Taken before anything changes, because the leave steps and EnterGame decide by the page being
  // left.
  const int from = Flow.CurrentPage;
  // Restarts the count even when the page requested is the current one.
  Flow.PageTicks = 0;
  Game.Progress.PinataTicks = -1;
  LeaveScene(from, page);
  if (from == PAGE_INTRO1 && page != PAGE_INTRO1) LeaveIntro();
  const PageRow& row = PageInfo(page);
  if (row.id == page) {  // an id outside the table gets no entry actions
    if (row.entry) row.entry(*this, from);
    if (row.cue != NO_CUE) Cue(row.cue);
    if (row.after) row.after(*this);
  }
  // An id outside the table is stored as it is.
  Flow.CurrentPage = page == PAGE_CONTINUE ? PAGE_GAME : page;
}

// Position, tempo and mutes are set before play starts, so the section's first step already
// follows them.
void MyWindow::Cue(int section) {
  audio::SynthFront* s = SynthOn();
  if (!s) return;
  s->SetSectionPos(section);
  s->SongBPM(BPM);
  SetMutes();
  s->SectionPlay(true);
}

void MyWindow::SetMutes() {
  audio::SynthFront* s = SynthOn();
  if (!s) return;
  // An unknown mode leaves track 1 as it is and plays the others.
  const SoundMode* m = SoundModeNamed(Flow.SoundMode) ? &SOUND_MODES[size_t(Flow.SoundMode)] : nullptr;
  if (m) s->SongTrackMute(1, m->muteTrack1);
  // Tracks 0, 6 and 7 are not touched in any mode.
  for (int t = 2; t <= 5; ++t) s->SongTrackMute(t, m ? m->muteTracks2To5 : 0);
  for (int t = 8; t <= 15; ++t) s->SongTrackMute(t, m ? m->muteTracks8To15 : 0);
}

void MyWindow::SoundOff() {
  audio::SynthFront* s = SynthOn();
  if (!s) return;
  s->SectionPlay(false);
  // Stopping the section is not enough, because a note such as the one EnterFalling starts on
  // voice 0 is not part of the song.
  for (int v = 0; v <= 7; ++v) s->TorvoNoteOff(v, -1);
}

void MyWindow::GameContinue() { Game.Progress.StartValues(); }

void MyWindow::OnSectionStep() {
  audio::SynthFront* s = SynthOn();
  if (!s) return;
  // Section 2 is the tune cued by PAGE_INTRO2, and its step starts the game. Other sections are
  // only logged.
  if (s->CurrentSection() == 2) {
    StartFromIntroTune();
    return;
  }
  mojo::Print("new section:" + mojo::Str(s->CurrentSection()));
}

void MyWindow::StartFromIntroTune() {
  // Clears the time limit, so that the fallback cannot end the page a second time.
  Flow.Intro2EndTicks = -1;
  SetPage(PAGE_GAME);
  // Set after SetPage has returned, so the leave and entry steps are finished before the event
  // code changes.
  Game.Progress.EventCode = 2;
}

}  // namespace my2dApp
