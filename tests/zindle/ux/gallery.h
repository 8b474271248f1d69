// The widget gallery: one demonstration page per family of widgets, shown on a test stage
// and saved as PNGs under <scratch>/gallery. The off-screen render itself is
// marrow_test::RenderOffscreen (support/pixels.h).
#pragma once
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/pixmap.h"
#include "support/ui_stage.h"
#include "zindle/core/pageview.h"

// The pages; each builds its widgets with pictures, sheets and fonts made in memory.
std::shared_ptr<zindle::UXPageView> GalleryButtonsPage();  // gallery_buttons.cpp
std::shared_ptr<zindle::UXPageView> GalleryGridsPage();    // gallery_grids.cpp
std::shared_ptr<zindle::UXPageView> GalleryImagesPage();   // gallery_images.cpp
std::shared_ptr<zindle::UXPageView> GalleryChromePage();   // gallery_chrome.cpp
// The sound-bank page, with its voice, is GalleryBankPage() of gallery_bank.h.

namespace marrow_test {

// Renders the stage's app view off-screen at the window's size, saves it as
// <scratch>/gallery/<name>.png and returns the pixels (null without GL).
std::shared_ptr<mojo::Pixmap> GalleryShot(UiStage& stage, const std::string& name);

// The n-th control on the page that is a T (exactly a T, not a kind derived from it, when
// exact is set); null when there is none.
template <typename T>
std::shared_ptr<T> PageControl(zindle::UXPageView& page, int n = 0, bool exact = false) {
  for (int i = 0; i < page.Controls.Length(); ++i) {
    auto c = std::dynamic_pointer_cast<T>(page.Controls[i]);
    if (c && (!exact || typeid(*c) == typeid(T)) && n-- == 0) return c;
  }
  return nullptr;
}

// A stage showing one gallery page in place of the stage's own (which is hidden).
struct GalleryStage : UiStage {
  GalleryStage(std::shared_ptr<zindle::UXPageView> shown, int w = 640, int h = 480);
  ~GalleryStage();
  std::shared_ptr<mojo::Pixmap> Shot(const std::string& name) { return GalleryShot(*this, name); }

  std::shared_ptr<zindle::UXPageView> gallery;
};

}  // namespace marrow_test
