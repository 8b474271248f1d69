// The text field: key scripts through the application's dispatch (with the real SDL
// clipboard, which the offscreen driver keeps in the process), mouse placement with the
// fixed-width test font, the face chosen per height, and its drawing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "platform/app.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "support/batch.h"
#include "support/fonts.h"
#include "support/sdl_queue.h"
#include "support/ui_stage.h"
#include "zindle/helpers.h"
#include "zindle/ux/textfield.h"

namespace {

using marrow_test::UiDriver;
using zindle::UXTextField;
namespace Key = mojo::Key;
using mojo::Modifier;

struct Field {
  marrow_test::UiStage s;
  std::shared_ptr<UXTextField> f = std::make_shared<UXTextField>();
  int clicks = 0, enters = 0;
  Field() {
    s.Put(f, 20, 30, 200, 40);
    f->FieldFont = marrow_test::FixedFont(16);  // round metrics for the mouse
    f->Clicked = [this] { ++clicks; };
    f->EnterPressed = [this] { ++enters; };
    s.page->MakeKeyView();
    f->ForceFocus();
  }
};

// The run loop renders a focused field every half blink period, and not once it has lost
// the focus: the loop then has nothing to wait for.
TEST(TextField, CaretBlinksOnlyWhileFocused) {
  mojo::ScopedManualClock clock(1'000'000);
  Field t;
  t.s.app.Step(0);  // the focused frame; it starts the blink
  const int frames = t.s.app.RenderCount();
  const int start = mojo::Millisecs();
  for (int i = 1; i <= 4; ++i) t.s.app.Step(-1);
  EXPECT_EQ(t.s.app.RenderCount() - frames, 4);
  EXPECT_EQ(mojo::Millisecs() - start, 4 * zindle::CARET_BLINK_MS / 2);

  t.s.page->FocusOff();
  t.s.app.Step(-1);  // the tick that finds the focus gone asks for nothing
  const int after = t.s.app.RenderCount();
  for (int i = 0; i < 3; ++i) t.s.app.Step(-1);
  EXPECT_EQ(t.s.app.RenderCount(), after);
  EXPECT_EQ(mojo::TimerQueue::Get().NextDeadline(), -1);

  t.f->ForceFocus();  // the page asks for a frame; that frame starts the blink again
  t.s.app.Step(0);
  const int again = t.s.app.RenderCount();
  t.s.app.Step(-1);
  EXPECT_EQ(t.s.app.RenderCount(), again + 1);
}

// A focused field nobody sees stops blinking at its next tick: its page hidden or taken off
// the app view, the field hidden or taken off its page, or its window gone. Shown again, its
// next frame starts the blink again.
TEST(TextField, CaretStopsBlinkingWhenNotShown) {
  const struct Case {
    const char* name;
    std::function<void(Field&)> hide, show;
  } cases[] = {
      {"page hidden", [](Field& t) { t.s.page->Visible(false); }, [](Field& t) { t.s.page->Visible(true); }},
      {"page removed", [](Field& t) { t.s.view.RemovePage(t.s.page); },
       [](Field& t) { t.s.view.AddUIPage(t.s.page); }},
      {"field hidden", [](Field& t) { t.f->Visible(false); }, [](Field& t) { t.f->Visible(true); }},
      {"field removed", [](Field& t) { t.s.page->RemoveControl(t.f); },
       [](Field& t) { t.s.page->AddControl(t.f); }},
      {"app view hidden", [](Field& t) { t.s.view.Visible(false); },
       [](Field& t) { t.s.view.Visible(true); }},
      {"window closed",
       [](Field& t) {
         auto other = std::make_unique<mojo::Window>("other", 100, 100, mojo::WindowFlags::Hidden);
         other->AddChildView(&t.s.view);
       },  // the window goes with the app view still in it
       [](Field& t) { t.s.window.AddChildView(&t.s.view); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mojo::ScopedManualClock clock(1'000'000);
    Field t;
    t.s.app.Step(0);
    ASSERT_NE(mojo::TimerQueue::Get().NextDeadline(), -1);
    c.hide(t);
    EXPECT_TRUE(t.f->focus);
    t.s.app.Step(0);   // window events, if any
    t.s.app.Step(-1);  // the tick that finds the field unseen asks for nothing
    const int after = t.s.app.RenderCount();
    EXPECT_EQ(mojo::TimerQueue::Get().NextDeadline(), -1);
    for (int i = 0; i < 3; ++i) t.s.app.Step(-1);
    EXPECT_EQ(t.s.app.RenderCount(), after);

    c.show(t);
    t.f->RequestRender();
    t.s.app.Step(0);
    EXPECT_TRUE(t.f->Shown());
    EXPECT_NE(mojo::TimerQueue::Get().NextDeadline(), -1);
  }
}

TEST(TextField, Defaults) {
  UXTextField f;
  EXPECT_EQ(f.text, "Label");
  EXPECT_EQ(f.FieldText, "");
  EXPECT_EQ(f.TextColor(), mojo::Color::LightGrey);
  EXPECT_TRUE(f.TextControl());
  EXPECT_EQ(UXTextField("Name").text, "Name");
}

TEST(TextField, KeyScripts) {
  const auto tap = [](int key, int mods = 0) { return [=](UiDriver& u) { u.Tap(key, mods); }; };
  const auto type = [](std::string t) { return [=](UiDriver& u) { u.Type(t); }; };
  const auto times = [](int n, std::function<void(UiDriver&)> step) {
    return [=](UiDriver& u) {
      for (int i = 0; i < n; ++i) step(u);
    };
  };
  const auto then = [](std::function<void(UiDriver&)> a, std::function<void(UiDriver&)> b) {
    return [=](UiDriver& u) { a(u), b(u); };
  };
  // Cmd+A, then V pressed while Cmd is still down.
  const auto allThenPaste = [](UiDriver& u) {
    u.KeyDown(Key::LeftGui, Modifier::LeftGui);
    u.KeyDown('a', Modifier::LeftGui);
    u.KeyUp('a', Modifier::LeftGui);
    u.KeyDown('v', Modifier::LeftGui);
    u.KeyUp('v', Modifier::LeftGui);
    u.KeyUp(Key::LeftGui);
  };
  const std::string long300(300, 'a');
  struct Row {
    const char* name;
    std::string text;
    int cursor, anchor;
    std::string clipboard;  // before
    std::function<void(UiDriver&)> keys;
    std::string wantText;
    int wantCursor, wantAnchor;
    std::string wantClipboard;
    int clicks, enters;
  } rows[] = {
      {"type into empty", "", 0, -1, "", type("ab"), "ab", 2, -1, "", 2, 0},
      {"left left type", "ab", 2, -1, "", then(times(2, tap(Key::Left)), type("x")), "xab", 1, -1, "", 1, 0},
      {"backspace at 0", "abc", 0, -1, "", tap(Key::Backspace), "abc", 0, -1, "", 1, 0},
      {"backspace", "abc", 2, -1, "", tap(Key::Backspace), "ac", 1, -1, "", 1, 0},
      {"shift select", "abcdef", 2, -1, "", times(3, tap(Key::Right, Modifier::LeftShift)), "abcdef", 5, 3,
       "", 0, 0},
      {"type over selection", "abcdef", 2, -1, "",
       then(times(3, tap(Key::Right, Modifier::LeftShift)), type("x")), "abcx", 4, -1, "", 1, 0},
      {"type a word over a selection", "abcdef", 3, 1, "", type("xy"), "axyef", 3, -1, "", 2, 0},
      {"cut all", "abc", 0, -1, "", then(tap('a', Modifier::LeftGui), tap('x', Modifier::LeftGui)), "", 0, -1,
       "abc", 1, 0},
      {"copy", "abcdef", 1, 3, "", tap('c', Modifier::LeftGui), "abcdef", 1, 3, "bcd", 0, 0},
      {"control is command", "abc", 1, -1, "",
       then(tap('a', Modifier::LeftControl), tap('x', Modifier::RightControl)), "", 0, -1, "abc", 1, 0},
      {"paste at the caret", "ac", 1, -1, "b", tap('v', Modifier::LeftGui), "abc", 2, -1, "b", 1, 0},
      {"enter", "abc", 1, -1, "", tap(Key::Enter), "abc", 1, -1, "", 0, 1},
      {"home end", "abc", 1, -1, "", then(tap(Key::End), type("d")), "abcd", 4, -1, "", 1, 0},
      {"alt right, control left", "abc", 1, -1, "",
       then(tap(Key::Right, Modifier::LeftAlt), tap(Key::Left, Modifier::LeftControl)), "abc", 3, -1, "", 0,
       0},
      {"delete selection", "abcdef", 4, 1, "", tap(Key::Delete), "af", 1, -1, "", 1, 0},
      // Each of these lost or mangled text when edits used a selection nobody could see.
      {"right then delete", "abc", 0, 0, "", then(tap(Key::Right), tap(Key::Delete)), "ac", 1, -1, "", 1, 0},
      {"shift select then backspace", "abcdef", 2, -1, "",
       then(times(2, tap(Key::Right, Modifier::LeftShift)), tap(Key::Backspace)), "abcf", 3, -1, "", 1, 0},
      {"select all then backspace", "abc", 2, -1, "", then(tap('a', Modifier::LeftGui), tap(Key::Backspace)),
       "", 0, -1, "", 1, 0},
      {"select all then paste, cmd held", "abc", 2, -1, "XY", allThenPaste, "XY", 2, -1, "XY", 1, 0},
      {"copy without selection", "abc", 1, -1, "keep", tap('c', Modifier::LeftGui), "abc", 1, -1, "keep", 0,
       0},
      {"cut without selection", "abc", 1, -1, "keep", tap('x', Modifier::LeftGui), "abc", 1, -1, "keep", 0,
       0},
      {"end of a long text", long300, 0, -1, "", then(tap(Key::End), type("z")), long300 + "z", 301, -1, "",
       1, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Field t;
    t.s.app.ClipboardText(r.clipboard);
    t.f->FieldText = r.text;
    t.f->Cursor = r.cursor;
    t.f->SelectionAnchor = r.anchor;
    r.keys(t.s.ui);
    EXPECT_EQ(t.f->FieldText, r.wantText);
    EXPECT_EQ(t.f->Cursor, r.wantCursor);
    EXPECT_EQ(t.f->SelectionAnchor, r.wantAnchor);
    EXPECT_EQ(t.s.app.ClipboardText(), r.wantClipboard);
    EXPECT_EQ(t.clicks, r.clicks);
    EXPECT_EQ(t.enters, r.enters);
  }
}

TEST(TextField, WhatIsEaten) {
  Field t;
  t.f->FieldText = "abc";
  const auto send = [&](int type, int key, int mods, const std::string& text = {}) {
    mojo::KeyEvent e(type, t.f.get(), key, mods, text);
    t.f->OnKeyEvent(e);
    return e.Eaten();
  };
  EXPECT_FALSE(send(mojo::EventType::KeyDown, 'c', Modifier::LeftGui));  // shortcuts are left to others
  EXPECT_TRUE(send(mojo::EventType::KeyDown, Key::Left, 0));
  EXPECT_TRUE(send(mojo::EventType::KeyUp, Key::Left, 0));
  EXPECT_TRUE(send(mojo::EventType::KeyChar, 'q', 0, "q"));
  t.f->FocusOff();
  EXPECT_FALSE(send(mojo::EventType::KeyChar, 'q', 0, "q"));
  EXPECT_EQ(t.f->FieldText, "qabc");
}

TEST(TextField, PressPlacesTheCaretAndTakesTheFocus) {
  Field t;
  t.f->FocusOff();
  t.s.page->FocusedControl = nullptr;
  t.f->FieldText = "abcdef";
  const int x0 = 20 + 2 + 10;  // control x, border, text inset
  t.s.ui.Move(x0 + 20, 50);
  t.s.ui.Press(x0 + 20, 50);  // on "c"
  EXPECT_TRUE(t.f->focus);
  EXPECT_EQ(t.s.page->FocusedControl, t.f.get());
  EXPECT_EQ(t.f->Cursor, 2);
  EXPECT_EQ(t.f->SelectionAnchor, 2);
  t.s.ui.Move(x0 + 36, 50);  // dragged onto "e"
  EXPECT_EQ(t.f->Cursor, 4);
  EXPECT_EQ(t.f->SelectionAnchor, 2);
  t.s.ui.Release(x0 + 36, 50);
  EXPECT_EQ(t.clicks, 1);
  t.s.ui.Type("X");  // the press's selection is what typing replaces
  EXPECT_EQ(t.f->FieldText, "abXf");
  t.s.ui.Click(x0 + 28, 50);  // on the caret's own cell (3): everything
  EXPECT_EQ(t.f->Cursor, 0);
  EXPECT_EQ(t.f->SelectionAnchor, 4);
  t.s.ui.Move(20 + 197, 50);  // past the inner width, short of the inner right edge
  EXPECT_TRUE(t.f->Hover);
  t.s.ui.Move(20 + 199, 50);
  EXPECT_FALSE(t.f->Hover);
}

// Held, the selection follows the pointer past either edge of the field, toward the text's
// start or on through the characters beyond the right edge; a release anywhere ends it.
TEST(TextField, SelectionDragFollowsPastTheEdges) {
  Field t;
  t.f->FieldText = "abcdefghijklmnopqrstuvwxyz0123456789";  // 36 cells of 8, past the right edge
  const int x0 = 20 + 2 + 10;
  t.s.ui.Move(x0 + 20, 50);
  t.s.ui.Press(x0 + 20, 50);  // on "c"
  ASSERT_EQ(t.f->SelectionAnchor, 2);
  const struct {
    int x, y, cursor;
  } steps[] = {
      {250, 50, 27},   // 218 px into the text: cell 27, beyond the field's right edge (218)
      {280, 120, 30},  // below and to the right
      {400, 50, 36},   // past the text's end: the position after it
      {5, 50, 0},      // past the left edge: the start
      {100, 5, 8},     // above the field, back over it
  };
  for (const auto& st : steps) {
    t.s.ui.Move(st.x, st.y);
    EXPECT_EQ(t.f->Cursor, st.cursor) << st.x << ", " << st.y;
    EXPECT_EQ(t.f->SelectionAnchor, 2);
  }
  t.s.ui.Move(400, 150);
  t.s.ui.Release(400, 150);
  EXPECT_FALSE(t.f->MouseHeld);
  EXPECT_EQ(t.clicks, 1);
  t.s.ui.Move(x0 + 20, 50);  // not held: the caret stays
  EXPECT_EQ(t.f->Cursor, 36);
  EXPECT_EQ(t.s.page->PressHolder(), nullptr);
}

TEST(TextField, TextFieldClampsTheCaret) {
  UXTextField f;
  f.FieldText = "abcdef";
  f.Cursor = 6;
  f.SelectionAnchor = 2;
  f.TextField("ab");
  EXPECT_EQ(f.Cursor, 2);
  EXPECT_EQ(f.SelectionAnchor, -1);
}

TEST(TextField, FacePerHeight) {
  marrow_test::UiStage s;
  auto f = std::make_shared<UXTextField>();
  s.Put(f, 0, 0, 200, 40);
  ASSERT_TRUE(f->FieldFont);
  EXPECT_EQ(f->FontHeight, 40);
  EXPECT_NE(f->FieldFont, mojo::Font::Default());
  auto at28 = mojo::Font::Load(UXTextField::FONT_PATH, 28);
  ASSERT_TRUE(at28);
  EXPECT_EQ(f->FieldFont->Height(), at28->Height());
  EXPECT_EQ(f->FieldFont->TextWidth("m"), at28->TextWidth("m"));
  const auto first = f->FieldFont;
  s.Layout();  // the same height: the same face
  EXPECT_EQ(f->FieldFont, first);
  f->SetPixelLayout(0, 0, 200, 60);
  s.Layout();
  EXPECT_NE(f->FieldFont, first);
  f->SetPixelLayout(0, 0, 200, 40);
  s.Layout();  // back again: kept, not read and rasterised anew
  EXPECT_EQ(f->FieldFont, first);
  f->SetPixelLayout(0, 0, 200, 10);  // no room for a face: the default one
  s.Layout();
  EXPECT_EQ(f->FieldFont, mojo::Font::Default());
}

TEST(TextField, Drawing) {
  Field t;
  t.f->FieldText = "ab";
  t.f->Cursor = 2;
  auto target = std::make_shared<mojo::Image>(256, 64, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas{target};
  canvas.Viewport(mojo::Recti(0, 0, 256, 64));
  t.f->OnRender(canvas);
  const auto fills = marrow_test::Fills(canvas);
  ASSERT_FALSE(fills.empty());
  // The inner rectangle in the default dark fill, then (focused) the caret after "ab".
  EXPECT_EQ(fills[0].x, 2);
  EXPECT_EQ(fills[0].w, 196);
  EXPECT_EQ(fills[0].color, marrow_test::PackedColor(mojo::Color(0.05f, 0.05f, 0.05f, 1)));
  EXPECT_EQ(fills.back().x, 2 + 10 + 16);
  EXPECT_EQ(fills.back().w, 5);
  EXPECT_EQ(fills.back().y, 2 - 5 + 4);
  EXPECT_EQ(marrow_test::Fills(canvas, true).size(), 2u);
  canvas.DiscardBatch();
  t.f->Enabled(false);
  t.f->OnRender(canvas);
  EXPECT_EQ(marrow_test::Fills(canvas)[0].color,
            marrow_test::PackedColor(mojo::Color(0.05f, 0.05f, 0.05f, 1), 0.3f));
}

// A long text costs a render what it shows: the characters measured stay a few dozen for
// four million, fewer again while nothing changes, and as many again after an edit or a
// new face.
TEST(TextField, ALongTextCostsARenderWhatItShows) {
  Field t;
  t.f->FieldText.assign(4'000'000, 'x');
  const auto measured = [&t] {
    const uint64_t before = mojo::Font::MeasuredChars();
    t.s.view.OnRender(t.s.canvas);
    t.s.canvas.DiscardBatch();
    return mojo::Font::MeasuredChars() - before;
  };
  const uint64_t first = measured();
  EXPECT_LT(first, 200u);
  const uint64_t again = measured();
  EXPECT_LT(again, first) << "the shown part is kept";
  t.s.ui.Type("y");  // at the caret, cell 0
  ASSERT_EQ(t.f->FieldText.size(), 4'000'001u);
  EXPECT_EQ(measured(), first);
  EXPECT_EQ(measured(), again);
  t.f->FieldText.back() = 'z';  // past what shows: nothing to measure again
  EXPECT_EQ(measured(), again);
  t.f->FieldFont = marrow_test::FixedFont(12);
  const uint64_t refaced = measured();
  const uint64_t kept = measured();
  EXPECT_LT(kept, refaced) << "measured again for the new face, then kept";
  t.f->FieldText.resize(1000);
  measured();
  EXPECT_EQ(measured(), kept) << "a thousand characters cost what four million do";
}

// Typing over a selection replaces it with whatever key brings the character: a letter, a
// keypad digit or a letter of another layout (both numbered 128 + scancode). Keys that bring
// no character drop the selection at once. Through the run loop: key-down, text, key-up.
TEST(TextField, AnyKeyWhoseTextComesReplacesTheSelection) {
  const struct {
    const char* name;
    int key;
    std::string text;
    std::string want;
    int wantAnchor;
  } rows[] = {
      {"a letter", 'x', "x", "x", -1},
      {"keypad 1", 128 + 89, "1", "1", -1},                    // SDL_SCANCODE_KP_1
      {"e acute on the 2 key", 128 + 31, "\xe9", "\xe9", -1},  // an AZERTY layout
      {"u umlaut", 128 + 47, "\xfc", "\xfc", -1},              // a QWERTZ layout
      {"up, no text", Key::Up, "", "hello", -1},
      {"F1, no text", Key::F1, "", "hello", -1},
      {"shift alone", Key::LeftShift, "", "hello", 5},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    Field t;
    marrow_test::SdlQueue in(t.s.window);
    t.f->FieldText = "hello";
    t.f->SelectAll();
    in.KeyDown(r.key);
    if (!r.text.empty()) in.Type(r.text);
    in.KeyUp(r.key);
    in.Turn();
    EXPECT_EQ(t.f->FieldText, r.want);
    EXPECT_EQ(t.f->SelectionAnchor, r.wantAnchor);
  }
}

// A text the face gives no width (control bytes) costs a render no more than a visible one.
TEST(TextField, CharactersWithoutWidthAreNotAllMeasured) {
  Field t;
  t.f->FontHeight = 0;  // the shipped face, which has no glyph for control bytes
  t.s.Layout();
  ASSERT_TRUE(t.f->FieldFont);
  ASSERT_EQ(t.f->FieldFont->TextWidth("\x01"), 0.0f);
  for (const char c : {'\x01', '\x1f', '\x7f', '\x9f'}) {
    t.f->FieldText.assign(1'000'000, c);
    const uint64_t before = mojo::Font::MeasuredChars();
    t.s.view.OnRender(t.s.canvas);
    t.s.canvas.DiscardBatch();
    EXPECT_LT(mojo::Font::MeasuredChars() - before, 2000u) << int(uint8_t(c));
  }
}

// A press and a drag walk what shows (or what the pointer reaches past the edge), not the
// whole text: characters without width cost no more than visible ones; a plain text's
// cells under the pointer are the same.
TEST(TextField, APressOrADragWalksWhatShows) {
  Field t;
  t.f->FontHeight = 0;  // the shipped face: no width for control bytes
  t.s.Layout();
  const auto walked = [](const std::function<void()>& hand) {
    const uint64_t before = mojo::Font::MeasuredChars();
    hand();
    return mojo::Font::MeasuredChars() - before;
  };
  for (const char c : {'\x01', 'x'}) {
    SCOPED_TRACE(int(c));
    t.f->FieldText.assign(2'000'000, c);
    EXPECT_LT(walked([&] {
                t.s.ui.Move(120, 50);
                t.s.ui.Press(120, 50);
                t.s.ui.Move(900, 50);  // dragged far past the field's right edge
                t.s.ui.Release(900, 50);
              }),
              10'000u);
  }
  t.f->FieldFont = marrow_test::FixedFont(16);
  t.f->FieldText = "hello world";
  const int x = 20 + 2 + 10 + 35;  // the field at 20, its border 2, the text 10 in
  t.s.ui.Press(x, 50);
  EXPECT_EQ(t.f->Cursor, zindle::GetTextPosFromX(x - 20, 12, t.f->FieldText, t.f->FieldFont));
  EXPECT_GT(t.f->Cursor, 0);
  t.s.ui.Move(900, 50);
  EXPECT_EQ(t.f->Cursor, 11);
  t.s.ui.Release(900, 50);
}

// What the field draws of a long text is what the drawing makes of the whole text, with the
// caret, a selection and the empty end cell wherever they fall about the clip's edge.
TEST(TextField, ALongTextDrawsAsTheWholeTextWould) {
  mojo::ScopedManualClock clock(1'000'000);  // one caret colour for both
  Field t;
  std::string text;
  for (int i = 0; i < 3000; ++i) text += char('a' + i % 26);
  const struct {
    int cursor, anchor;
    bool focused;
  } cases[] = {{0, -1, true},   {3000, -1, true}, {5, 3000, false},   {20, 40, true},
               {24, 26, false}, {26, 27, true},   {2999, 3000, true}, {27, -1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cursor) + " to " + std::to_string(c.anchor));
    t.f->FieldText = text;
    t.f->Cursor = c.cursor;
    t.f->SelectionAnchor = c.anchor;
    if (c.focused) t.f->ForceFocus();
    else t.s.page->FocusOff();
    auto canvasFor = [] {
      auto c =
          std::make_unique<mojo::Canvas>(std::make_shared<mojo::Image>(256, 64, mojo::TextureFlags::Dynamic));
      c->Viewport(mojo::Recti(0, 0, 200, 40));
      return c;
    };
    auto field = canvasFor(), whole = canvasFor();
    t.f->OnRender(*field);
    const auto draw = c.focused ? zindle::DrawEditTextOn : zindle::DrawEditTextOff;
    draw(*whole, t.f->bx + 10, t.f->by - 5, t.f->InnerWidth, t.f->InnerHeight + 10, text, t.f->Cursor,
         t.f->SelectionAnchor, t.f->textColor, t.f->FieldFont);
    const auto& fv = field->Vertices();
    const auto& wv = whole->Vertices();
    ASSERT_GE(fv.size(), wv.size());
    ASSERT_GT(wv.size(), 100u);
    for (size_t i = 0; i < wv.size(); ++i) {
      const mojo::Vertex2f& a = fv[fv.size() - wv.size() + i];
      ASSERT_EQ(std::tie(a.x, a.y, a.s, a.t, a.color),
                std::tie(wv[i].x, wv[i].y, wv[i].s, wv[i].t, wv[i].color))
          << "vertex " << i;
    }
  }
}

}  // namespace
