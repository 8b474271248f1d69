// UXBackgroundImage: a picture stretched over the whole control, border included, tinted by
// BGColor (unset after construction, so nothing shows until a colour is given: White for
// the picture's own colours). Inactive once its picture has loaded.
#pragma once
#include <memory>
#include <string>

#include "zindle/core/control.h"

namespace zindle {

class UXBackgroundImage : public UXControl {
 public:
  explicit UXBackgroundImage(const std::string& path);
  UXBackgroundImage();

  std::string imagePath;  // of the last picture that loaded
  std::shared_ptr<mojo::Image> image;

  // Loads the picture; the path is kept only when it loaded.
  void ImagePath(const std::string& path);
  const std::string& ImagePath() const { return imagePath; }
  int ImageWidth() const;
  int ImageHeight() const;

  void OnRender(mojo::Canvas& canvas) override;

 private:
  void Setup();
};

}  // namespace zindle
