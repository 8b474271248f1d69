// ArcadeScore: a ten-entry high-score table (score, level, name) kept in memory in
// descending order of score. Add refuses ties, negative scores and scores that would not
// make the table.
#pragma once
#include <string>

namespace zindle {

class ArcadeScore {
 public:
  static constexpr int ENTRIES = 10;

  // Cleared, then filled with the ten default entries.
  ArcadeScore();

  int Scores[ENTRIES] = {};
  int Levels[ENTRIES] = {};
  std::string Names[ENTRIES];
  int LastPosition = -1;  // the index the last Add filled; -1 after a refusal

  // The index the entry went to, or -1 when refused. The name is stored in upper case, the
  // Latin-1 letters too, a name in UTF-8 read as such (a character beyond Latin-1 becomes
  // '?'); a negative level becomes 1.
  int Add(int score, int level, const std::string& name);
  // The first index whose score is below `score` (ties not tested); 99 when none is.
  int GetPosition(int score) const;
  // Renames the entry the last Add filled; nothing after a refusal.
  void UpdateName(const std::string& name);
  int HiScore() const { return Scores[0]; }
  void Clear();
  // Scores and levels to 0, names kept.
  void Reset();
  // Every score divided by 10.
  void Reduce();
  // Every score divided by the whole part of factor; nothing when that is below 1.
  void Modify(float factor);
  // One diagnostic line per entry.
  void DebugPrint() const;
};

}  // namespace zindle
