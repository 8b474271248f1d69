/*
 * Turns note numbers into playback rates and keeps a channel in step with a note until its
 * envelope runs out. NoteOn resets the note's state and opens a new channel; Update then takes the
 * level from the envelope and sends volume, pan and rate. Rate carries the chip effects from one
 * update to the next, while the glide and the pitch graph are added only to the value sent.
 * NoteOff merely starts the release, so Update must go on being called for the note to end.
 */
#include "zindle/sound/voice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/clock.h"
#include "platform/maths.h"
#include "platform/notes.h"

namespace Tonequirk {

std::array<float, NOTE_COUNT> _pureNotes{};
float _notes[9][12] = {};

namespace {

constexpr float RISE[10] = {1.005f, 1.01f, 1.02f, 1.04f, 1.06f, 1.08f, 1.12f, 1.16f, 1.32f, 1.64f};
constexpr float FALL[10] = {0.995f, 0.99f, 0.98f, 0.96f, 0.94f, 0.92f, 0.88f, 0.84f, 0.78f, 0.46f};

// The engine's tables are ready before anything plays: the platform's chart is the same
// tuning one octave lower.
struct TableSetup {
  TableSetup() {
    for (int n = 0; n < NOTE_COUNT; ++n) _pureNotes[size_t(n)] = mojo::PureNotes[n + 12];
    CreateNotes();
  }
} tableSetup;

// Places outside the table take the nearest row and column, which chip effect 3 relies on when it
// steps up from octave 8.
float NoteRate(int octave, int semitone) {
  return _notes[std::clamp(octave, 0, 8)][std::clamp(semitone, 0, 11)];
}

// With a 1000 ms graph, 250 ms gives entry 25; a note that outlasts its graph stays on entry 99.
int GraphPoint(int noteTime, int length) {
  return int(std::clamp(float(noteTime) / float(length) * 100.0f, 0.0f, 99.0f));
}

}  // namespace

void CreateNotes() {
  // Entry 53, 440 Hz, lands at octave 4, semitone 5 as 440 / 220 = 2.
  for (int o = 0; o < 9; ++o)
    for (int s = 0; s < 12; ++s) _notes[o][s] = _pureNotes[size_t(12 * o + s)] / 220.0f;
}

void Voice::PitchGraphScale(float s) {
  if (PitchGraph) PitchGraph->Scale(s);
}
float Voice::PitchGraphScale() const { return PitchGraph ? PitchGraph->Scale() : MGraph().Scale(); }
void Voice::PitchGraphReset(int preset) {
  if (PitchGraph) PitchGraph->Reset(preset);
}
void Voice::PitchGraphLength(int ms) {
  if (PitchGraph) PitchGraph->Length(ms);
}
int Voice::PitchGraphLength() const { return PitchGraph ? PitchGraph->Length() : MGraph().Length(); }
void Voice::PanGraphScale(float s) {
  if (PanGraph) PanGraph->Scale(s);
}
float Voice::PanGraphScale() const { return PanGraph ? PanGraph->Scale() : MGraph().Scale(); }
void Voice::PanGraphReset(int preset) {
  if (PanGraph) PanGraph->Reset(preset);
}
void Voice::PanGraphLength(int ms) {
  if (PanGraph) PanGraph->Length(ms);
}
int Voice::PanGraphLength() const { return PanGraph ? PanGraph->Length() : MGraph().Length(); }
void Voice::FXGraphReset(int preset) {
  if (FXGraph) FXGraph->Reset(preset);
}
void Voice::FXGraphLength(int ms) {
  if (FXGraph) FXGraph->Length(ms);
}
int Voice::FXGraphLength() const { return FXGraph ? FXGraph->Length() : FGraph().Length(); }

void Voice::NoteOn(int note, float pan, float volume) {
  if (!oscillator) return;
  Envelope.EnvelopeOn();
  Playing = true;
  if (Channel) Channel->Discard();
  NoteStart = mojo::Millisecs();
  NoteTime = 0;
  Pan = pan;
  VolumeLevel = volume;
  FXCounter = 0;
  EnvelopeLevel = 0;
  note = std::clamp(note, 0, NOTE_COUNT - 1);
  Octave = note / 12;
  Semitone = note % 12;
  Rate = BaseRate = _notes[Octave][Semitone];
  // The step is in rate per millisecond: from rate 1 to rate 2 over 100 ms it is 0.01, so Update
  // starts the note 100 * 0.01 = 1 too low and is 0.5 too low after 50 ms.
  PortamentoStep = 0;
  // A voice's first note has nothing to glide from.
  if (PortamentoTime >= 1 && LastRate > 0 && Rate != LastRate)
    PortamentoStep = (Rate - LastRate) / float(PortamentoTime);
  // Kept with portamento off as well, so a glide switched on later starts from the previous
  // NoteOn.
  LastRate = Rate;
  Channel = std::make_shared<mojo::Channel>(0);
  Channel->Play(oscillator->Sound, oscillator->Looped);
  Channel->Pan(pan);
  // Silent until the first Update applies the envelope's level.
  Channel->Volume(0);
  Channel->Rate(std::clamp(Rate, MIN_RATE, MAX_RATE));
}

void Voice::Note(float note) {
  // NaN is unequal to itself and becomes note 0. Fractions are dropped below: 53.7 gives octave 4,
  // semitone 5.
  note = note == note ? std::clamp(note, 0.0f, float(NOTE_COUNT - 1)) : 0.0f;
  Octave = int(note / 12.0f);
  Semitone = int(std::fmod(note, 12.0f));
  Rate = BaseRate = NoteRate(Octave, Semitone);
}

void Voice::NoteOff() {
  if (Playing) Envelope.EnvelopeOff();
}

void Voice::NoteCancel() {
  Playing = false;
  if (!Channel) return;
  Channel->Volume(0.01f);
  Channel->Stop();
  Channel->Discard();
}

void Voice::Stop() {
  if (Channel) Channel->Stop();
  NoteCancel();
}

void Voice::Update(int now) {
  if (!Playing) return;
  NoteTime = mojo::MillisSince(now, NoteStart);
  EnvelopeLevel = Envelope.Update(now);
  // The note ends with its envelope's release. Read from the envelope's stage, not through a
  // function holding this voice, so a voice ends its own note wherever it has been moved to.
  if (Envelope.Stage >= Tonequirk::Envelope::FINISHED) NoteCancel();
  // Playing is tested again because NoteCancel may just have cleared it.
  if (!Playing || !Channel) return;
  float volume = EnvelopeLevel * VolumeLevel;
  if (FXGraph) volume *= FXGraph->Points[size_t(GraphPoint(NoteTime, FXGraph->Length()))];
  Channel->Volume(volume);
  const int64_t r = int64_t(PortamentoTime) - NoteTime;
  float offset = r > 0 ? -float(r) * PortamentoStep : 0.0f;
  // Graph points are shares of BaseRate, so drift from the chip effects does not alter their
  // depth: point 0.5 at scale 1 on base rate 2 adds 1.
  if (PitchGraph)
    offset += PitchGraph->Points[size_t(GraphPoint(NoteTime, PitchGraph->Length()))] * BaseRate *
              PitchGraph->Scale();
  if (PanGraph) {
    float p = PanGraph->Points[size_t(GraphPoint(NoteTime, PanGraph->Length()))] * PanGraph->Scale() + Pan;
    Channel->Pan(std::clamp(p, -1.0f, 1.0f));
  }
  ChipEffect();
  Channel->Rate(std::clamp(Rate + offset, MIN_RATE, MAX_RATE));
}

void Voice::ChipEffect() {
  switch (pitchMod) {
    case 1:
      if (pitchVal >= 0 && pitchVal <= 9)
        Rate = std::clamp(Rate * (RISE[pitchVal] - float(pitchRate) * 0.00125f), MIN_RATE, MAX_RATE);
      break;
    case 2:
      if (pitchVal >= 0 && pitchVal <= 9)
        Rate = std::clamp(Rate * (FALL[pitchVal] + float(pitchRate) * 0.0025f), MIN_RATE, MAX_RATE);
      break;
    case 3: {
      // The counter runs in updates, not milliseconds. With pitchRate 1 the limit is 10: nine
      // updates on the upper note, then twelve on the note itself before the counter restarts.
      int limit = 11 - pitchRate;
      int c = FXCounter++;
      if (FXCounter < limit) {
        int n = Semitone + 2 * pitchVal + 1, o = Octave;
        // Semitone 10 with pitchVal 1 gives 13, which becomes semitone 1 of the next octave.
        if (n >= 12) n -= 12, o += 1;
        Rate = NoteRate(o, n);
      } else {
        Rate = NoteRate(Octave, Semitone);
        if (c >= 2 * limit) FXCounter = 0;
      }
      break;
    }
    case 4: {
      // With pitchRate 1 the limit is int(2 * 2.5) = 5: five steps up and five down bring Rate
      // back to where it began, ready for the next cycle.
      int limit = mojo::Trunc((float(pitchRate) + 1.0f) * 2.5f);
      int c = FXCounter++;
      if (c < limit) {
        Rate += float(pitchVal) * 0.04f;
      } else {
        Rate -= float(pitchVal) * 0.04f;
        if (FXCounter >= 2 * limit) FXCounter = 0;
      }
      break;
    }
    case 5:
    case 6: {
      int limit = 10 - pitchRate;
      ++FXCounter;
      float step = float(pitchVal + 1) * 0.04f;
      // One body serves both effects; the changed sign makes 6 the mirror image of 5.
      if (pitchMod == 6) step = -step;
      if (FXCounter < limit) {
        Rate -= step;
      } else {
        Rate += step;
        if (FXCounter >= 2 * (11 - pitchRate)) FXCounter = 0;
      }
      break;
    }
    default: break;
  }
}

}  // namespace Tonequirk
