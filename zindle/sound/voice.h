// Tonequirk::Voice plays one note at a time of an oscillator's sound on its own platform
// channel: an envelope, optional volume, pitch and pan graphs, a portamento glide and six
// chip pitch effects set the channel's volume, pan and rate on each Update. The note table
// (_notes, playback rates relative to 220 Hz) is filled when the program starts.
#pragma once
#include <array>
#include <memory>

#include "platform/sound.h"
#include "zindle/sound/envelope.h"
#include "zindle/sound/oscillator.h"

namespace Tonequirk {

inline constexpr int NOTE_COUNT = 108;
// Note frequencies in Hz, E0 first; A4 (440 Hz) is entry 53.
extern std::array<float, NOTE_COUNT> _pureNotes;
// Playback rates [octave][semitone] = _pureNotes[12 o + s] / 220.
extern float _notes[9][12];
void CreateNotes();

// The rates a channel is sent, and the chip effects that multiply the rate keep it to: a rate
// of 0 stalls the note without a word, and a rising rate left alone reaches infinity within
// seconds of a held note. The top is six octaves above the sound's own speed, past the note
// table's highest note (45.3).
inline constexpr float MIN_RATE = 0.001f;
inline constexpr float MAX_RATE = 64.0f;

// A voice may be moved (kept in a growing vector, one per note) but not copied: a copy would
// share the note's channel, and its release would end the original's note.
class Voice {
 public:
  Voice() = default;
  explicit Voice(std::shared_ptr<Oscillator> oscillator) : oscillator(std::move(oscillator)) {}
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;
  Voice(Voice&&) = default;
  Voice& operator=(Voice&&) = default;

  Tonequirk::Envelope Envelope;
  std::shared_ptr<Tonequirk::Oscillator> oscillator;
  std::shared_ptr<FGraph> FXGraph;
  std::shared_ptr<MGraph> PitchGraph;
  std::shared_ptr<MGraph> PanGraph;
  std::shared_ptr<mojo::Channel> Channel;
  bool Playing = false;
  int PortamentoTime = 0;
  int Semitone = 0;
  int Octave = 0;
  float VolumeLevel = 1.0f;
  float Pan = 0;
  float EnvelopeLevel = 0;
  float Rate = 0;
  float BaseRate = 0;
  float LastRate = 0;
  float PortamentoStep = 0;
  int pitchMod = 0;
  int pitchVal = 0;
  int pitchRate = 0;
  int FXCounter = 0;
  int NoteStart = 0;
  int NoteTime = 0;

  void SetOscillator(std::shared_ptr<Tonequirk::Oscillator> o) {
    if (o) oscillator = std::move(o);
  }
  void SetFXGraph(std::shared_ptr<FGraph> g) {
    if (g) FXGraph = std::move(g);
  }
  void SetPitchGraph(std::shared_ptr<MGraph> g) {
    if (g) PitchGraph = std::move(g);
  }
  void SetPanGraph(std::shared_ptr<MGraph> g) {
    if (g) PanGraph = std::move(g);
  }
  void Volume(float v) { VolumeLevel = v; }
  void Portamento(int ms) { PortamentoTime = ms; }
  void PitchMod(int v) { pitchMod = v; }
  void PitchVal(int v) { pitchVal = v; }
  void PitchRate(int v) { pitchRate = v; }

  void AttackLength(int ms) { Envelope.AttackLength(ms); }
  int AttackLength() const { return Envelope.AttackLength(); }
  void DecayLength(int ms) { Envelope.DecayLength(ms); }
  int DecayLength() const { return Envelope.DecayLength(); }
  void SustainLength(int ms) { Envelope.SustainLength(ms); }
  int SustainLength() const { return Envelope.SustainLength(); }
  void ReleaseLength(int ms) { Envelope.ReleaseLength(ms); }
  int ReleaseLength() const { return Envelope.ReleaseLength(); }
  void SustainLevel(float perMille) { Envelope.SustainLevel(perMille); }
  float SustainLevel() const { return Envelope.SustainLevel(); }

  // Graph operations do nothing (and getters give the defaults) without a graph attached.
  void PitchGraphScale(float s);
  float PitchGraphScale() const;
  void PitchGraphReset(int preset);
  void PitchGraphLength(int ms);
  int PitchGraphLength() const;
  void PanGraphScale(float s);
  float PanGraphScale() const;
  void PanGraphReset(int preset);
  void PanGraphLength(int ms);
  int PanGraphLength() const;
  void FXGraphReset(int preset);
  void FXGraphLength(int ms);
  int FXGraphLength() const;

  // A note outside 0..107 is clamped into the table.
  void NoteOn(int note, float pan, float volume);
  void NoteOn(int note, float volume) { NoteOn(note, 0, volume); }
  void Note(float note);
  void NoteOff();
  void NoteCancel();
  void Stop();
  void Update(int now);

 private:
  void ChipEffect();
};

}  // namespace Tonequirk
