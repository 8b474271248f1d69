// What the game rules set off in the window: sounds, scene pages and particle bursts.
#include "marrowfest/mywindow.h"
#include "platform/random.h"

namespace my2dApp {

void MyWindow::InstallGameHooks() {
  GameHooks& h = Game.Hooks;
  // The rules run these inside the game's hold, where the analysis cannot follow it: each
  // hook that reaches the synthesizer asserts it.
  h.StopSection = [this] {
    AssertSynthHeld();
    if (audio::SynthFront* s = SynthOn()) s->SectionPlay(false);
  };
  h.RoomSound = [this] {
    AssertSynthHeld();
    if (audio::SynthFront* s = SynthOn()) {
      s->TorvoSetNote(3, 12);
      s->TorvoNoteOn(3, SoundSlot(0));
      s->TorvoNoteOff(3, -1);
    }
  };
  h.PickupSound = [this] {
    AssertSynthHeld();
    if (audio::SynthFront* s = SynthOn()) {
      s->TorvoSetNote(6, int(mojo::Rnd(70.0, 90.0)));
      s->TorvoNoteOn(6, SoundSlot(0));
    }
  };
  h.HurtSound = [this] {
    AssertSynthHeld();
    if (audio::SynthFront* s = SynthOn()) {
      s->SongTrackMute(5, 1);
      s->TorvoSetNote(5, 25);
      s->TorvoNoteOn(5, SoundSlot(0));
    }
  };
  h.ShotSoundOff = [this] {
    AssertSynthHeld();
    if (audio::SynthFront* s = SynthOn()) s->TorvoNoteOff(7, -1);
  };
  h.RuneScene = [this] {
    AssertSynthHeld();
    SetPage(PAGE_GOTRUNE, false);
  };
  h.PinataScene = [this] {
    AssertSynthHeld();
    SetPage(PAGE_PINATA, false);
  };
  h.SetupParticles = [this](int count, int life, int kind, int glyph) {
    SetupParticles(count, life, kind, glyph);
  };
  h.PageTicks = [this] { return Flow.PageTicks; };
}

}  // namespace my2dApp
