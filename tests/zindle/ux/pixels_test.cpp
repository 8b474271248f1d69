// Real pixels under the offscreen driver: a page with a focused text field after typing
// "abc" in the shipped face, a text block with "/n" breaks and a scroller of 30 rows. The
// frame is saved as text_widgets.png in the scratch folder.
#include <gtest/gtest.h>

#include <string>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "support/pixels.h"
#include "support/scratch.h"
#include "support/ui_stage.h"
#include "zindle/ux/colorbox.h"
#include "zindle/ux/list.h"
#include "zindle/ux/scrolllist.h"
#include "zindle/ux/text.h"
#include "zindle/ux/textfield.h"

namespace {

using marrow_test::Near;
using marrow_test::RGBA;
using mojo::Color;

TEST(TextWidgetPixels, FieldBlockAndScroller) {
  ASSERT_TRUE(marrow_test::HasGL());
  mojo::ScopedManualClock clock;  // at 0 the caret is in its bright half
  marrow_test::UiStage s(480, 300);
  s.page->PageColor(Color::DarkGrey);
  auto field = std::make_shared<zindle::UXTextField>();
  auto block = std::make_shared<zindle::UXText>(
      "Rooms of the world:/n/nThe altar waits for five runes, and the fiesta for the brave. Bones and "
      "time lie about./nMind the pits!");
  block->Title("Legend");
  auto list = std::make_shared<zindle::UXList>();
  list->Count(29);
  list->HeaderText("Rows");
  list->ItemSelected(3);
  auto scroller = std::make_shared<zindle::UXVerticalScroller>();
  scroller->List(list);
  s.Put(field, 20, 20, 300, 40);
  s.Put(block, 20, 80, 300, 200);
  s.Put(scroller, 340, 20, 120, 260);
  ASSERT_NE(field->FieldFont, mojo::Font::Default());

  s.ui.Click(60, 40);  // takes the focus
  s.ui.Type("abc");
  ASSERT_EQ(field->FieldText, "abc");
  ASSERT_EQ(field->Cursor, 3);
  s.ui.Move(470, 290);  // off every control

  auto pm = marrow_test::RenderOffscreen(480, 300, [&](mojo::Canvas& canvas) { s.view.OnRender(canvas); });
  ASSERT_TRUE(pm);
  pm->Save(marrow_test::ScratchDir("zindle_ux") + "/text_widgets.png");

  // The caret block right after "c": 5 wide, from 4 below the text box's top.
  const int caretX = 20 + 2 + 10 + int(field->FieldFont->TextWidth("abc"));
  const int caretY = 20 + 2 - 5 + 4;
  const uint32_t blue = 0x0066E5FF;
  EXPECT_TRUE(Near(RGBA(*pm, caretX + 2, caretY + 10), blue))
      << std::hex << RGBA(*pm, caretX + 2, caretY + 10);
  EXPECT_FALSE(Near(RGBA(*pm, caretX - 6, caretY + 10), blue));  // "c" itself is not covered
  // The block's fill, and the thumb at the top of the scroll bar.
  EXPECT_TRUE(Near(RGBA(*pm, 310, 270), 0xFCF0E8FF)) << std::hex << RGBA(*pm, 310, 270);
  ASSERT_GT(scroller->ScrollRange, 0);
  EXPECT_TRUE(Near(RGBA(*pm, 340 + 111, 20 + scroller->ThumbTop + 5), 0x535353FF));
  EXPECT_TRUE(Near(RGBA(*pm, 340 + 111, 20 + scroller->ThumbBottom + 5), 0x262626FF));
}

// Large content draws only what meets the window: a 200,000-character field and an
// 8000 x 8000 colour box give the pixels, and the batch, of a field and a box that just
// run past it.
TEST(LargeContentPixels, DrawsOnlyWhatShows) {
  ASSERT_TRUE(marrow_test::HasGL());
  mojo::ScopedManualClock clock;
  struct Frame {
    std::shared_ptr<mojo::Pixmap> pixels;
    size_t vertices = 0;
  };
  const auto frame = [](size_t characters, int box, bool focused) {
    marrow_test::UiStage s(400, 300);
    auto field = std::make_shared<zindle::UXTextField>();
    auto colours = std::make_shared<zindle::UXColorBox>();
    colours->BoxColor(Color(0.5f, 0, 0, 1));
    colours->BoxAlpha(0.5f);
    s.Put(field, 20, 20, 300, 40);
    s.Put(colours, 10, 80, box, box);
    field->FieldText = std::string(characters, 'm');
    field->Cursor = 2;
    if (focused) {
      s.page->MakeKeyView();
      field->ForceFocus();
    }
    Frame f;
    mojo::Canvas recorded(std::make_shared<mojo::Image>(400, 300, mojo::TextureFlags::Dynamic));
    s.view.OnRender(recorded);
    f.vertices = recorded.Vertices().size();
    recorded.DiscardBatch();
    f.pixels = marrow_test::RenderOffscreen(400, 300, [&](mojo::Canvas& canvas) { s.view.OnRender(canvas); });
    return f;
  };
  for (bool focused : {false, true}) {
    SCOPED_TRACE(focused ? "focused" : "unfocused");
    const Frame small = frame(100, 420, focused), large = frame(200000, 8000, focused);
    ASSERT_TRUE(small.pixels && large.pixels);
    EXPECT_EQ(large.vertices, small.vertices);
    EXPECT_LT(large.vertices, 20000u);
    int differing = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) differing += RGBA(*small.pixels, x, y) != RGBA(*large.pixels, x, y);
    EXPECT_EQ(differing, 0);
    if (focused) large.pixels->Save(marrow_test::ScratchDir("zindle_ux") + "/large_content.png");
  }
}

}  // namespace
