#include "zindle/arcadescore.h"

#include <algorithm>

#include "platform/maths.h"
#include "platform/strings.h"

namespace zindle {

namespace {

struct DefaultEntry {
  int score, level;
  const char* name;
};
// Added in this order, so the table's last Add lands at index 1.
constexpr DefaultEntry kDefaults[] = {
    {5000, 5, "ZOR"}, {2000, 2, "QAD"},   {6000, 6, "PYK"}, {7000, 7, "GOF"}, {8000, 8, "QUV"},
    {1000, 1, "ZEB"}, {10000, 10, "XOT"}, {3000, 3, "VUQ"}, {4000, 4, "JYX"}, {9000, 9, "WEX"},
};
static_assert(sizeof(kDefaults) / sizeof(kDefaults[0]) == ArcadeScore::ENTRIES);

// The table's text is the program's, a character a byte, and a glyph sheet has a glyph for
// each. A name handed over in UTF-8 (an author's source, a file) is read as such, so each
// letter stays one character, and one no byte holds becomes '?'. Upper case covers the
// Latin-1 letters too (sharp s and y with diaeresis have no capital a byte holds and stay).
std::string TableName(const std::string& name) {
  const bool wide = std::any_of(name.begin(), name.end(), [](char c) { return (unsigned char)c > 127; });
  std::string out = wide && mojo::IsValidUtf8(name) ? mojo::Utf8ToLatin1(name) : name;
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) c = static_cast<char>(u - 0x20);
  }
  return out;
}

}  // namespace

ArcadeScore::ArcadeScore() {
  Clear();
  for (const auto& e : kDefaults) Add(e.score, e.level, e.name);
}

int ArcadeScore::Add(int score, int level, const std::string& name) {
  LastPosition = -1;
  if (score < 0) return -1;
  if (level < 0) level = 1;
  for (int s : Scores)
    if (s == score) return -1;
  const int at = GetPosition(score);
  if (at >= ENTRIES) return -1;
  for (int i = ENTRIES - 1; i > at; --i) {
    Scores[i] = Scores[i - 1];
    Levels[i] = Levels[i - 1];
    Names[i] = Names[i - 1];
  }
  Scores[at] = score;
  Levels[at] = level;
  Names[at] = TableName(name);
  LastPosition = at;
  return at;
}

int ArcadeScore::GetPosition(int score) const {
  for (int i = 0; i < ENTRIES; ++i)
    if (Scores[i] < score) return i;
  return 99;
}

void ArcadeScore::UpdateName(const std::string& name) {
  if (LastPosition < 0) return;
  Names[LastPosition] = TableName(name);
}

void ArcadeScore::Clear() {
  Reset();
  for (auto& n : Names) n.clear();
}

void ArcadeScore::Reset() {
  for (int i = 0; i < ENTRIES; ++i) Scores[i] = Levels[i] = 0;
}

void ArcadeScore::Reduce() {
  for (int& s : Scores) s /= 10;
}

void ArcadeScore::Modify(float factor) {
  if (!(factor > 0.0f)) return;
  const int divisor = mojo::Trunc(factor);
  // A factor between 0 and 1 has no whole part to divide by.
  if (divisor < 1) return;
  for (int& s : Scores) s /= divisor;
}

void ArcadeScore::DebugPrint() const {
  for (int i = 0; i < ENTRIES; ++i)
    mojo::Print(std::to_string(i) + "   sc=" + std::to_string(Scores[i]) +
                "  lv= " + std::to_string(Levels[i]) + "  name= " + Names[i]);
}

}  // namespace zindle
