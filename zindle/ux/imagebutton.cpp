/*
 * Lays out a picture and a caption inside a button's frame and draws the push button around them.
 * UXImageButton::OnRender paints the face and highlight, sets buttonColor as the picture's tint,
 * then goes through DrawPicture to DrawButtonPicture. The canvas colour and alpha carry from one
 * step to the next, so the order of these calls matters.
 */
#include "zindle/ux/imagebutton.h"

#include "platform/canvas.h"
#include "platform/image.h"
#include "zindle/core/colorroles.h"

namespace zindle {

using mojo::Color;

void LoadButtonPicture(const std::string& path, std::shared_ptr<mojo::Image>& image, std::string& imagePath) {
  image = mojo::Image::Load(path, nullptr, mojo::TextureFlags::FilterMipmap);
  if (image) imagePath = path;
}

void DrawButtonPicture(UXButton& b, mojo::Canvas& canvas, mojo::Image* image, int align, bool fit,
                       float pictureAlpha, float captionAlpha) {
  const int FX = b.FrameX, FY = b.FrameY, FW = b.FrameWidth, FH = b.FrameHeight;
  int cx = FX, cw = FW;
  if (image) {
    if (pictureAlpha >= 0) canvas.Alpha(pictureAlpha);
    // An alignment matches only when all its bits are set, and the first match in the chain below
    // wins.
    const auto has = [align](int bits) { return (align & bits) == bits; };
    if (fit || has(ALIGN_FILL)) {
      canvas.DrawRect(float(FX), float(FY), float(FW), float(FH), image);
    } else if (has(ALIGN_CENTER)) {
      // The picture is a square of the frame's height: a 200 x 60 frame at FX = 0 puts it at x =
      // 70. The caption keeps the full width and is drawn over it.
      canvas.DrawRect(float(FX) + float(FW - FH) * 0.5f, float(FY), float(FH), float(FH), image);
    } else if (has(ALIGN_RIGHT)) {
      canvas.DrawRect(float(FX + FW - FH), float(FY), float(FH), float(FH), image);
      cw = FW - FH;
    } else {
      canvas.DrawRect(float(FX), float(FY), float(FH), float(FH), image);
      // The caption gets what the square leaves: in a 200 x 60 frame it starts at 60 and is 140
      // wide.
      cx = FX + FH, cw = FW - FH;
    }
  }
  if (captionAlpha >= 0) canvas.Alpha(captionAlpha);
  canvas.Color(b.TextColor());
  b.OnDrawText(canvas, cx, FY, cw, FY + FH, b.text, b.TextAlign());
}

// Delegates with an empty caption, then takes over the picture; imagePath stays empty because
// nothing was loaded from a path.
UXPictureButton::UXPictureButton(const std::string& design, std::shared_ptr<mojo::Image> picture)
    : UXPictureButton(design, std::string()) {
  image = std::move(picture);
}

UXPictureButton::UXPictureButton(const std::string& design, const std::string& caption) {
  OnInit();
  DesignText(design);
  DesignColor(Color::UIPink);
  text = caption;
  UXControl::FrameInset(20);
}

UXImageButton::UXImageButton(std::shared_ptr<mojo::Image> picture)
    : UXPictureButton("Image Button", std::move(picture)) {}

UXImageButton::UXImageButton(const std::string& caption) : UXPictureButton("Image Button", caption) {}

UXImageButton::UXImageButton() : UXImageButton(std::string("IMAGE")) {}

void UXImageButton::OnRender(mojo::Canvas& canvas) {
  const float a = ParentAlpha();
  if (!Enabled()) {
    canvas.Alpha(a * UXRoles().disabledAlpha);
    canvas.Color(FGColor());
    canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight));
    canvas.Color(buttonColor);
    // The -1 keeps the dimmed alpha set above for the picture, while the caption gets its own
    // disabled alpha. Returning here skips the highlight.
    DrawPicture(canvas, -1, a * UXRoles().disabledTextAlpha);
    return;
  }
  canvas.Alpha(a);
  canvas.Color(FGColor());
  canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight));
  DrawHighlight(canvas);
  canvas.Color(buttonColor);
  // Without a picture the caption keeps the highlight's alpha; with one it returns to a.
  DrawPicture(canvas, bgAlpha * a, image ? a : -1);
}

}  // namespace zindle
