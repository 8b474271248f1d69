// UXPictureButton: the picture part of the image buttons (the picture, its alignment, fit and
// path, and their constructors). UXImageButton: a push button with a picture next to or
// under its caption, tinted by ButtonColor; the base of the icon-sheet buttons and of the
// image widget. UXImageCheckButton (imagecheckbutton.h) is the other picture button.
#pragma once
#include <memory>
#include <string>

#include "zindle/ux/colorbutton.h"

namespace mojo {
class Image;
}

namespace zindle {

// Loads path as a picture into image; the path is kept only when the load succeeds, so a
// failure leaves no picture and the previous path.
void LoadButtonPicture(const std::string& path, std::shared_ptr<mojo::Image>& image, std::string& imagePath);

// The picture (when there is one) stretched into its rectangle by align and fit in the
// current colour, then the caption in TextColor at the alpha then in force. pictureAlpha < 0
// keeps the canvas alpha for the picture.
void DrawButtonPicture(UXButton& button, mojo::Canvas& canvas, mojo::Image* image, int align, bool fit,
                       float pictureAlpha, float captionAlpha);

class UXPictureButton : public UXColorButton {
 public:
  std::shared_ptr<mojo::Image> image;
  int imageAlign = ALIGN_LEFT;
  bool fit = false;  // stretch over the frame rectangle whatever imageAlign says
  std::string imagePath;

  void ImagePath(const std::string& path) { LoadButtonPicture(path, image, imagePath); }
  void ImageAlign(int align) { imageAlign = align; }
  void Fit(bool flag) { fit = flag; }

 protected:
  // `design` is the kind's name in the designer; a picture and no caption, or a caption.
  UXPictureButton(const std::string& design, std::shared_ptr<mojo::Image> picture);
  UXPictureButton(const std::string& design, const std::string& caption);

  // DrawButtonPicture with this button's picture and layout.
  void DrawPicture(mojo::Canvas& canvas, float pictureAlpha, float captionAlpha) {
    DrawButtonPicture(*this, canvas, image.get(), imageAlign, fit, pictureAlpha, captionAlpha);
  }
};

class UXImageButton : public UXPictureButton {
 public:
  explicit UXImageButton(std::shared_ptr<mojo::Image> picture);
  explicit UXImageButton(const std::string& caption);
  UXImageButton();

  void OnRender(mojo::Canvas& canvas) override;
};

}  // namespace zindle
