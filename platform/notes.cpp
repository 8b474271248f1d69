/*
 * Turns the frequency chart into ratios to 220 Hz and looks pitches up in them. CreateNotes fills
 * an 11 by 12 table from PureNotes, and both GetPitch overloads read it without testing the flag,
 * so the table has to be filled first. A start hook registered during static initialisation does
 * that unless it has already been done.
 */
#include "platform/notes.h"

#include <algorithm>

#include "platform/app.h"

namespace mojo {

// The header's extern declaration gives this const array external linkage; without that include it
// would be private to this source file.
const float PureNotes[132] = {
    10.3f,   10.915f, 11.56f,  12.25f,  12.98f,  13.75f,  14.57f,  15.435f,  16.35f,   17.325f, 18.355f,
    19.445f, 20.6f,   21.83f,  23.12f,  24.5f,   25.96f,  27.5f,   29.14f,   30.87f,   32.7f,   34.65f,
    36.71f,  38.89f,  41.2f,   43.65f,  46.25f,  49.0f,   51.91f,  55.0f,    58.27f,   61.74f,  65.41f,
    69.3f,   73.42f,  77.78f,  82.41f,  87.31f,  92.5f,   98.0f,   103.8f,   110.0f,   116.5f,  123.5f,
    130.8f,  138.6f,  146.8f,  155.6f,  164.8f,  174.6f,  185.0f,  196.0f,   207.7f,   220.0f,  233.1f,
    246.9f,  261.6f,  277.2f,  293.7f,  311.1f,  329.6f,  349.2f,  370.0f,   392.0f,   415.3f,  440.0f,
    466.2f,  493.9f,  523.3f,  554.4f,  587.3f,  622.3f,  659.3f,  698.5f,   740.0f,   784.0f,  830.6f,
    880.0f,  932.3f,  987.8f,  1046.6f, 1108.8f, 1175.0f, 1245.0f, 1319.0f,  1397.0f,  1480.0f, 1568.0f,
    1661.0f, 1760.0f, 1865.0f, 1976.0f, 2093.2f, 2217.6f, 2349.0f, 2489.0f,  2637.0f,  2794.0f, 2960.0f,
    3136.0f, 3322.0f, 3520.0f, 3729.0f, 3951.0f, 4186.4f, 4435.2f, 4699.0f,  4978.0f,  5274.0f, 5588.0f,
    5920.0f, 6272.0f, 6645.0f, 7040.0f, 7459.0f, 7902.0f, 8372.8f, 8870.4f,  9398.0f,  9956.0f, 10548.f,
    11176.f, 11840.f, 12544.f, 13290.f, 14080.f, 14918.f, 15804.f, 16745.6f, 17740.8f, 18796.f, 19912.f,
};

namespace {
double notes[11][12] = {};
bool notesHaveBeenSet = false;
}  // namespace

void CreateNotes() {
  // Row is n / 12 and column n % 12, so 132 notes fill the table exactly. Note 53 goes to row 4,
  // column 5 as 220 / 220 = 1.0.
  for (int n = 0; n < 132; ++n) notes[n / 12][n % 12] = double(PureNotes[n]) / 220.0;
  notesHaveBeenSet = true;
}

bool NotesHaveBeenSet() { return notesHaveBeenSet; }

namespace {
// The run loop builds the table before the first event.
const bool registered = (AppInstance::AddStartHook([] {
                           if (!notesHaveBeenSet) CreateNotes();
                         }),
                         true);
}  // namespace

float GetPitch(int note) {
  note = std::clamp(note, 0, 131);
  return float(notes[note / 12][note % 12]);
}

float GetPitch(int octave, int semitone) {
  // Tested before the octave is clamped, because the octave plays no part here: GetPitch(3, 65)
  // reads row 5, column 5, which is 2.0. Row 10 is reached in this overload by such absolute
  // notes, 120 and up, since the clamp below stops at 9.
  if (semitone >= 12) return GetPitch(semitone);
  octave = std::clamp(octave, 0, 9);
  if (semitone < 0) semitone = 0;
  return float(notes[octave][semitone]);
}

}  // namespace mojo
