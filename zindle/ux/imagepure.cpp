/*
 * Shows one picture with its own tint and alpha. Each constructor runs Setup for the defaults, and
 * a picture given or loaded is stored after it.
 */
#include "zindle/ux/imagepure.h"

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/strings.h"
#include "zindle/core/colorroles.h"
#include "zindle/ux/imageshow.h"

namespace zindle {

UXImagePure::UXImagePure(std::shared_ptr<mojo::Image> picture) {
  Setup("Image");
  image = std::move(picture);
}

UXImagePure::UXImagePure(const std::string& path) {
  Setup("ImagePure");
  // A failed load leaves image null, and OnRender then draws nothing.
  image = mojo::Image::Load(path, nullptr, mojo::TextureFlags::FilterMipmap);
  if (!image) mojo::Print("problem loading image");
}

UXImagePure::UXImagePure() { Setup("ImagePure"); }

void UXImagePure::Setup(const char* design) {
  OnInit();
  IsActive(false);
  DesignText(design);
}

int UXImagePure::ImageWidth() const { return PictureWidth(image.get()); }
int UXImagePure::ImageHeight() const { return PictureHeight(image.get()); }

void UXImagePure::OnRender(mojo::Canvas& canvas) {
  if (!image) return;
  canvas.Color(imageColor);
  // The factors multiply: a parent alpha of 0.8 and an imageAlpha of 0.5 give 0.4 when enabled.
  canvas.Alpha(ParentAlpha() * imageAlpha * (Enabled() ? 1.0f : UXRoles().disabledAlpha));
  canvas.DrawRect(float(bx), float(by), float(InnerWidth), float(InnerHeight), image.get());
}

}  // namespace zindle
