/*
 * Draws wrapped text word by word, measuring as it goes and keeping no layout between renders.
 * BeginTextBlock picks the font and sets up a TextPen, WrapText splits the body, and WrapWord
 * places each word and moves the pen on. The line height comes from BeginTextBlock, so it has to
 * run first. UXText copies the pen into its members after a block, which lets DrawWord carry on
 * where the text ended.
 */
#include "zindle/ux/text.h"

#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/maths.h"
#include "platform/strings.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

namespace {
// The breaks are the two characters slash and n that WrapText looks for, not newline escapes.
const char* const kSample =
    "The loopy parrot smiles with teeth of brass and sings the tape tones./n/nIt counts runes by the pale "
    "light of the altar./n/nAvast, a fiesta waits!";
}  // namespace

bool BeginTextBlock(mojo::Canvas& canvas, std::shared_ptr<mojo::Font>& font, TextPen& pen,
                    const std::string& title, int frameX, int frameY) {
  // Replaces the caller's own pointer, so after a true return the caller can dereference it for
  // WrapText.
  if (!font) font = mojo::Font::Default();
  if (!font) return false;
  canvas.Font(font);
  // With frameX 10 and a font 16.8 high, the title starts at x = 5, the line height is 16, and the
  // body starts 21 below the title.
  pen = {mojo::Trunc(frameX * 0.5), frameY, mojo::Trunc(font->Height())};
  if (!title.empty()) {
    DrawTextBold(canvas, title, pen.PenX, frameY);
    pen.PenY += pen.LineHeight + 5;
  }
  pen.PenX = frameX;
  return true;
}

void WrapWord(mojo::Canvas& canvas, const mojo::Font& font, TextPen& pen, const std::string& word, int left,
              int right) {
  const int ww = mojo::Trunc(font.TextWidth(word));
  // A word ending exactly at `right` stays: with right 200 and the pen at 150, a width of 50 fits
  // and 51 wraps.
  if (pen.PenX + ww > right) {
    pen.PenY += pen.LineHeight + 3;
    pen.PenX = left;
  }
  // An empty word draws nothing but still moves the pen by a space.
  if (!word.empty()) canvas.DrawText(word, float(pen.PenX), float(pen.PenY));
  pen.PenX += mojo::Trunc(font.TextWidth(" ") + float(ww));
}

void WrapText(mojo::Canvas& canvas, const mojo::Font& font, TextPen& pen, const std::string& body, int left,
              int right) {
  for (const std::string& word : mojo::Split(body, " ")) {
    if (mojo::Find(word, "/n") < 0) {
      WrapWord(canvas, font, pen, word, left, right);
      continue;
    }
    const std::vector<std::string> parts = mojo::Split(word, "/n");
    for (size_t i = 0; i < parts.size(); ++i) {
      WrapWord(canvas, font, pen, parts[i], left, right);
      // Every "/n" breaks, the one at the very end of a word too.
      if (i + 1 < parts.size() || parts[i].empty()) {
        // "a/nb" draws a, breaks, then draws b with no break after it. At line height 16 this
        // drops 20, against 19 for an ordinary wrap.
        pen.PenY += mojo::Trunc(float(pen.LineHeight) * 1.3f);
        pen.PenX = left;
      }
    }
  }
}

// --- UXText ----------------------------------------------------------------------------

UXText::UXText() : UXText(kSample) {}

// The OnInit call in a constructor runs this class's version, even for a derived class that
// overrides it.
UXText::UXText(const std::string& t) {
  Text(t);
  OnInit();
}

UXText::UXText(const std::string& t, int align) {
  Text(t);
  TextAlign(align);
  OnInit();
}

void UXText::OnInit() {
  DesignColor(mojo::Color::UITeal);
  TextColor(mojo::Color::DarkGrey);  // itself, not a role
  FGColor(mojo::Color::PicoWhite);
  SelectColor(UXRoles().accent);
}

void UXText::DrawTextBlock(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& t,
                           const std::string& body, int align, const std::shared_ptr<mojo::Font>& font) {
  (void)x, (void)y, (void)w, (void)h, (void)body, (void)align;
  // A local copy, because BeginTextBlock may put the default font in it. With no font at all the
  // pen members keep their old values.
  std::shared_ptr<mojo::Font> f = font;
  TextPen pen;
  canvas.Color(textColor);
  if (!BeginTextBlock(canvas, f, pen, t, FrameX, FrameY)) return;
  WrapText(canvas, *f, pen, text, FrameX, FrameX + FrameWidth);
  PenX = pen.PenX, PenY = pen.PenY, LineHeight = pen.LineHeight;
}

void UXText::DrawWord(mojo::Canvas& canvas, const std::string& word, int x, int y, int w, int h,
                      const std::shared_ptr<mojo::Font>& font) {
  (void)y, (void)h;
  if (!font) return;
  TextPen pen{PenX, PenY, LineHeight};
  WrapWord(canvas, *font, pen, word, x, w);
  PenX = pen.PenX, PenY = pen.PenY;
}

void UXText::OnRender(mojo::Canvas& canvas) {
  const float a = ParentAlpha();
  const bool on = Enabled();
  canvas.Alpha(on ? a : UXRoles().disabledAlpha * a);
  FillColor(canvas, bx, by, InnerWidth, InnerHeight, FGColor());
  // The fill and the text fade by separate factors, so this starts again from the parent's alpha
  // instead of multiplying the first.
  if (!on) canvas.Alpha(UXRoles().disabledTextAlpha * a);
  DrawTextBlock(canvas, bx, by, InnerWidth, InnerHeight, title, text, TextAlign(), textFont);
}

void UXText::OnKeyEvent(mojo::KeyEvent& event) {
  if (event.Key() != mojo::Key::Enter) return;
  if (event.Type() == mojo::EventType::KeyDown) {
    KeyPressed = true;
    RequestRender();
  } else if (event.Type() == mojo::EventType::KeyUp) {
    // KeyPressed is cleared only after the callback, so a Clicked handler still sees the state
    // from before the release.
    if (Clicked) Clicked();
    KeyPressed = false;
    RequestRender();
  }
}

void UXText::OnDrawText(mojo::Canvas& canvas, int x, int y, int w, int h, const std::string& t, int align) {
  DrawText(canvas, x, y, w, h, t, align, mojo::Font::Default());
}

void UXText::OnDrawGrid(mojo::Canvas& canvas, int x, int y, int w, int h) {
  (void)w, (void)h;
  canvas.DrawText("Text", float(x + 2), float(y + 2));
  // Set after the label, so only the frame, the area the body wraps in, is faint.
  canvas.Alpha(ParentAlpha() * 0.2f);
  DrawFrame(canvas, FrameX, FrameY, FrameWidth, FrameHeight);
}

// In the caption's colour, so it shows against the fill.
void UXText::OnDrawFocus(mojo::Canvas& canvas) {
  canvas.Color(textColor);
  canvas.Alpha(UXRoles().focusAlpha * ParentAlpha());
  DrawFrame2(canvas, bx, by, InnerWidth, InnerHeight);
}

}  // namespace zindle
