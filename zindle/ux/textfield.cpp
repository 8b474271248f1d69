#include "zindle/ux/textfield.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/app.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/maths.h"
#include "platform/timer.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

namespace {

constexpr int kCommand = mojo::Modifier::Gui | mojo::Modifier::Control;  // Control stands in for Cmd

// Loading rasterises the whole glyph page, and a sizer drag changes a field's height on
// every move, so the last few sizes stay loaded. A size below 1 or a face that will not
// load gives the application's default font.
std::shared_ptr<mojo::Font> FieldFontFor(int size) {
  if (size < 1) return mojo::Font::Default();
  static std::vector<std::pair<int, std::shared_ptr<mojo::Font>>> cache;  // most recent first
  for (size_t i = 0; i < cache.size(); ++i) {
    if (cache[i].first != size) continue;
    auto hit = cache[i];
    cache.erase(cache.begin() + long(i));
    cache.insert(cache.begin(), hit);
    return hit.second;
  }
  std::shared_ptr<mojo::Font> font =
      mojo::Font::Load(UXTextField::FONT_PATH, float(size), nullptr, mojo::TextureFlags::FilterMipmap);
  if (!font) font = mojo::Font::Default();
  cache.insert(cache.begin(), {size, font});
  if (cache.size() > 8) cache.pop_back();
  return font;
}

// Keys that never bring a character event: they drop the selection at once. Any other key
// may (the keypad, a letter of another layout, numbered 128 + scancode), so the selection
// stays for the character to replace.
constexpr auto kNoTextKeys = std::to_array<int>({
    mojo::Key::Tab,        mojo::Key::Escape, mojo::Key::CapsLock, mojo::Key::F1,
    mojo::Key::F2,         mojo::Key::F3,     mojo::Key::F4,       mojo::Key::F5,
    mojo::Key::F6,         mojo::Key::F7,     mojo::Key::F8,       mojo::Key::F9,
    mojo::Key::F10,        mojo::Key::F11,    mojo::Key::F12,      mojo::Key::PrintScreen,
    mojo::Key::ScrollLock, mojo::Key::Pause,  mojo::Key::Insert,   mojo::Key::PageUp,
    mojo::Key::PageDown,   mojo::Key::Down,   mojo::Key::Up,       mojo::Key::KeypadEnter,
});
bool BringsNoText(int key) {
  return std::find(kNoTextKeys.begin(), kNoTextKeys.end(), key) != kNoTextKeys.end();
}

}  // namespace

UXTextField::UXTextField() : UXTextField("Label") {}

UXTextField::UXTextField(const std::string& caption) {
  OnInit();
  Text(caption);
}

UXTextField::~UXTextField() = default;

void UXTextField::OnInit() {
  DesignText("TextField");
  TextColor(UXRoles().text);
  TextControl(true);
  FrameInset(10);
}

void UXTextField::TextField(const std::string& t) {
  FieldText = t;
  Cursor = mojo::Clamp(Cursor, 0, int(t.size()));
  SelectionAnchor = -1;
}

void UXTextField::SelectAll() {
  Cursor = 0;
  SelectionAnchor = int(FieldText.size());
  RequestRender();
}

std::string UXTextField::ReplaceText(const std::string& t, const std::string& insert, int a, int b) {
  int start = a, end = a;
  if (b != -1) {
    start = mojo::Min(a, b);
    end = mojo::Max(a, b) + 1;
  }
  const int length = int(t.size());
  if (start < 0 && end < 0) return t;
  if (start == -1 && end >= length) {
    Cursor = 0;
    return insert;
  }
  start = mojo::Clamp(start, 0, length);
  end = mojo::Clamp(end, start, length);
  std::string out = t.substr(0, size_t(start)) + insert + t.substr(size_t(end));
  // After the insertion, wherever the caret was in the replaced range.
  Cursor = mojo::Min(start + int(insert.size()), int(out.size()));
  return out;
}

void UXTextField::Replace(const std::string& insert) {
  FieldText = ReplaceText(FieldText, insert, Cursor, SelectionAnchor);
  SelectionAnchor = -1;
}

std::string UXTextField::Selected() const {
  if (SelectionAnchor == -1) return {};
  const int length = int(FieldText.size());
  const int lo = mojo::Clamp(mojo::Min(Cursor, SelectionAnchor), 0, length);
  const int hi = mojo::Clamp(mojo::Max(Cursor, SelectionAnchor) + 1, lo, length);
  return FieldText.substr(size_t(lo), size_t(hi - lo));
}

// --- layout and drawing ----------------------------------------------------------------

void UXTextField::OnResize() {
  if (PageHeight == FontHeight) return;
  FontHeight = PageHeight;
  FieldFont = FieldFontFor(PageHeight - 12);
}

void UXTextField::OnRender(mojo::Canvas& canvas) {
  float a = ParentAlpha();
  if (!Enabled()) a *= UXRoles().disabledAlpha;
  canvas.Alpha(a);
  const mojo::Color bg = BGColor();
  canvas.Color(bg == mojo::Color::None ? mojo::Color(0.05f, 0.05f, 0.05f, 1) : bg);
  canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight));
  if (Hover || focus) {
    canvas.Color(UXRoles().accent);
    HighlightAlpha(canvas, a, MouseHeld && !KeyPressed);  // a key held does not make it pressed
    DrawFrame2(canvas, bx, by, InnerWidth, InnerHeight);
  }
  canvas.Alpha(0.1f * a);
  canvas.Color(mojo::Color::White);
  DrawFrame(canvas, bx, by, InnerWidth, InnerHeight);
  canvas.Alpha(a);
  const std::shared_ptr<mojo::Font> face = FieldFont ? FieldFont : mojo::Font::Default();
  const int x = bx + 10;
  const std::string& text = ShownPart(face, x, VisibleRect(canvas).maxX);
  if (focus) {
    if (!blink_ || blink_->Cancelled())
      blink_ = std::make_unique<mojo::Timer>(2000.0 / CARET_BLINK_MS, [this] { Blink(); });
    Cursor = mojo::Clamp(Cursor, 0, int(FieldText.size()));
    DrawEditTextOn(canvas, x, by - 5, InnerWidth, InnerHeight + 10, text, Cursor, SelectionAnchor, textColor,
                   face);
  } else {
    DrawEditTextOff(canvas, x, by - 5, InnerWidth, InnerHeight + 10, text, Cursor, SelectionAnchor, textColor,
                    face);
  }
}

const std::string& UXTextField::ShownPart(const std::shared_ptr<mojo::Font>& font, int startX, float right) {
  ShownText& s = shown_;
  const size_t n = s.text.size();
  const bool same = s.font == font && s.startX == startX && s.right == right &&
                    (s.whole ? FieldText.size() == n : FieldText.size() > n) &&
                    FieldText.compare(0, n, s.text) == 0;
  if (!same) {
    s.font = font;
    s.startX = startX;
    s.right = right;
    // A character starting past this edge is never drawn, nor is anything after it: the
    // drawing stops at the first one a line height past the clip, and this is a line further.
    const double edge = double(right) + 2.0 * double(font ? font->Height() : 0);
    double pen = startX;
    size_t i = 0;
    // Each character counts at least a pixel: characters the face gives no width (control
    // bytes) would otherwise have the whole text measured, however long.
    for (; i < FieldText.size() && pen <= edge; ++i)
      pen += mojo::Max(font ? mojo::Trunc(font->TextWidth(FieldText.substr(i, 1))) : 0, 1);
    // One more, so the cell after the last drawn one is a character's and not the end's.
    i = std::min(i + 1, FieldText.size());
    s.text = FieldText.substr(0, i);
    s.whole = i == FieldText.size();
  }
  return s.whole ? FieldText : s.text;
}

int UXTextField::CellAt(int x) {
  const std::shared_ptr<mojo::Font> face = FieldFont ? FieldFont : mojo::Font::Default();
  const int startX = bx + 10;
  // Only what shows, or what the pointer reaches past the field's edge, is walked.
  return GetTextPosFromX(x, startX, ShownPart(face, startX, float(mojo::Max(x, ControlWidth))), face);
}

// A field nobody sees (its page hidden or removed, its window gone) blinks for nobody.
void UXTextField::Blink() {
  if (focus && Shown()) RequestRender();
  else blink_->Cancel();  // replaced by the next focused render, not freed inside its own tick
}

// --- mouse -----------------------------------------------------------------------------

void UXTextField::OnMouseEvent(mojo::MouseEvent& event) {
  MouseScope mouse(*this, event);
  if (!mouse) return;
  const int x = MouseX, y = MouseY;

  switch (event.Type()) {
    case mojo::EventType::MouseDown: {
      const int old = Cursor;
      Cursor = CellAt(x);
      SelectionAnchor = Cursor;
      if (Cursor == old) {  // a press on the caret's own cell takes everything
        Cursor = 0;
        SelectionAnchor = int(FieldText.size());
      }
      MouseHeld = true;
      ForceFocus();  // a click alone makes the field editable
      RequestRender();
      break;
    }
    case mojo::EventType::MouseUp:
      MouseHeld = false;
      if (Clicked) Clicked();
      break;
    case mojo::EventType::MouseMove:
      Hover = bx <= x && x <= InnerRight && by <= y && y <= InnerBottom;
      // The page keeps the press here, so a drag past either edge selects on toward the
      // text's start or end, as far as the pointer's x reaches.
      if (MouseHeld) {
        Cursor = CellAt(x);
        RequestRender();
      }
      break;
    default: break;
  }
}

// --- keys ------------------------------------------------------------------------------

bool UXTextField::Shortcut(int key) {
  mojo::AppInstance* app = mojo::App;
  switch (key) {
    case 'a': SelectAll(); return true;
    case 'c':
      if (SelectionAnchor != -1 && app) app->ClipboardText(Selected());
      return true;
    case 'v':
      Replace(app ? app->ClipboardText() : std::string());
      RequestRender();
      if (Clicked) Clicked();
      return true;
    case 'x': {
      const std::string cut = Selected();
      if (cut.empty()) return true;  // nothing selected, nothing cut
      if (app) app->ClipboardText(cut);
      Replace("");
      RequestRender();
      if (Clicked) Clicked();
      return true;
    }
    default: return false;
  }
}

void UXTextField::OnKeyEvent(mojo::KeyEvent& event) {
  if (!focus) return;
  const int type = event.Type();
  if (type == mojo::EventType::KeyUp) {
    event.Eat();
    return;
  }
  // The text may have been set directly since the last event.
  const int length = int(FieldText.size());
  Cursor = mojo::Clamp(Cursor, 0, length);
  if (SelectionAnchor > length) SelectionAnchor = length;

  if (type == mojo::EventType::KeyChar) {
    Replace(event.Text());
    RequestRender();
    if (Clicked) Clicked();
    event.Eat();
    return;
  }
  if (type != mojo::EventType::KeyDown && type != mojo::EventType::KeyRepeat) return;

  const int key = event.Key(), mods = event.Modifiers();
  // The shortcuts leave the event to others.
  if ((mods & kCommand) && Shortcut(key)) return;

  bool shiftRule = false, keepSelection = false;
  switch (key) {
    case mojo::Key::Backspace:
      if (HasRange()) Replace("");
      else if (Cursor > 0) FieldText = ReplaceText(FieldText, "", Cursor - 1, Cursor - 1);
      RequestRender();
      if (Clicked) Clicked();
      break;
    case mojo::Key::Delete:
      if (HasRange()) Replace("");
      else FieldText = ReplaceText(FieldText, "", Cursor, Cursor);
      RequestRender();
      if (Clicked) Clicked();
      break;
    case mojo::Key::Enter:
      if (EnterPressed) EnterPressed();
      break;
    case mojo::Key::Home:
      Cursor = 0;
      RequestRender();
      break;
    case mojo::Key::End:
      Cursor = length;
      RequestRender();
      break;
    case mojo::Key::Right:
    case mojo::Key::Left: {
      const bool right = key == mojo::Key::Right;
      if (mods & (mojo::Modifier::Gui | mojo::Modifier::Alt)) Cursor = right ? length : 0;
      else if (!(mods & mojo::Modifier::Control)) Cursor = mojo::Clamp(Cursor + (right ? 1 : -1), 0, length);
      RequestRender();
      shiftRule = true;
      break;
    }
    default:
      // A typed character replaces the selection when its character event comes.
      keepSelection = !BringsNoText(key);
      break;
  }
  if (shiftRule && (mods & mojo::Modifier::Shift)) {
    if (SelectionAnchor == -1) SelectionAnchor = Cursor;
  } else if (!keepSelection) {
    if (SelectionAnchor != -1) RequestRender();
    SelectionAnchor = -1;
  }
  event.Eat();
}

}  // namespace zindle
