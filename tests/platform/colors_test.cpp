/*
 * Checks the named colour constants, the table that lists them by name, and the conversions
 * between integer, float and byte channels. Constants are compared with literal values, then the
 * table is checked for size, unique names and alpha. The last tests separate two conversions:
 * building a colour from integers keeps out-of-range values, while turning channels into bytes
 * clamps them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "platform/colors.h"

using namespace mojo;

TEST(Colors, NamedValues) {
  EXPECT_EQ(Color::None, Color(0, 0, 0, 0));
  EXPECT_EQ(Color::Black, Color(0, 0, 0, 1));
  EXPECT_EQ(Color::White, Color(1, 1, 1, 1));
  EXPECT_EQ(Color::C64Cyan, Color::C64Purple);
  EXPECT_EQ(Color::ExLightGrey, Color::LightGrey);
  EXPECT_EQ(Color::VicLemon, Color(0.96f, 0.88f, 0.41f, 1));
  EXPECT_EQ(Color::UIBlue, Color(0, 0.4f, 0.9f, 1));
  EXPECT_EQ(Color::Aluminum, Color(0.913183f, 0.921494f, 0.924524f, 1));
  EXPECT_NE(Color::VicBue, Color::VicBlue);
  EXPECT_EQ(Color::QevYellow, Color(1, 0.92f, 0.23f, 1));
}

TEST(Colors, TableCoversEveryGroupOnce) {
  const auto& all = NamedColors();
  EXPECT_EQ(all.size(), 209u);
  // Uniqueness is by name only, since different names may share one colour, as C64Cyan and
  // C64Purple do.
  std::set<std::string> names;
  for (const auto& c : all) {
    EXPECT_TRUE(names.insert(c.name).second) << c.name;
    EXPECT_EQ(c.color.a, std::string(c.name) == "None" ? 0.0f : 1.0f) << c.name;
  }
  int perGroup[8] = {};
  const char* prefixes[8] = {"UI", "Pico", "Vic", "C64", "Ex", "Lab", "Qev", ""};
  for (const auto& n : names) {
    // Group 7 takes names without a known prefix. A prefix counts only with a capital after it, so
    // UIBlue goes to group 0. The expected counts add up to the table's 209.
    int g = 7;
    for (int i = 0; i < 7; ++i)
      if (n.starts_with(prefixes[i]) && n.size() > std::string(prefixes[i]).size() &&
          isupper(n[std::string(prefixes[i]).size()]))
        g = i;
    ++perGroup[g];
  }
  const int expected[8] = {25, 16, 29, 16, 45, 24, 19, 35};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(perGroup[i], expected[i]) << prefixes[i];
  Color c;
  EXPECT_TRUE(FindNamedColor("PicoBlack", c));
  EXPECT_EQ(c, Color::PicoBlack);
  EXPECT_FALSE(FindNamedColor("picoblack", c));
}

TEST(Colors, ColorIDividesWithoutClamping) {
  Color c = ColorI(255, 128, 0, 255);
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_NEAR(c.g, 0.50196f, 1e-5f);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  EXPECT_FLOAT_EQ(c.a, 1.0f);
  // 510 / 255 = 2 and -255 / 255 = -1 pass through unchanged.
  Color over = ColorI(510, -255, 0, 0);
  EXPECT_FLOAT_EQ(over.r, 2.0f);
  EXPECT_FLOAT_EQ(over.g, -1.0f);
}

// Channels reach bytes through one conversion: rounded, clamped, NaN as 0, so colours from
// setters or files cannot take a float-to-int cast out of range.
TEST(Colors, ChannelBytesSaturate) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float v;
    uint8_t byte;
  } cases[] = {{0.0f, 0},   {0.5f, 128},  {1.0f, 255}, {0.499f / 255.0f, 0},
               {-0.25f, 0}, {1e30f, 255}, {-1e30f, 0}, {inf, 255},
               {-inf, 0},   {nan, 0}};
  for (const Case& c : cases) EXPECT_EQ(ChannelByte(c.v), c.byte) << c.v;
  // Alpha 0.5 rounds from 127.5 to 0x80, NaN red gives 00, huge green FF and minus infinity blue
  // 00.
  EXPECT_EQ(Color(nan, 1e30f, -inf, 0.5f).ToARGB(), 0x8000FF00u);
}
