/*
 * Draws the layers of an icon button and keeps the icon sheet they read. DrawIconButton is a free
 * function working on the common base class, so the plain and the checkable button differ only in
 * the two flags they pass. The constructors chain down to the one taking just a caption, which
 * applies the defaults before a sheet is taken. IconSheet::Take sets the count that DrawIconButton
 * tests before it draws an icon.
 */
#include "zindle/ux/imageiconbutton.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/image.h"
#include "zindle/core/colorroles.h"
#include "zindle/helpers.h"

namespace zindle {

using mojo::Color;

int SheetIconCount(const mojo::Image* sheet) {
  // A discarded image is 0 x 0: no icons rather than a division by zero.
  if (!sheet || sheet->Height() <= 0) return 0;
  // Integer division drops an incomplete last icon: 100 x 32 gives 3. A sheet narrower than it is
  // tall gives 0, and then no icon is drawn.
  return sheet->Width() / sheet->Height();
}

void DrawIconButton(UXImageButton& b, mojo::Canvas& canvas, const IconSheet& sheet, bool showChecked,
                    bool fitNoMargin) {
  const float a = b.ParentAlpha();
  const int IW = b.InnerWidth, IH = b.InnerHeight;
  const bool enabled = b.Enabled();
  canvas.Alpha(enabled ? a : a * UXRoles().disabledAlpha);
  canvas.Color(b.FGColor());
  canvas.DrawRect(float(b.bx), float(b.by), float(IW), float(IH));
  if (enabled) {
    // The checked tint is drawn for an enabled button only, so a disabled one shows no checked
    // state.
    if (showChecked && b.selected) {
      canvas.Alpha(a * UXRoles().checkedAlpha);
      canvas.Color(b.SelectColor());
      canvas.DrawRect(float(b.bx), float(b.by), float(IW), float(IH));
      // The tint has its own alpha; the button's alpha must return before the frame, or the frame
      // would be as faint as the tint.
      canvas.Alpha(a);
      DrawFrame(canvas, b.bx, b.by, IW, IH, 3);
    }
    b.DrawHighlight(canvas);
  }
  canvas.Color(b.buttonColor);
  if (b.image) {
    // With IH = 40 the margin e is 6 and the picture a square of S = 28.
    const int e = int(IH * 0.15f), S = IH - 2 * e;
    const auto has = [&](int bits) { return (b.imageAlign & bits) == bits; };
    mojo::Image* pic = b.image.get();
    if (has(ALIGN_FILL))
      canvas.DrawRect(float(b.FrameX), float(b.FrameY), float(b.FrameWidth), float(b.FrameHeight), pic);
    else if (has(ALIGN_CENTER))
      canvas.DrawRect(float(b.bx) + float(IW - S) * 0.5f, float(b.by + e), float(S), float(S), pic);
    else if (has(ALIGN_RIGHT))
      canvas.DrawRect(float(b.bx + IW - S - e), float(b.by + e), float(S), float(S), pic);
    else canvas.DrawRect(float(b.bx + e), float(b.by + e), float(S), float(S), pic);
  }
  if (sheet.icon && sheet.iconCount > 0) {
    mojo::Image* strip = sheet.icon.get();
    const int number = sheet.iconNumber, count = sheet.iconCount;
    // Icons sample nearest, like every glyph and icon strip.
    const bool filtering = canvas.TextureFilteringEnabled();
    canvas.TextureFilteringEnabled(false);
    if (!b.fit) {
      canvas.DrawImageIcon(strip, float(b.FrameX), float(b.FrameY + 2), number, count, 0.0f);
    } else {
      // The fitted square follows the shorter side. For 60 x 40, 40 is below 55, so m = 35 and the
      // icon is drawn 32 px wide; without the margin m = 40 and the icon is 37 px. For 42 x 40 the
      // width decides, giving m = 37.
      const int m = fitNoMargin ? std::min(IW, IH) : (IH < IW - 5 ? IH - 5 : IW - 5);
      canvas.DrawImageIconSize(strip, float(b.FrameX) + float(IW - m) * 0.5f,
                               float(b.FrameY) + float(IH - m) * 0.5f, m - 3, m - 3, number, count);
    }
    canvas.TextureFilteringEnabled(filtering);
  }
  canvas.Color(b.TextColor());
  b.OnDrawText(canvas, b.FrameX, b.FrameY, b.FrameWidth, b.FrameY + b.FrameHeight, b.text, b.TextAlign());
}

void IconSheet::Take(int number, std::shared_ptr<mojo::Image> strip) {
  if (!strip) return;
  iconNumber = number;
  // The count is read before the move, which leaves strip empty.
  iconCount = SheetIconCount(strip.get());
  icon = std::move(strip);
}

UXImageIconButton::UXImageIconButton(const std::string& caption) {
  OnInit();
  DesignText("ImageIcon Button");
  DesignColor(Color::UIPurple);
  text = caption;
}

UXImageIconButton::UXImageIconButton(const std::string& caption, int number,
                                     std::shared_ptr<mojo::Image> strip)
    : UXImageIconButton(caption) {
  sheet.Take(number, std::move(strip));
}

UXImageIconButton::UXImageIconButton(int number, std::shared_ptr<mojo::Image> strip)
    : UXImageIconButton(std::string(), number, std::move(strip)) {}

UXImageIconButton::UXImageIconButton() : UXImageIconButton(std::string("ICON")) {}

void UXImageIconButton::OnRender(mojo::Canvas& canvas) {
  DrawIconButton(*this, canvas, sheet, false, !Enabled());
}

}  // namespace zindle
