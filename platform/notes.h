// Note numbers to playback-rate ratios relative to 220 Hz (note 53 = 1.0, A 440 = note 65).
// Each octave row begins at E, so semitone 5 is A. The stored chart values are used, not
// computed ones, so every pitch in the engine matches the original tuning exactly.
#pragma once

namespace mojo {

// Note frequencies in Hz, note n at index n (0..131).
extern const float PureNotes[132];

// Fills the ratio table from PureNotes. The run loop calls it before the first event; the
// synthesizer and every Sound call it too when it has not run yet.
void CreateNotes();
bool NotesHaveBeenSet();

// Ratio of a note to 220 Hz; 0 until CreateNotes has run. A negative note counts as 0, a note
// above 131 as 131.
float GetPitch(int note);
// semitone >= 12 is an absolute note (the octave is ignored); otherwise the octave is clamped
// to 0..9 and a negative semitone counts as 0.
float GetPitch(int octave, int semitone);

}  // namespace mojo
