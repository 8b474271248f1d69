/*
 * Turns score text into numbered patterns and sections and records them in a synthesizer's song
 * model. ParseScore reads line by line through ReadLines and holds at most one open pattern: while
 * it is open, instrument lines go to ParseLine, which builds notes from tokens through TokenKeys
 * and NoteKey, and "end" closes it once DeriveEchoes has added the echoes. Names are looked up in
 * what has been read so far, so instruments and patterns must come before the lines that use them.
 * RecordScore runs last and relies on a pattern's index being its number.
 */
#include "tools/soundgen/score.h"

#include <algorithm>
#include <sstream>

#include "duzozarer/synth/song.h"
#include "duzozarer/synth/synth.h"
#include "tools/soundgen/sourcetext.h"

namespace audio::soundgen {

namespace {

// Velocities of a plain token, of one marked "!" or written "X", and of one ending in an
// apostrophe.
constexpr int kDefaultVelocity = 100, kAccent = 127, kSoft = 70;

// Appends the comma-separated integers of text, each within low..high. It stops at the first bad
// part, leaving the earlier values in out, and an empty text is refused because nothing was
// appended. Duplicates are kept, so a track named twice would have its notes recorded twice.
bool SplitList(const std::string& text, std::vector<int>& out, int low, int high) {
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) {
    int v;
    if (!ParseInt(part, v) || v < low || v > high) return false;
    out.push_back(v);
  }
  return !out.empty();
}

// One token's notes: a single key, or the keys of a "+"-joined chord (played as an arpeggio).
bool TokenKeys(std::string token, const Instrument& inst, std::vector<int>& keys, int& velocity,
               std::string& error) {
  velocity = kDefaultVelocity;
  // The mark has to come off before the key is read. It stands at the end of the whole token, so
  // "C4+E4+G4!" gives keys 56, 60 and 63, all with velocity 127.
  if (!token.empty() && token.back() == '!') {
    velocity = kAccent;
    token.pop_back();
  } else if (!token.empty() && token.back() == '\'') {
    velocity = kSoft;
    token.pop_back();
  }
  if (token == "x" || token == "X") {
    // "x" needs no pitch of its own but takes the instrument's hit key, and hit stays -1 until the
    // instrument line sets it.
    if (inst.hit < 0) {
      error = "instrument " + inst.name + " has no hit note for \"x\"";
      return false;
    }
    if (token == "X") velocity = kAccent;
    keys.push_back(inst.hit);
    return true;
  }
  std::stringstream in(token);
  for (std::string part; std::getline(in, part, '+');) {
    int key;
    if (!NoteKey(part, key)) {
      error = "bad note \"" + part + "\"";
      return false;
    }
    keys.push_back(key);
  }
  if (keys.empty()) {
    error = "empty token";
    return false;
  }
  return true;
}

// A pattern line: "<instrument> <steps per token> [rate=N] [oct=N] tokens...".
bool ParseLine(const SourceLine& line, const Instrument& inst, std::vector<ScoreNote>& notes,
               std::string& error) {
  int unit;
  if (line.words.size() < 2 || !ParseInt(line.words[1], unit) || unit < 1 || unit > PATTERN_STEPS) {
    error = "expected: <instrument> <steps per token 1..96> [rate=N] [oct=N] tokens";
    return false;
  }
  size_t i = 2;
  int rate = 0, octave = 0;
  // Options are only read up to the first word without "="; from there on each word is a token.
  for (; i < line.words.size() && line.words[i].find('=') != std::string::npos; ++i) {
    const std::string& w = line.words[i];
    std::string key = w.substr(0, w.find('=')), value = w.substr(w.find('=') + 1);
    int v;
    if (!ParseInt(value, v)) {
      error = "bad option \"" + w + "\"";
      return false;
    }
    if (key == "rate" && v >= 1 && v <= PATTERN_STEPS) rate = v;
    else if (key == "oct" && v >= -4 && v <= 4) octave = v;
    else {
      error = "unknown or out-of-range option \"" + w + "\"";
      return false;
    }
  }
  struct Event {
    int start, length;
    std::vector<int> keys;
    int velocity;
  };
  std::vector<Event> events;
  int pos = 0;
  bool holding = false;  // a "-" may extend the last event
  for (; i < line.words.size(); ++i) {
    const std::string& t = line.words[i];
    if (t == "|") continue;
    // Tested before the token is placed, for rests and holds too. With 24 steps per token, four
    // tokens start at 0, 24, 48 and 72; a fifth would end at 120 and is refused. A bar line "|"
    // takes no time and is skipped earlier.
    if (pos + unit > PATTERN_STEPS) {
      error = "line runs past the pattern's 96 steps at \"" + t + "\"";
      return false;
    }
    if (t == "-") {
      // After a rest or at the start of the line there is nothing to extend, so "-" then only
      // passes time like ".".
      if (holding) events.back().length += unit;
    } else if (t == ".") {
      holding = false;
    } else {
      Event e{pos, unit, {}, kDefaultVelocity};
      if (!TokenKeys(t, inst, e.keys, e.velocity, error)) return false;
      events.push_back(e);
      holding = true;
    }
    pos += unit;
  }
  // Ringing replaces the lengths gathered so far, holds included: each event lasts until the next
  // one starts and the last until the bar ends. Events at 0 and 36 become 36 and 60 steps long.
  if (inst.ring)
    for (size_t k = 0; k < events.size(); ++k)
      events[k].length = (k + 1 < events.size() ? events[k + 1].start : PATTERN_STEPS) - events[k].start;
  for (const Event& e : events) {
    if (e.keys.size() == 1) {
      notes.push_back({e.start, e.keys[0] + 12 * octave, e.length, e.velocity});
      continue;
    }
    // A chord turns into single notes that cycle through its keys for the whole event. Without a
    // rate the spacing is a quarter of the token: C4+E4+G4 over 24 steps plays keys 56, 60, 63, 56
    // at 0, 6, 12, 18. With rate=5 the fifth note starts at 20 and is cut to 4 steps, so it never
    // outlasts the event.
    const int r = rate > 0 ? rate : std::max(1, unit / 4);
    for (int s = 0, k = 0; s < e.length; s += r, ++k)
      notes.push_back({e.start + s, e.keys[size_t(k) % e.keys.size()] + 12 * octave,
                       std::min(r, e.length - s), e.velocity});
  }
  // Only the octave shift can push a key out of 0..127, since NoteKey has already checked the
  // written ones.
  for (const ScoreNote& n : notes)
    if (n.key < 0 || n.key > 127) {
      error = "note out of range after octave shift";
      return false;
    }
  return true;
}

bool ParseInstrument(const SourceLine& line, Score& score, Instrument& inst, std::string& error) {
  if (line.words.size() < 3) {
    error =
        "expected: instrument <name> tracks=a,b [hit=note] [ring=1] [copy=name shift=N transpose=N vel=N]";
    return false;
  }
  inst.name = line.words[1];
  if (score.Find(inst.name)) {
    error = "instrument " + inst.name + " defined twice";
    return false;
  }
  // The map hands the options over sorted by key, not in written order, so no check below may
  // depend on another option having been handled first.
  std::map<std::string, std::string> opts;
  if (!ParseOptions(line.words, 2, opts, error)) return false;
  for (auto& [key, value] : opts) {
    int v = 0;
    bool ok = true;
    if (key == "tracks") ok = SplitList(value, inst.tracks, 0, PATTERN_TRACKS - 1);
    else if (key == "hit") ok = NoteKey(value, inst.hit);
    else if (key == "copy") {
      // The source must be defined already and must not be an echo itself. That rules out chains
      // and self-copies, so DeriveEchoes can look up each source directly in one pass.
      const Instrument* source = score.Find(value);
      ok = source && source->copyOf.empty();
      inst.copyOf = value;
    } else if (key == "ring") ok = ParseInt(value, v) && (v == 0 || v == 1), inst.ring = v == 1;
    else if (key == "shift")
      ok = ParseInt(value, inst.shift) && inst.shift >= 0 && inst.shift < PATTERN_STEPS;
    else if (key == "transpose") ok = ParseInt(value, inst.transpose) && std::abs(inst.transpose) <= 48;
    else if (key == "vel") ok = ParseInt(value, inst.velocity) && inst.velocity >= 0 && inst.velocity <= 127;
    else ok = false;
    if (!ok) {
      error = "bad instrument option \"" + key + "=" + value + "\"";
      return false;
    }
  }
  // Catches a line without any tracks option. Echo instruments need it as well, because they do
  // not take over the tracks of their source.
  if (inst.tracks.empty()) {
    error = "instrument " + inst.name + " plays on no track";
    return false;
  }
  return true;
}

// Echo instruments follow their source in each pattern that does not give them a line.
void DeriveEchoes(const Score& score, ScorePattern& pattern) {
  for (const Instrument& inst : score.instruments) {
    // A written line wins over the echo, even an empty one left by "off".
    if (inst.copyOf.empty() || pattern.lines.count(inst.name)) continue;
    auto source = pattern.lines.find(inst.copyOf);
    if (source == pattern.lines.end()) continue;
    std::vector<ScoreNote> echo;
    for (ScoreNote n : source->second) {
      n.step += inst.shift;
      n.key = std::clamp(n.key + inst.transpose, 0, 127);
      // A velocity of 0 keeps that of the source note.
      if (inst.velocity > 0) n.velocity = inst.velocity;
      // Notes shifted past the bar are dropped, not wrapped, and the rest are cut at its end. With
      // shift=12 a note at step 90 disappears, while one at 72 lasting 24 steps moves to 84 and
      // keeps 12.
      if (n.step >= PATTERN_STEPS) continue;
      n.length = std::min(n.length, PATTERN_STEPS - n.step);
      echo.push_back(n);
    }
    // The marker byte sets the echo apart from a written line: "like=" leaves it out, so the new
    // pattern derives echoes from its own lines, and RecordScore strips it to find the instrument.
    pattern.lines[inst.name + "\x01"] = std::move(echo);  // derived: not a line of the text
  }
}

}  // namespace

// The pointer leads into the instruments vector, so adding an instrument may invalidate it. Null
// means the name is unknown.
const Instrument* Score::Find(const std::string& name) const {
  for (const Instrument& i : instruments)
    if (i.name == name) return &i;
  return nullptr;
}

// Accepts a capital letter, an optional "#" or "b" and an octave 0..9. A4 gives (4 + 1) * 12 + 9 =
// 69, hence key 65. Accidentals may cross the octave: Cb4 is 55, the same as B3. B9 is key 127, so
// B#9 fails the final test, by which time key has already been written.
bool NoteKey(const std::string& token, int& key) {
  static const int kPitchClass[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (token.size() < 2 || token[0] < 'A' || token[0] > 'G') return false;
  int pc = kPitchClass[token[0] - 'A'];
  size_t i = 1;
  if (token[i] == '#') ++pc, ++i;
  else if (token[i] == 'b') --pc, ++i;
  int octave;
  if (i >= token.size() || !ParseInt(token.substr(i), octave) || octave < 0 || octave > 9) return false;
  int midi = (octave + 1) * 12 + pc;
  key = midi - 4;  // MIDI 57 (A3, 220 Hz) is key 53
  return key >= 0 && key <= 127;
}

bool ParseScore(const std::string& text, const std::string& file, Score& score, std::string& error) {
  // Sized only on the first call, so sections read from earlier files survive.
  if (score.sections.empty()) score.sections.resize(SECTION_COUNT);
  // Points into score.patterns. That holds because no pattern can be added while one is open.
  ScorePattern* open = nullptr;
  int openLine = 0;
  bool ok = ReadLines(text, file, error, [&](const SourceLine& line, std::string& message) {
    const std::string& head = line.words[0];
    std::string why;
    if (open) {
      if (head == "end") {
        // Echoes wait until here because a source line may come after, or be replaced later in,
        // the same pattern.
        DeriveEchoes(score, *open);
        open = nullptr;
        return true;
      }
      const Instrument* inst = score.Find(head);
      if (!inst) return Fail(message, "unknown instrument \"" + head + "\" (or missing \"end\")");
      if (line.words.size() == 2 && line.words[1] == "off") {
        open->lines[head].clear();  // an empty line: nothing copied, nothing echoed
        return true;
      }
      std::vector<ScoreNote> notes;
      if (!ParseLine(line, *inst, notes, why)) return Fail(message, why);
      // Replaces whatever the instrument had, whether inherited through "like=" or given earlier
      // in this pattern.
      open->lines[head] = std::move(notes);
      return true;
    }
    if (head == "instrument") {
      Instrument inst;
      if (!ParseInstrument(line, score, inst, why)) return Fail(message, why);
      score.instruments.push_back(inst);
    } else if (head == "pattern") {
      if (line.words.size() < 2 || line.words.size() > 3)
        return Fail(message, "expected: pattern <name> [like=<pattern>]");
      for (const ScorePattern& p : score.patterns)
        if (p.name == line.words[1]) return Fail(message, "pattern " + line.words[1] + " defined twice");
      if (int(score.patterns.size()) >= PATTERN_COUNT) return Fail(message, "more than 256 patterns");
      ScorePattern p;
      p.name = line.words[1];
      if (line.words.size() == 3) {
        const std::string& w = line.words[2];
        if (w.rfind("like=", 0) != 0) return Fail(message, "expected like=<pattern>");
        auto base = std::find_if(score.patterns.begin(), score.patterns.end(),
                                 [&](const ScorePattern& q) { return q.name == w.substr(5); });
        if (base == score.patterns.end()) return Fail(message, "unknown pattern \"" + w.substr(5) + "\"");
        for (auto& [name, notes] : base->lines)
          if (name.back() != '\x01') p.lines[name] = notes;
      }
      score.patterns.push_back(std::move(p));
      open = &score.patterns.back();
      openLine = line.number;
    } else if (head == "section") {
      int n;
      if (line.words.size() < 4 || !ParseInt(line.words[1], n) || n < 0 || n >= SECTION_COUNT)
        return Fail(message, "expected: section <0..25> <label> <pattern>[*repeat] ...");
      ScoreSection& s = score.sections[size_t(n)];
      if (s.present) return Fail(message, "section " + std::to_string(n) + " given twice");
      s.present = true;
      s.label = line.words[2];
      for (size_t i = 3; i < line.words.size(); ++i) {
        std::string name = line.words[i];
        int repeat = 1;
        // "verse*4" becomes the name "verse" with 4 repeats; without a star the pattern plays
        // once.
        if (size_t star = name.find('*'); star != std::string::npos) {
          if (!ParseInt(name.substr(star + 1), repeat) || repeat < 1 || repeat > 127)
            return Fail(message, "repeat counts are 1..127");
          name.resize(star);
        }
        auto p = std::find_if(score.patterns.begin(), score.patterns.end(),
                              [&](const ScorePattern& q) { return q.name == name; });
        if (p == score.patterns.end()) return Fail(message, "unknown pattern \"" + name + "\"");
        s.entries.push_back({int(p - score.patterns.begin()), repeat});
      }
      if (s.entries.size() > size_t(SECTION_ENTRIES))
        return Fail(message, "a section holds at most 8 entries");
      // The song file stores one entry as an empty count, so a section needs two.
      if (s.entries.size() < 2) return Fail(message, "a section needs at least two entries");
    } else {
      return Fail(message, "unknown word \"" + head + "\"");
    }
    return true;
  });
  if (!ok) return false;
  // A pattern has to end in the file that began it. The error names its opening line, as the end
  // of the text would not help to find it.
  if (open) {
    error = Where(file, openLine, "pattern " + open->name + " has no \"end\"");
    return false;
  }
  return true;
}

void RecordScore(const Score& score, Synth& synth) {
  synth.SongRecord(true);
  for (size_t p = 0; p < score.patterns.size(); ++p) {
    // Patterns are made in index order, giving the numbers that the section entries refer to.
    synth.MakePattern(int(p));
    for (auto& [name, notes] : score.patterns[p].lines) {
      std::string base = name.back() == '\x01' ? name.substr(0, name.size() - 1) : name;
      const Instrument* inst = score.Find(base);
      if (!inst) continue;
      // Each of the instrument's tracks gets the same notes. A key is passed as quotient and
      // remainder by 12, so 53 goes in as 4 and 5.
      for (int track : inst->tracks)
        for (const ScoreNote& n : notes)
          synth.RecordNote(int(p), track, n.step, n.key / 12, n.key % 12, 1.0, n.velocity, 64, n.length);
    }
  }
  for (size_t s = 0; s < score.sections.size(); ++s)
    for (size_t e = 0; e < score.sections[s].entries.size(); ++e)
      synth.SectionOverwrite(int(s), int(e), score.sections[s].entries[e].pattern,
                             score.sections[s].entries[e].repeat);
  synth.SongRecord(false);
}

}  // namespace audio::soundgen
