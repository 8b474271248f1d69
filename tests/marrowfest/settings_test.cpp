// The settings file under a scratch HOME: what a start makes of each kind of file, the
// file a close writes and a restart reads back, the default-settings key, a failed save.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "harness_support.h"
#include "marrowfest/settings.h"
#include "platform/filesystem.h"
#include "platform/stream.h"
#include "support/other_user.h"
#include "support/printed.h"
#include "support/scoped_env.h"
#include "support/scratch.h"

using namespace my2dApp;
using marrow_test::GameHarness;

namespace {

struct Settings : ::testing::Test {
  GameHarness h{marrow_test::Quiet("settings")};
  MyWindow& w = h.Game();

  void SetUp() override { ASSERT_TRUE(w.Ready()); }
  static std::string File() { return mojo::DataDir() + "Marrowfest.ini"; }
  static void Write(const std::string& text) {
    std::filesystem::create_directories(mojo::DataDir());
    ASSERT_TRUE(mojo::SaveString(text, File()));
  }
};

struct Frame {
  int x, y, w, h;
};

// The window's frame and the windowed frame it keeps for leaving fullscreen.
void ExpectFrames(MyWindow& w, const Frame& frame, const Frame& windowed) {
  EXPECT_EQ(w.WindowX(), frame.x);
  EXPECT_EQ(w.WindowY(), frame.y);
  EXPECT_EQ(w.WindowWidth(), frame.w);
  EXPECT_EQ(w.WindowHeight(), frame.h);
  EXPECT_EQ(w.Keys.WindowedX, windowed.x);
  EXPECT_EQ(w.Keys.WindowedY, windowed.y);
  EXPECT_EQ(w.Keys.WindowedWidth, windowed.w);
  EXPECT_EQ(w.Keys.WindowedHeight, windowed.h);
}

// The row's field holds the same value in both records.
void ExpectRowAlike(const SettingRow& row, SettingsRecord& a, SettingsRecord& b) {
  if (row.number) {
    EXPECT_EQ(row.number(a), row.number(b));
  }
  if (row.flag) {
    EXPECT_EQ(row.flag(a), row.flag(b));
  }
  if (row.text) {
    EXPECT_EQ(row.text(a), row.text(b));
  }
}

}  // namespace

TEST_F(Settings, WhatAStartMakesOfTheFile) {
  const std::string here = "[Version]\nCurrent=V1.03\n";
  const std::string desk = "[DesktopWindow]\nX=60\nY=70\nWidth=800\nHeight=700\nFullscreen=false\n";
  const std::string keys = "[Keys]\nLeft=97\nRight=100\nUp=119\nDown=115\nFire1=122\nBack=8\n";
  auto window = [](int x, int y, int wd, int ht) {
    return "[Window]\nX=" + std::to_string(x) + "\nY=" + std::to_string(y) + "\nWidth=" + std::to_string(wd) +
           "\nHeight=" + std::to_string(ht) + "\n";
  };
  const int dw = w.DesktopWidth(), dh = w.DesktopHeight();
  const Frame start{84, 64, 856, 640};  // where the window was put before each start
  struct Case {
    const char* name;
    std::string text;  // empty: no file
    Frame frame;       // the window afterwards
    Frame windowed;
    bool fullscreen;
    int left, right, fire;
  };
  const Frame placed{100, 120, 900, 700}, kept{60, 70, 856, 700}, none{50, 50, 856, 640};
  // clang-format off
  const Case cases[] = {
      {.name = "no file",             .text = "",                                                         .frame = start,               .windowed = none, .fullscreen = false, .left = 208, .right = 207, .fire = 32},
      {.name = "this version",        .text = here + desk + window(100, 120, 900, 700) + keys,            .frame = placed,              .windowed = kept, .fullscreen = false, .left = 97,  .right = 100, .fire = 122},
      {.name = "another version",     .text = "[Version]\nCurrent=V1.02\n" + desk + window(100, 120, 900, 700) + keys,
                                                                                                          .frame = start,               .windowed = none, .fullscreen = false, .left = 97,  .right = 100, .fire = 122},
      {.name = "no version",          .text = desk + window(100, 120, 900, 700) + keys,                   .frame = start,               .windowed = none, .fullscreen = false, .left = 97,  .right = 100, .fire = 122},
      {.name = "window x -99",        .text = here + desk + window(-99, 120, 900, 700),                   .frame = start,               .windowed = none, .fullscreen = false, .left = 208, .right = 207, .fire = 32},
      {.name = "desktop-sized frame", .text = here + desk + window(10, 20, dw, dh),                       .frame = {10, 20, 856, 640},  .windowed = kept, .fullscreen = false, .left = 208, .right = 207, .fire = 32},
      {.name = "frame at 0 0",        .text = here + desk + window(0, 0, 900, 700),                       .frame = {50, 50, 900, 700},  .windowed = kept, .fullscreen = false, .left = 208, .right = 207, .fire = 32},
      {.name = "fullscreen",          .text = here + "[DesktopWindow]\nX=30\nY=40\nWidth=900\nHeight=650\nFullscreen=true\n" + window(0, 0, dw, dh),
                                                                                                          .frame = {30, 40, 900, 650},  .windowed = {30, 40, 900, 650}, .fullscreen = true, .left = 208, .right = 207, .fire = 32},
      // An editor's UTF-8 byte-order mark before the first section.
      {.name = "byte-order mark",     .text = "\xEF\xBB\xBF" + here + desk + window(100, 120, 900, 700) + keys,
                                                                                                          .frame = placed,              .windowed = kept, .fullscreen = false, .left = 97,  .right = 100, .fire = 122},
      // Text without digits keeps the default (binding key 0 would leave a dead key);
      // leading digits are read; a Bool that is neither word is its default.
      {.name = "not numbers",         .text = here + "[DesktopWindow]\nFullscreen=maybe\n" + window(100, 120, 900, 700) + "[Keys]\nLeft=abc\nRight=97x\n",
                                                                                                          .frame = placed,              .windowed = none, .fullscreen = false, .left = 208, .right = 97,  .fire = 32},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(File());
    if (!c.text.empty()) Write(c.text);
    w.WindowResize(start.x, start.y, start.w, start.h);
    w.LoadIni();
    ExpectFrames(w, c.frame, c.windowed);
    EXPECT_EQ(w.Keys.InFullscreen, c.fullscreen);
    EXPECT_EQ(w.Keys.KeyLeft, c.left);
    EXPECT_EQ(w.Keys.KeyRight, c.right);
    EXPECT_EQ(w.Keys.KeyFire, c.fire);
  }
}

TEST_F(Settings, FrameAndKeysSurviveARestart) {
  ASSERT_FALSE(std::filesystem::exists(File()));
  w.Keys.KeyLeft = 97;
  w.Keys.KeyFire = 13;
  w.Keys.WindowedX = 70, w.Keys.WindowedY = 80, w.Keys.WindowedWidth = 900, w.Keys.WindowedHeight = 660;
  w.SaveIni(120, 130, 950, 700);
  const std::string text = mojo::LoadString(File());
  EXPECT_EQ(text,
            "\r[Version]\rCurrent=V1.03\r\r"
            "\r[DesktopWindow]\rX=70\rY=80\rWidth=900\rHeight=660\rFullscreen=FALSE\r\r"
            "\r[Window]\rX=120\rY=130\rWidth=950\rHeight=700\r\r"
            "\r[Keys]\rLeft=97\rRight=207\rUp=210\rDown=209\rFire1=13\rBack=27\r\r");

  // A second start of the game with the same home folder.
  my2dApp::GameOptions o;
  o.useSynth = false;
  o.assetRoot = h.Assets();
  marrow_test::TestWindow again(o);
  ASSERT_TRUE(again.Ready());
  EXPECT_EQ(again.WindowX(), 120);
  EXPECT_EQ(again.WindowY(), 130);
  EXPECT_EQ(again.WindowWidth(), 950);
  EXPECT_EQ(again.WindowHeight(), 700);
  EXPECT_EQ(again.Keys.WindowedX, 70);
  EXPECT_EQ(again.Keys.WindowedWidth, 900);
  EXPECT_EQ(again.Keys.KeyLeft, 97);
  EXPECT_EQ(again.Keys.KeyFire, 13);
}

TEST_F(Settings, DefaultSettingsKeyWritesTheWindowAndTheKeysReadAtStart) {
  Write("[Version]\nCurrent=V1.03\n[Window]\nX=300\nY=200\nWidth=900\nHeight=700\n[Keys]\nLeft=97\n");
  w.LoadIni();
  w.Keys.KeyLeft = 66;  // changed in this run: not written by this key
  h.Press('r');
  EXPECT_TRUE(marrow_test::TestApp().Terminated());
  marrow_test::TestApp().Resume();
  const std::string text = mojo::LoadString(File());
  EXPECT_NE(text.find("[Window]\rX=50\rY=50\rWidth=856\rHeight=640\r"), std::string::npos) << text;
  EXPECT_NE(text.find("Fullscreen=FALSE\r"), std::string::npos);
  EXPECT_NE(text.find("[Keys]\rLeft=97\r"), std::string::npos) << text;

  // Without a keys section in the file the new file has none.
  Write("[Version]\nCurrent=V1.03\n");
  w.LoadIni();
  w.SaveDefaultIni();
  marrow_test::TestApp().Resume();
  EXPECT_EQ(mojo::LoadString(File()).find("[Keys]"), std::string::npos);
}

TEST_F(Settings, ASaveThatFailsIsReportedAndTheGameEndsNormally) {
  // The preferences folder cannot be made: a file stands where its parent should be.
  std::filesystem::remove_all(h.Home() + "Library");
  ASSERT_TRUE(mojo::SaveString("not a folder", h.Home() + "Library"));
  w.LoadIni();
  testing::internal::CaptureStdout();
  marrow_test::TestApp().DispatchWindow(&w, mojo::EventType::WindowClose);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Cant save " + File()), std::string::npos) << out;
  EXPECT_TRUE(marrow_test::TestApp().Terminated());
  marrow_test::TestApp().Resume();
}

// Frame values the display cannot show (a hand-edited or foreign file) are read as their
// defaults with a message, a number no Int holds is refused rather than wrapped, and the
// close then saves the sane frame, so the next start is well again.
TEST_F(Settings, FrameValuesOutsideTheDisplayAreReadAsTheirDefaults) {
  const int dw = w.DesktopWidth(), dh = w.DesktopHeight();
  ASSERT_GT(dw, 900);
  ASSERT_GT(dh, 700);
  const std::string head = "[Version]\nCurrent=V1.03\n";
  struct Case {
    const char* name;
    std::string desk, window;  // the values of each section
    Frame frame, windowed;
    const char* said;  // in the messages
  };
  const std::string fine = "X=100\nY=120\nWidth=900\nHeight=700\n";
  const Frame placed{100, 120, 900, 700}, desktop{50, 50, 856, 640};
  // clang-format off
  const Case cases[] = {
      {.name = "normal",             .desk = "",    .window = fine,                                           .frame = placed,             .windowed = desktop, .said = nullptr},
      {.name = "too wide",           .desk = "",    .window = "X=100\nY=120\nWidth=34464\nHeight=700\n",      .frame = {100, 120, 856, 700}, .windowed = desktop, .said = "Width=34464"},
      {.name = "too high",           .desk = "",    .window = "X=100\nY=120\nWidth=900\nHeight=" + std::to_string(dh + 1) + "\n",
                                                                                                              .frame = {100, 120, 900, 640}, .windowed = desktop, .said = "Height="},
      {.name = "negative",           .desk = "",    .window = "X=-5\nY=120\nWidth=-640\nHeight=700\n",        .frame = {50, 120, 856, 700},  .windowed = desktop, .said = "X=-5"},
      {.name = "off the right",      .desk = "",    .window = "X=" + std::to_string(dw) + "\nY=120\nWidth=900\nHeight=700\n",
                                                                                                              .frame = {50, 120, 900, 700},  .windowed = desktop, .said = "is outside the display"},
      {.name = "wrapped",            .desk = "",    .window = "X=100\nY=99999999999\nWidth=900\nHeight=700\n", .frame = {100, 50, 900, 700},  .windowed = desktop, .said = "Y=99999999999 is too large a number; 50 is used"},
      // the number that says whether a frame was saved falls back alone, too
      {.name = "x wrapped",          .desk = "",    .window = "X=99999999999\nY=120\nWidth=900\nHeight=700\n", .frame = {50, 120, 900, 700},  .windowed = desktop, .said = "ini: Window X=99999999999 is too large a number; 50 is used\n"},
      {.name = "desktop frame",      .desk = "X=-1\nY=99999999999\nWidth=34464\nHeight=-2\n", .window = fine, .frame = placed,             .windowed = desktop, .said = "Width=34464"},
      {.name = "desktop frame fine", .desk = "X=60\nY=70\nWidth=900\nHeight=700\n",           .window = fine, .frame = placed,             .windowed = {60, 70, 900, 700}, .said = nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(head + "[DesktopWindow]\n" + c.desk + "[Window]\n" + c.window);
    w.WindowResize(84, 64, 856, 640);
    testing::internal::CaptureStdout();
    w.LoadIni();
    const std::string out = testing::internal::GetCapturedStdout();
    ExpectFrames(w, c.frame, c.windowed);
    EXPECT_EQ(out.find("-99"), std::string::npos) << out;
    if (c.said) {
      EXPECT_NE(out.find(c.said), std::string::npos) << out;
    } else {
      EXPECT_EQ(out.find("is outside the display"), std::string::npos) << out;
    }
    // The close saves the frame the window has, and the next start reads it back as it is.
    w.SaveIni(w.WindowX(), w.WindowY(), w.WindowWidth(), w.WindowHeight());
    const std::string saved = mojo::LoadString(File());
    EXPECT_EQ(saved.find("34464"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("-640"), std::string::npos) << saved;
    testing::internal::CaptureStdout();
    w.LoadIni();
    const std::string again = testing::internal::GetCapturedStdout();
    EXPECT_EQ(again.find("is outside the display"), std::string::npos) << again;
    EXPECT_EQ(w.WindowWidth(), c.frame.w);
    EXPECT_EQ(w.WindowHeight(), c.frame.h);
  }
}

// A binding that no key's code matches would leave the hero without that move: it reads
// as that binding's default, with a message naming the value used; the others stay.
TEST_F(Settings, KeyCodesNoKeyGivesReadAsTheDefaults) {
  struct Case {
    const char* keys;  // the Keys section
    int left, right, up, down, fire, back;
    std::vector<std::string> said;
  };
  // clang-format off
  const Case cases[] = {
      {.keys = "Left=-1\nRight=100\nUp=65\nDown=360\nFire1=0\nBack=128\n",
       .left = 208, .right = 100, .up = 210, .down = 209, .fire = 32, .back = 27,
       .said = {"settings: Keys Left=-1 is a code no key gives; 208 is used\n",
                "settings: Keys Up=65 is a code no key gives; 210 is used\n",
                "settings: Keys Down=360 is a code no key gives; 209 is used\n",
                "settings: Keys Fire1=0 is a code no key gives; 32 is used\n",
                "settings: Keys Back=128 is a code no key gives; 27 is used\n"}},
      {.keys = "Left=8\nRight=99999999999\nUp=132\nDown=359\nFire1=13\nBack=127\n",
       .left = 8, .right = 207, .up = 132, .down = 359, .fire = 13, .back = 127,
       .said = {"ini: Keys Right=99999999999 is too large a number; 207 is used\n"}},
      {.keys = "Left=122\nRight=91\nUp=64\nDown=3\nFire1=131\nBack=9\n",
       .left = 122, .right = 91, .up = 64, .down = 209, .fire = 32, .back = 9,
       .said = {"Keys Down=3 is a code", "Keys Fire1=131 is a code"}},
      // Not a number at all: the same message, with the text as the file has it.
      {.keys = "Left=abc\nRight=\nUp=+5\nDown= 27\nFire1=-\nBack=27\n",
       .left = 208, .right = 207, .up = 210, .down = 209, .fire = 32, .back = 27,
       .said = {"settings: Keys Left=abc is a code no key gives; 208 is used\n",
                "settings: Keys Right= is a code no key gives; 207 is used\n",
                "settings: Keys Up=+5 is a code no key gives; 210 is used\n",
                "settings: Keys Down= 27 is a code no key gives; 209 is used\n",
                "settings: Keys Fire1=- is a code no key gives; 32 is used\n"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Write(std::string("[Keys]\n") + c.keys);
    const std::string out = marrow_test::Printed([&] { w.LoadIni(); });
    EXPECT_EQ(w.Keys.KeyLeft, c.left);
    EXPECT_EQ(w.Keys.KeyRight, c.right);
    EXPECT_EQ(w.Keys.KeyUp, c.up);
    EXPECT_EQ(w.Keys.KeyDown, c.down);
    EXPECT_EQ(w.Keys.KeyFire, c.fire);
    EXPECT_EQ(w.Keys.KeyBack, c.back);
    for (const std::string& line : c.said) EXPECT_NE(out.find(line), std::string::npos) << out;
    // One line for each value that falls back, and none for the others.
    size_t lines = 0;
    for (size_t at = out.find(" Keys "); at != std::string::npos; at = out.find(" Keys ", at + 1)) ++lines;
    EXPECT_EQ(lines, c.said.size()) << out;
  }
}

// A file of another program's settings, or of junk, can fill the settings object's 32
// section and key names at load; a close still writes the game's own sections whole and
// nothing else, and the default-settings key writes its own.
TEST_F(Settings, AFileOfForeignNamesOrJunkStillSavesTheGamesSettings) {
  std::string foreign;
  for (int i = 0; i < 40; ++i)
    foreign += "[Other" + std::to_string(i) + "]\nname" + std::to_string(i) + "=v\n";
  std::string junk;
  const char alphabet[] = {'\0', '\n', '[', ']', '=', 'a', 'q', '\xFF', '\x89', '7'};
  uint32_t r = 12345;
  for (int i = 0; i < 6000; ++i) {
    r = r * 1103515245u + 12345u;
    junk += alphabet[(r >> 16) % sizeof alphabet];
  }
  const std::string saved =
      "\r[Version]\rCurrent=V1.03\r\r"
      "\r[DesktopWindow]\rX=70\rY=80\rWidth=900\rHeight=660\rFullscreen=FALSE\r\r"
      "\r[Window]\rX=120\rY=130\rWidth=950\rHeight=700\r\r"
      "\r[Keys]\rLeft=97\rRight=207\rUp=210\rDown=209\rFire1=13\rBack=27\r\r";
  struct Case {
    std::string text;
    std::string defaultKeys;  // what the default-settings key writes of the bindings read at start
  } cases[] = {
      {.text = foreign, .defaultKeys = ""},
      {.text = junk, .defaultKeys = ""},
      {.text = "[Keys]\nLeft=100\n" + foreign, .defaultKeys = "\r[Keys]\rLeft=100\r\r"},
  };
  for (const Case& c : cases) {
    const std::string& text = c.text;
    Write(text);
    std::string out = marrow_test::Printed([&] { w.LoadIni(); });
    EXPECT_EQ(out.find("ini: no room for "), std::string::npos) << out;  // foreign names take none
    w.Keys.KeyLeft = 97;
    w.Keys.KeyFire = 13;
    w.Keys.WindowedX = 70, w.Keys.WindowedY = 80, w.Keys.WindowedWidth = 900, w.Keys.WindowedHeight = 660;
    out = marrow_test::Printed([&] { w.SaveIni(120, 130, 950, 700); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(mojo::LoadString(File()), saved);

    Write(text);
    marrow_test::Printed([&] { w.LoadIni(); });
    out = marrow_test::Printed([&] { w.SaveDefaultIni(); });
    marrow_test::TestApp().Resume();
    EXPECT_EQ(out.find("ini:"), std::string::npos) << out;
    EXPECT_EQ(out.find("Cant save"), std::string::npos) << out;
    EXPECT_EQ(mojo::LoadString(File()),
              "\r[Version]\rCurrent=V1.03\r\r"
              "\r[DesktopWindow]\rX=50\rY=50\rWidth=856\rHeight=640\rFullscreen=FALSE\r\r"
              "\r[Window]\rX=50\rY=50\rWidth=856\rHeight=640\r\r" +
                  c.defaultKeys);
  }
}

// A home whose folders are named in any characters (UTF-8, as the system gives HOME): the
// start says where it reads, the close saves at that very path, and the next start reads the
// keys back from it.
TEST_F(Settings, AHomeOfAnyCharactersKeepsTheSettings) {
  const std::string harnessHome = std::getenv("HOME");
  const std::string home = harnessHome + "T\xC3\xA9l\xC3\xA9\x63hargements/" +
                           "\xD0\x97\xD0\xB0\xD0\xB3\xD1\x80\xD1\x83\xD0\xB7\xD0\xBA\xD0\xB8";
  std::filesystem::create_directories(home);
  setenv("HOME", home.c_str(), 1);
  const std::string file = home + "/Library/Preferences/Marrowfest.ini";
  const std::string said = marrow_test::Printed([&] { w.LoadIni(); });
  w.Keys.KeyLeft = 97;
  marrow_test::Printed([&] { w.SaveIni(120, 130, 950, 700); });
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
  w.Keys.KeyLeft = 1;
  marrow_test::Printed([&] { w.LoadIni(); });
  setenv("HOME", harnessHome.c_str(), 1);
  EXPECT_NE(said.find("load ini:" + home + "/Library/Preferences/Marrowfest\n"), std::string::npos) << said;
  EXPECT_EQ(w.Keys.KeyLeft, 97);
}

// With no home there is no settings folder: the game says so once, plays on the
// defaults, and its saves write nothing anywhere (the default-settings key does nothing).
TEST_F(Settings, NoHomeKeepsNoSettings) {
  if (!marrow_test::RunningAsRoot()) GTEST_SKIP() << "needs root to become an account without a home";
  const std::string said = marrow_test::AsUser(54321, [&]() -> std::string {
    ::unsetenv("HOME");
    ::chdir("/");
    const std::string out = marrow_test::Printed([&] {
      w.LoadIni();
      w.SaveIni(10, 20, 900, 700);
      w.SaveDefaultIni();
    });
    if (out != "load ini: no home folder, so no settings can be kept\n") return "said: " + out;
    if (w.Settings) return "a settings object was made";
    if (w.Keys.KeyLeft != 208 || w.Keys.KeyFire != 32 || w.Keys.KeyBack != 27) return "keys not the defaults";
    if (marrow_test::TestApp().Terminated()) return "the default-settings key ended the game";
    if (std::filesystem::exists("/Library")) return "settings under the root";
    return {};
  });
  EXPECT_EQ(said, "");
}

// A start reads every row from the file, each into its own field: a file of this version,
// every row at its default but one, given a value of its kind that a start keeps. A section
// the start does not read leaves that row's default.
TEST_F(Settings, AStartReadsEveryRowOfTheTable) {
  int n = 0;
  for (const SettingRow& row : SETTING_ROWS) {
    // The version is seen through the frames it lets in (WhatAStartMakesOfTheFile).
    if (row.reset == SettingRow::GIVEN) continue;
    SCOPED_TRACE(std::string(row.section) + " " + row.key);
    SettingsRecord given = DefaultSettings();
    given.version = Ver;
    ++n;
    switch (row.kind) {
      case SettingRow::TEXT: row.text(given) = "text " + std::to_string(n); break;
      case SettingRow::NUMBER: row.number(given) = row.def + n; break;
      case SettingRow::FLAG: row.flag(given) = row.def == 0; break;
      case SettingRow::KEY_CODE: row.number(given) = 'a' + n; break;  // a letter key's code
    }
    zindle::UXIni file;
    WriteSettings(file, given);
    Write(file.SaveText());
    w.LoadIni();
    SettingsRecord read{.version = Ver,
                        .keys = w.Keys,
                        .window = {w.WindowX(), w.WindowY(), w.WindowWidth(), w.WindowHeight()}};
    ExpectRowAlike(row, read, given);
  }
}

// Every row of the table is written by a save and read back by a load, each to its own
// field; the default-settings key writes each row's default, the version it is given and
// the rows the file gave as it gave them.
TEST(SettingsTable, EveryRowRoundTrips) {
  SettingsRecord r;
  r.version = "V9.99";
  r.keys = {.WindowedX = 11,
            .WindowedY = 12,
            .WindowedWidth = 913,
            .WindowedHeight = 714,
            .InFullscreen = true,
            .KeyLeft = 97,
            .KeyRight = 100,
            .KeyUp = 119,
            .KeyDown = 115,
            .KeyFire = 13,
            .KeyBack = 8};
  r.window = {.x = 21, .y = 22, .width = 923, .height = 724};
  zindle::UXIni out;
  WriteSettings(out, r);
  zindle::UXIni in;
  in.KeepOnly(IsSetting);
  in.LoadText(out.SaveText());
  SettingsRecord back = DefaultSettings();
  for (const std::string& section : SettingSections()) ReadSection(in, section, back);
  EXPECT_EQ(back.version, r.version);
  EXPECT_EQ(back.window, r.window);
  // Each row's field, through the table itself: a row pointing at another's field fails here.
  for (const SettingRow& row : SETTING_ROWS) {
    ASSERT_TRUE(row.section && row.key) << "a row the table's size left empty";
    SCOPED_TRACE(std::string(row.section) + " " + row.key);
    EXPECT_NE(in.Kind(in.GetKeyPos(row.section, row.key)), zindle::UXIni::KIND_UNKNOWN);
    ExpectRowAlike(row, back, r);
  }
  size_t lines = 0;
  for (char c : out.SaveText()) lines += c == '=';
  EXPECT_EQ(lines, std::size(SETTING_ROWS));

  WriteDefaultSettings(in, "V1.03");
  EXPECT_EQ(in.SaveText(),
            "\r[Version]\rCurrent=V1.03\r\r"
            "\r[DesktopWindow]\rX=50\rY=50\rWidth=856\rHeight=640\rFullscreen=FALSE\r\r"
            "\r[Window]\rX=50\rY=50\rWidth=856\rHeight=640\r\r"
            "\r[Keys]\rLeft=97\rRight=100\rUp=119\rDown=115\rFire1=13\rBack=8\r\r");
}

// A window mostly off the display along an axis (saved on a larger one) comes to show whole,
// its size kept, along every axis its size fits; one at least half on along both stays where
// it was left; the title bar (the top border) never starts off the display.
TEST(SettingsTable, FramesComeBackOnTheDisplay) {
  const mojo::Window::Borders none, framed{.top = 20, .left = 1, .bottom = 1, .right = 1};
  struct Case {
    const char* name;
    PlacedFrame saved;
    mojo::Window::Borders borders;
    PlacedFrame placed;
  };
  // clang-format off
  const Case cases[] = {
      {.name = "on the display",               .saved = {100, 120, 856, 640},  .borders = framed, .placed = {100, 120, 856, 640}},
      {.name = "half over the edges",          .saved = {413, 312, 856, 640},  .borders = framed, .placed = {413, 312, 856, 640}},
      {.name = "mostly off the right",         .saved = {1000, 120, 856, 640}, .borders = framed, .placed = {167, 120, 856, 640}},
      {.name = "mostly off the foot",          .saved = {100, 700, 856, 640},  .borders = framed, .placed = {100, 127, 856, 640}},
      {.name = "off both",                     .saved = {1000, 700, 900, 700}, .borders = none,   .placed = {124, 68, 900, 700}},
      {.name = "off the right, over the foot", .saved = {610, 293, 856, 640},  .borders = framed, .placed = {167, 127, 856, 640}},
      {.name = "off the foot, over the left",  .saved = {-300, 700, 856, 640}, .borders = framed, .placed = {1, 127, 856, 640}},
      {.name = "off the right, too tall",      .saved = {1000, 100, 856, 900}, .borders = framed, .placed = {167, 100, 856, 900}},
      {.name = "title bar above",              .saved = {100, 5, 856, 640},    .borders = framed, .placed = {100, 20, 856, 640}},
      {.name = "larger than it",               .saved = {600, 400, 1500, 900}, .borders = framed, .placed = {1, 20, 1500, 900}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitOnDisplay(c.saved, 1024, 768, c.borders), c.placed);
  }
}

// The game's own sections are read whatever stands before them: foreign sections and
// foreign keys in its own sections take no room, so neither the keys nor the place are lost,
// and the close writes them back.
TEST_F(Settings, ForeignNamesBeforeTheGamesOwnCostNothing) {
  std::string foreign, strayKeys;
  for (int i = 0; i < 40; ++i) {
    foreign += "[Other" + std::to_string(i) + "]\nname" + std::to_string(i) + "=v\n";
    strayKeys += "stray" + std::to_string(i) + "=1\n";
  }
  Write(foreign + "[Version]\nCurrent=V1.03\n[Window]\n" + strayKeys +
        "X=110\nY=120\nWidth=900\nHeight=700\n[Keys]\n" + strayKeys + "Left=97\nRight=100\nFire1=13\n");
  w.WindowResize(84, 64, 856, 640);
  const std::string out = marrow_test::Printed([&] { w.LoadIni(); });
  EXPECT_EQ(out.find("no room"), std::string::npos) << out;
  ExpectFrames(w, {110, 120, 900, 700}, {50, 50, 856, 640});
  EXPECT_EQ(w.Keys.KeyLeft, 97);
  EXPECT_EQ(w.Keys.KeyRight, 100);
  EXPECT_EQ(w.Keys.KeyFire, 13);
  w.SaveIni(w.WindowX(), w.WindowY(), w.WindowWidth(), w.WindowHeight());
  EXPECT_NE(mojo::LoadString(File()).find("[Keys]\rLeft=97\rRight=100\rUp=210\rDown=209\rFire1=13\r"),
            std::string::npos);
}

namespace {

// The player's file as the game writes it, with the Up key given.
std::string PlayersFile(int up) {
  return "\r[Version]\rCurrent=V1.03\r\r"
         "\r[DesktopWindow]\rX=120\rY=130\rWidth=950\rHeight=700\rFullscreen=FALSE\r\r"
         "\r[Window]\rX=120\rY=130\rWidth=950\rHeight=700\r\r"
         "\r[Keys]\rLeft=97\rRight=100\rUp=" +
         std::to_string(up) + "\rDown=115\rFire1=13\rBack=8\r\r";
}
constexpr int PLAYERS_UP = 119, CHANGED_UP = 105;

// The real start on the sound device, where at one step the run changes a key and then `end`
// happens (the display lost, a quit signal, a display error). What went wrong, or "".
std::string StartAndAt(StartStep at, const std::string& assets, const std::function<void()>& end) {
  GameOptions o;
  o.assetRoot = assets;
  o.onStartStep = [&](MyWindow& w, StartStep step) {
    if (step != at) return;
    w.Keys.KeyUp = CHANGED_UP;
    end();
  };
  marrow_test::TestApp();
  MyWindow window(o);
  if (!window.Ready()) return "the game did not start";
  // A quit taken at the next turn, as the loop takes it after the start.
  marrow_test::TestApp().Step(0);
  const bool ended = marrow_test::TestApp().Terminated();
  marrow_test::TestApp().Resume();
  return ended ? "" : "the game did not end";
}

}  // namespace

// Whatever step of the start a display is lost at, or a quit signal or a display error comes
// at, nothing the player set is lost: until the settings are loaded whole the file stays as it
// was, byte for byte; once they are, it holds what the player had and the run's change. The
// loss ends the game there, in order; the others are taken as the start is done.
struct SettingsAtEveryStepDeathTest : testing::TestWithParam<int> {};

TEST_P(SettingsAtEveryStepDeathTest, KeepWhatThePlayerHad) {
  const auto at = StartStep(GetParam());
  const std::string dir = marrow_test::SaveScratchDir("start");
  std::filesystem::create_directories(dir + "assets");
  const std::string assets = marrow_test::WriteFixtureAssets(dir + "assets/");
  // The home must stand before HOME names it: a missing one is passed over for the account's.
  std::filesystem::create_directories(dir + "home/Library/Preferences");
  marrow_test::ScopedEnv home("HOME", dir + "home");
  const std::string file = dir + "home/Library/Preferences/Marrowfest.ini";
  ASSERT_EQ(mojo::DataDir() + "Marrowfest.ini", file);
  const std::string after = PlayersFile(at >= StartStep::SETTINGS_APPLIED ? CHANGED_UP : PLAYERS_UP);

  ASSERT_TRUE(mojo::SaveString(PlayersFile(PLAYERS_UP), file));
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        dup2(2, 1);  // what it prints, where the death test reads
        StartAndAt(at, assets, [] { mojo::AppInstance::EndForLostDisplay(":lost"); });
        std::_Exit(7);  // the step was never reached
      },
      testing::ExitedWithCode(mojo::AppInstance::DISPLAY_LOST_STATUS),
      "the display :lost was lost, ending\n$");
  EXPECT_EQ(mojo::LoadString(file), after);

  const std::function<void()> others[] = {[] { std::raise(SIGTERM); },
                                          [] { mojo::AppInstance::EndForDisplayError("X error 1"); }};
  for (const auto& end : others) {
    ASSERT_TRUE(mojo::SaveString(PlayersFile(PLAYERS_UP), file));
    std::string wrong;
    marrow_test::Printed([&] { wrong = StartAndAt(at, assets, end); });
    EXPECT_EQ(wrong, "");
    EXPECT_EQ(mojo::LoadString(file), after);
  }
}

INSTANTIATE_TEST_SUITE_P(Start, SettingsAtEveryStepDeathTest, testing::Range(0, int(StartStep::END)));
