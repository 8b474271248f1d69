// The sound-bank page: drawn for real (grid cells, icons, piano, the slot's displays), and a
// key on the piano playing the selected slot, read back from the voice's channel over a
// scripted clock.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "gallery.h"
#include "gallery_bank.h"
#include "platform/clock.h"
#include "platform/timer.h"
#include "support/pixels.h"

namespace {

using marrow_test::Near;
using marrow_test::RGBA;
using mojo::Color;

uint32_t Opaque(const Color& c) { return c.ToARGB() << 8 | 255; }

std::string Hex(uint32_t v) {
  std::ostringstream s;
  s << std::hex << v;
  return s.str();
}

struct BankPage : testing::Test {
  mojo::ScopedManualClock clock;  // before the page, whose timer runs on it
  marrow_test::GalleryStage s{GalleryBankPage(), 800, 430};
  GalleryBank& bank = static_cast<GalleryBank&>(*s.gallery);
  Tonequirk::UXSoundGrid& grid = *bank.grid;

  // The window position of a point of cell n.
  std::pair<int, int> Cell(int n, double fx, double fy) const {
    return {grid.ControlX() + grid.bx + int((n % 10 + fx) * grid.CellWidth),
            grid.ControlY() + grid.by + int((n / 10 + fy) * grid.CellHeight)};
  }
  // Moves the clock on by ms, a millisecond at a time, firing the timers that fall due
  // (the page's 60 Hz update among them).
  void Run(int ms) {
    for (int t = 0; t < ms; ++t) {
      clock->AdvanceMillis(1);
      mojo::TimerQueue::Get().FireDue();
    }
  }
};

TEST_F(BankPage, DrawsTheBankThePianoAndTheSlot) {
  ASSERT_TRUE(marrow_test::HasGL());
  auto pm = s.Shot("bank_page");
  ASSERT_TRUE(pm);
  // Bottom-left corner of a cell: the icon starts 3 px in, the number 0.4 of a cell in.
  auto corner = [&](int n) {
    auto [x, y] = Cell(n, 0, 1);
    return RGBA(*pm, x + 1, y - 2);
  };
  EXPECT_TRUE(Near(corner(0), Opaque(Color::PicoBlue), 3)) << Hex(corner(0));
  EXPECT_TRUE(Near(corner(6), Opaque(Color::PicoMaroon), 3)) << Hex(corner(6));
  EXPECT_TRUE(Near(corner(7), Opaque(grid.EmptyColor), 3)) << Hex(corner(7));
  // The portamento marker in the top-right corner of slot 10, and the sine icon's crest.
  auto [mx, my] = Cell(10, 1, 0);
  EXPECT_TRUE(Near(RGBA(*pm, mx - 3, my + 15), Opaque(Color::ExOrange), 3))
      << Hex(RGBA(*pm, mx - 3, my + 15));
  const double iw = grid.CellWidth - 6, ih = grid.CellHeight - 6;  // icon size
  auto [cx, cy] = Cell(1, 0, 0);                                   // slot 1, the triangle: its peak column
  bool lit = false;
  for (int row = 0; row < 16 && !lit; ++row)
    lit = Near(RGBA(*pm, cx + 3 + int((4.5 / 16) * iw), cy - 3 + int((row + 0.5) / 16 * ih)),
               Opaque(Color::LightGrey), 3);
  EXPECT_TRUE(lit) << "the icon shows in LightGrey";
  // The piano's white keys, and the selected slot's wave box.
  EXPECT_TRUE(Near(RGBA(*pm, bank.piano->ControlX() + 12, bank.piano->ControlY1() - 8),
                   Opaque(bank.piano->WhiteKeyColor), 3));
  EXPECT_TRUE(Near(RGBA(*pm, 532, 8 + 16 + 70), Opaque(Color(0, 0.1f, 0)), 3)) << Hex(RGBA(*pm, 532, 94));
}

TEST_F(BankPage, APianoKeyPlaysTheSelectedSlot) {
  if (!mojo::AudioAvailable()) GTEST_SKIP() << "no audio device";
  // Slot 0: a sine with a 10 ms attack, 300 ms decay to 0.4, a 600 ms release, and a pan
  // graph swinging over 600 ms at full scale.
  auto [gx, gy] = Cell(0, 0.5, 0.5);
  s.ui.Click(gx, gy);
  ASSERT_EQ(bank.slot, 0);
  ASSERT_TRUE(bank.oscillator->Sound);

  // A press 150 px into the keyboard: block 2, D below the black keys, note 26 + 24 = 50.
  auto& piano = *bank.piano;
  const int px = piano.ControlX() + piano.bx + 150 * piano.InnerWidth / 280;
  const int py = piano.ControlY1() - 10;
  s.ui.Press(px, py);
  const int note = piano.Note() + GalleryBank::FIRST_NOTE;
  ASSERT_TRUE(bank.voice.Playing);
  auto& channel = *bank.voice.Channel;
  const float rate = Tonequirk::_notes[note / 12][note % 12];
  EXPECT_GT(rate, 0.0f);
  EXPECT_FLOAT_EQ(channel.Volume(), 0.0f) << "silent until the first update";

  struct Step {
    int ms;
    float volumeMin, volumeMax;
  } steps[] = {{20, 0.99f, 1.0f}, {160, 0.41f, 0.95f}, {330, 0.39f, 0.41f}};
  int at = 0;
  float lastPan = channel.Pan();
  bool panMoved = false;
  for (const Step& st : steps) {
    Run(st.ms - at);
    at = st.ms;
    EXPECT_GE(channel.Volume(), st.volumeMin) << st.ms;
    EXPECT_LE(channel.Volume(), st.volumeMax) << st.ms;
    EXPECT_FLOAT_EQ(channel.Rate(), rate) << "a plain sine keeps its note";
    panMoved |= channel.Pan() != lastPan;
    lastPan = channel.Pan();
    EXPECT_LE(std::abs(channel.Pan()), 1.0f);
  }
  EXPECT_TRUE(panMoved) << "the pan graph moves the note";
  auto held = s.Shot("bank_playing");
  ASSERT_TRUE(held);

  // Letting go releases: the volume falls over 600 ms and the voice ends.
  s.ui.Release(px, py);
  EXPECT_EQ(piano.Note(), -1);
  Run(300);
  EXPECT_NEAR(channel.Volume(), 0.2f, 0.03f);
  Run(320);
  EXPECT_FALSE(bank.voice.Playing);
}

}  // namespace
