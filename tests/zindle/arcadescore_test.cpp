// The high-score table: its default order, insertion and refusals, renaming, and the
// operations that rescale or empty it.
#include "zindle/arcadescore.h"

#include <gtest/gtest.h>

#include "support/printed.h"

namespace {

using zindle::ArcadeScore;

std::vector<int> ScoresOf(const ArcadeScore& t) { return {std::begin(t.Scores), std::end(t.Scores)}; }

TEST(ArcadeScore, DefaultTableIsDescending) {
  ArcadeScore t;
  EXPECT_EQ(ScoresOf(t), (std::vector<int>{10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000}));
  EXPECT_EQ(t.Names[0], "XOT");
  EXPECT_EQ(t.Levels[0], 10);
  EXPECT_EQ(t.Names[9], "ZEB");
  EXPECT_EQ(t.LastPosition, 1);  // WEX, the last default added
  EXPECT_EQ(t.HiScore(), 10000);
  t.UpdateName("new");
  EXPECT_EQ(t.Names[1], "NEW");
}

TEST(ArcadeScore, AddInsertsAndDropsTheLowest) {
  ArcadeScore t;
  EXPECT_EQ(t.Add(4500, -3, "abc"), 6);
  EXPECT_EQ(t.LastPosition, 6);
  EXPECT_EQ(t.Levels[6], 1);
  EXPECT_EQ(t.Names[6], "ABC");
  EXPECT_EQ(ScoresOf(t), (std::vector<int>{10000, 9000, 8000, 7000, 6000, 5000, 4500, 4000, 3000, 2000}));
  EXPECT_EQ(t.Names[7], "JYX");
  EXPECT_EQ(t.Names[9], "QAD");
  EXPECT_EQ(t.Add(99999, 0, "top"), 0);
  EXPECT_EQ(t.Levels[0], 0);  // level 0 stays 0
}

TEST(ArcadeScore, RefusalsLeaveTheTableAndStopRenaming) {
  for (int refused : {5000, 500, -1, 1000}) {
    ArcadeScore t;
    EXPECT_EQ(t.Add(refused, 1, "x"), -1) << refused;
    EXPECT_EQ(t.LastPosition, -1);
    t.UpdateName("zzz");
    EXPECT_EQ(ScoresOf(t), ScoresOf(ArcadeScore()));
    for (const auto& n : t.Names) EXPECT_NE(n, "ZZZ");
  }
  ArcadeScore t;
  t.Clear();
  EXPECT_EQ(t.Add(0, 1, "a"), -1);
  EXPECT_EQ(t.Add(1, 1, "a"), 0);
}

TEST(ArcadeScore, GetPositionIgnoresTies) {
  ArcadeScore t;
  EXPECT_EQ(t.GetPosition(20000), 0);
  EXPECT_EQ(t.GetPosition(4000), 7);
  EXPECT_EQ(t.GetPosition(500), 99);
}

// A name is kept a character a byte, in upper case: Latin-1 letters too, a UTF-8 name read
// as UTF-8 (a letter one character), a character beyond Latin-1 as '?'.
TEST(ArcadeScore, NamesAreUpperCaseCharacters) {
  const std::pair<const char*, const char*> names[] = {
      {"zo\xEB", "ZO\xCB"},                        // Latin-1 e with diaeresis
      {"zo\xC3\xAB", "ZO\xCB"},                    // the same in UTF-8
      {"\xC5\x81ukasz", "?UKASZ"},                 // L with a stroke: beyond Latin-1
      {"stra\xDF\xFF \xF7", "STRA\xDF\xFF \xF7"},  // no capital in a byte; the division sign
      {"\xE0\xFE", "\xC0\xDE"},
      {"\xC3(", "\xC3("},  // not UTF-8: Latin-1 as it stands
  };
  for (const auto& [given, kept] : names) {
    ArcadeScore t;
    EXPECT_EQ(t.Add(4500, 1, given), 6);
    EXPECT_EQ(t.Names[6], kept) << given;
    t.UpdateName(given);
    EXPECT_EQ(t.Names[6], kept) << given;
  }
}

TEST(ArcadeScore, RescaleAndEmpty) {
  ArcadeScore t;
  t.Clear();
  t.Add(1005, 1, "a");
  t.Add(9, 1, "b");
  t.Reduce();
  EXPECT_EQ(t.Scores[0], 100);
  EXPECT_EQ(t.Scores[1], 0);

  struct Case {
    float factor;
    int top;
  } cases[] = {{2.7f, 5000}, {0.0f, 10000}, {-1.0f, 10000}, {0.5f, 10000}, {1.0f, 10000}};
  for (const auto& c : cases) {
    ArcadeScore m;
    m.Modify(c.factor);
    EXPECT_EQ(m.Scores[0], c.top) << c.factor;
    EXPECT_EQ(m.Scores[9], c.top / 10) << c.factor;
    EXPECT_EQ(m.LastPosition, 1);
  }

  ArcadeScore r;
  r.Reset();
  EXPECT_EQ(ScoresOf(r), std::vector<int>(10, 0));
  EXPECT_EQ(r.Names[0], "XOT");
  EXPECT_EQ(r.Levels[0], 0);
  r.Clear();
  EXPECT_EQ(r.Names[0], "");
}

TEST(ArcadeScore, DebugPrintLines) {
  ArcadeScore t;
  const std::string out = marrow_test::Printed([&] { t.DebugPrint(); });
  EXPECT_EQ(out.find("0   sc=10000  lv= 10  name= XOT\n"), 0u);
  EXPECT_NE(out.find("9   sc=1000  lv= 1  name= ZEB\n"), std::string::npos);
}

}  // namespace
