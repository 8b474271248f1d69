/*
 * Draws a button face from font glyphs, choosing between two layouts by the icon's size in cells.
 * OnRender picks the state (disabled, pressed, hovered or plain) and hands over to DrawBlock for
 * an icon of several cells, or to DrawSingle and DrawAlignedCaption for one cell. The helpers rely
 * on the canvas state OnRender has set up, and the drawing helpers need a font, which OnRender
 * checks before calling them.
 */
#include "zindle/ux/bitmapfontbutton.h"

#include "platform/canvas.h"
#include "zindle/arcadefont.h"
#include "zindle/core/colorroles.h"

namespace zindle {

using mojo::Color;

// OnInit rewrites the design text and text colour, so a constructor calls this first and sets its
// own values afterwards.
void UXBitmapFontButton::Defaults() {
  font.reset();
  CaptionFont.reset();
  fontScale = 1.0f;
  bgNumber = -1;
  iconNumber = 0;
  overNumber = downNumber = -1;
  IconWidth = IconHeight = 1;
  iconAlign = ALIGN_CENTER;
  fit = false;
  OnInit();
}

// A null font changes nothing, so the number and the font it belongs to are taken together or not
// at all.
void UXBitmapFontButton::SetIcon(std::shared_ptr<ArcadeFont> f, int number) {
  if (!f) return;
  iconNumber = number;
  font = std::move(f);
}

UXBitmapFontButton::UXBitmapFontButton(std::shared_ptr<ArcadeFont> captionFont, const std::string& caption,
                                       std::shared_ptr<ArcadeFont> f, int number, int iconWidth,
                                       int iconHeight) {
  Defaults();
  if (!f) return;  // keeps the plain button's caption and design text
  iconNumber = number, IconWidth = iconWidth, IconHeight = iconHeight;
  font = std::move(f);
  CaptionFont = std::move(captionFont);
  text = caption;
  textColor = Color::White;
  DesignText("ImageIcon Button");
  DesignColor(Color::UIPurple);
}

UXBitmapFontButton::UXBitmapFontButton(std::shared_ptr<ArcadeFont> f, int number, int iconWidth,
                                       int iconHeight) {
  Defaults();
  // With a null font the caption stays the "BUTTON" that the base constructor set; it is cleared
  // further down, once there is a glyph to show instead.
  if (!f) return;
  iconNumber = number, IconWidth = iconWidth, IconHeight = iconHeight;
  font = std::move(f);
  textColor = Color::White;
  DesignText("ImageIcon Button");
  DesignColor(Color::UIPurple);
  text = "";
}

// Unlike the constructors that take the font first, this one applies its design values and empty
// caption even when the font is null; SetIcon then skips just the icon.
UXBitmapFontButton::UXBitmapFontButton(int number, std::shared_ptr<ArcadeFont> f) {
  Defaults();
  DesignText("ImageIcon Button");
  DesignColor(Color::UIPurple);
  text = "";
  textColor = Color::White;
  SetIcon(std::move(f), number);
}

UXBitmapFontButton::UXBitmapFontButton(const std::string& caption, int number,
                                       std::shared_ptr<ArcadeFont> f) {
  Defaults();
  DesignText("BitmapFont CheckButton");
  DesignColor(Color::UIPurple);
  text = caption;
  textColor = Color::White;
  SetIcon(std::move(f), number);
}

UXBitmapFontButton::UXBitmapFontButton(const std::string& caption) {
  Defaults();
  DesignText("BitmapFont CheckButton");
  DesignColor(Color::UIPurple);
  text = caption;
}

UXBitmapFontButton::UXBitmapFontButton() {
  Defaults();
  DesignText("BitmapFont Button");
  DesignColor(Color::UIPurple);
  text = "FONTCHECK";
}

void UXBitmapFontButton::DrawBlock(mojo::Canvas& canvas, int glyph, int captionY) {
  // An enabled button returns to full strength here because a highlight may have changed the
  // alpha; a disabled one keeps the dimmed alpha OnRender set.
  if (Enabled()) canvas.Alpha(ParentAlpha());
  // The block is inset by 2.5 on each side, which is why width and height lose 5.
  const float x = float(FrameX) + 2.5f, y = float(FrameY) + 2.5f;
  const float w = float(InnerWidth - 5), h = float(InnerHeight - 5);
  if (bgNumber >= 0) {
    canvas.Color(BGColor());
    font->DrawCharPureSizeWH(canvas, bgNumber, IconWidth, IconHeight, x, y, w, h);
  }
  canvas.Color(FGColor());
  font->DrawCharPureSizeWH(canvas, glyph, IconWidth, IconHeight, x, y, w, h);
  // A block shows its text through CaptionFont alone; without one the text is not drawn. At scale
  // 1 an inner height of 100 gives a caption size of 15.
  if (CaptionFont) {
    canvas.Color(textColor);
    const float cs = float(InnerHeight) * 0.15f * fontScale;
    CaptionFont->DrawTextCentered(canvas, text, int(FrameWidth * 0.5f + float(FrameX)), captionY, cs, 1.0f,
                                  0);
  }
}

void UXBitmapFontButton::DrawSingle(mojo::Canvas& canvas, int ty) {
  const int IW = InnerWidth, IH = InnerHeight;
  if (fit) {
    // The glyph follows the shorter side, less a margin. An inner area of 100 x 60 gives m = 55,
    // so the glyph is placed 22.5 in and 2.5 down at size 52.
    const int m = IH >= IW - 5 ? IW - 5 : IH - 5;
    const float gx = float(FrameX) + float(IW - m) * 0.5f, gy = float(ty) + float(IH - m) * 0.5f;
    if (bgNumber >= 0) {
      canvas.Color(BGColor());
      font->DrawChar(canvas, bgNumber, gx, gy, float(m - 3), 0);
    }
    canvas.Color(FGColor());
    font->DrawChar(canvas, iconNumber, gx, gy, float(m - 3), 0);
    if (CaptionFont) {
      const float cs = float(IH) * 0.15f * fontScale;
      CaptionFont->DrawTextCentered(canvas, text, int(FrameWidth * 0.5f + float(FrameX)),
                                    int(FrameHeight * 0.5f + float(FrameY) - 4), cs, 1.0f, 0);
    }
    return;
  }
  // This centres a glyph of size IH - 5: with an inner area of 100 x 40 the size is 35 and d is
  // 32.5.
  const float d = float(IW - IH + 5) * 0.5f;
  float x;
  // Comparing with the whole mask requires every bit of the flag to be set. Centre is tested
  // first, so it wins if both tests would match.
  if ((iconAlign & ALIGN_CENTER) == ALIGN_CENTER) x = float(FrameX) + d;
  else if ((iconAlign & ALIGN_LEFT) == ALIGN_LEFT) x = float(bx);
  else x = float(InnerRight - 5 - IH);
  // Without fit the glyph is drawn in white, not FGColor, and bgNumber is not used.
  canvas.Color(Color::White);
  font->DrawChar(canvas, iconNumber, x, float(ty + 2), float(IH - 5), 0);
}

void UXBitmapFontButton::DrawAlignedCaption(mojo::Canvas& canvas, int ty) {
  int x = FrameX, w = FrameWidth;
  // A centred icon leaves the caption the whole frame. The empty branch must come first so that
  // the left test is not tried for it.
  if ((iconAlign & ALIGN_CENTER) == ALIGN_CENTER) {
  } else if ((iconAlign & ALIGN_LEFT) == ALIGN_LEFT) {
    // A left icon moves the caption right by a quarter of the inner height, 10 for a height of 40;
    // a right icon narrows its box by as much.
    x = int(float(FrameX) + float(InnerHeight) * 0.25f);
  } else {
    w = int(float(FrameWidth) - float(InnerHeight) * 0.25f);
  }
  canvas.Color(textColor);
  OnDrawText(canvas, x, ty, w, FrameY + FrameHeight, text, TextAlign());
}

void UXBitmapFontButton::OnRender(mojo::Canvas& canvas) {
  const float a = ParentAlpha();
  const int cy = int(FrameHeight * 0.5f + float(FrameY) - 4);
  // Filtering is switched off for the glyphs and put back at the end, so any new early return must
  // restore it too.
  const bool filtering = canvas.TextureFilteringEnabled();
  canvas.TextureFilteringEnabled(false);
  const auto fillInner = [&] {
    canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight));
  };
  // The icon lambda captures ty by reference, so moving it later for a pressed button also moves
  // the glyph and caption.
  int ty = FrameY;
  // Draws the icon (and the aligned caption for a single glyph).
  const auto icon = [&] {
    if (!font) DrawAlignedCaption(canvas, ty);
    else if (IsBlock()) DrawBlock(canvas, iconNumber, cy);
    else {
      DrawSingle(canvas, ty);
      DrawAlignedCaption(canvas, ty);
    }
  };
  const bool enabled = Enabled();
  canvas.Alpha(enabled ? a : a * UXRoles().disabledAlpha);
  canvas.Color(BGColor());
  // Just the one-cell icon gets a plain fill; a block has its background glyph instead.
  if (IconWidth == 1 && IconHeight == 1 && BGColor() != Color::None) fillInner();
  if (!enabled) {
    icon();
  } else if (MouseHeld && IsBlock() && downNumber >= 0 && font) {
    DrawBlock(canvas, downNumber, cy + 4);
  } else {
    if (MouseHeld) {
      canvas.Color(SelectColor());
      canvas.Alpha(a);
      fillInner();
      ty = FrameY + 2;
    } else {
      KeyPressed = false;
    }
    if ((Hover || KeyPressed) && IsBlock() && overNumber >= 0 && font) {
      DrawBlock(canvas, overNumber, cy);
    } else {
      // The highlight is filled before the icon is drawn so that it lies underneath.
      if (Hover || KeyPressed) {
        HighlightAlpha(canvas, a, MouseHeld || KeyPressed);
        canvas.Color(SelectColor());
        fillInner();
      }
      icon();
    }
  }
  canvas.TextureFilteringEnabled(filtering);
}

}  // namespace zindle
