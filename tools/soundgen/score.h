// The song as a score: instruments (each playing on one or more tracks, or echoing another
// instrument), patterns of one 96-step bar written as note tokens on a step grid, and sections
// of pattern entries. The text form is read from assets/src/sound/; the result is recorded into
// a synthesizer's song model.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace audio {
class Synth;
}

namespace audio::soundgen {

struct Instrument {
  std::string name;
  std::vector<int> tracks;
  int hit = -1;                                // the key an "x" plays; -1 = none
  bool ring = false;                           // notes sound until the next note, across rests
  std::string copyOf;                          // echo of another instrument's notes
  int shift = 0, transpose = 0, velocity = 0;  // for echoes: steps later, semitones, velocity (0 = same)
};

struct ScoreNote {
  int step = 0, key = 0, length = 1, velocity = 100;
};

struct ScorePattern {
  std::string name;
  std::map<std::string, std::vector<ScoreNote>> lines;  // by instrument
};

struct ScoreEntry {
  int pattern = 0, repeat = 1;
};

struct ScoreSection {
  bool present = false;
  std::string label;
  std::vector<ScoreEntry> entries;
};

struct Score {
  std::vector<Instrument> instruments;
  std::vector<ScorePattern> patterns;  // pattern number = index
  std::vector<ScoreSection> sections;  // 26
  const Instrument* Find(const std::string& name) const;
};

// Key of a note name such as "C4", "F#3" or "Bb2" (octave numbers as in scientific pitch, A4 =
// 440 Hz) for samples pitched at 220 Hz: A3 is key 53, which plays a sample at its own rate.
bool NoteKey(const std::string& token, int& key);

// Parses one or more score texts in order (instruments and patterns carry over from file to
// file). False with "file:line: message" in error.
bool ParseScore(const std::string& text, const std::string& file, Score& score, std::string& error);

// Records the patterns and sections into the song model of synth.
void RecordScore(const Score& score, Synth& synth);

}  // namespace audio::soundgen
