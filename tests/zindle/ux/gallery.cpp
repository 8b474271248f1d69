/*
 * Shows one gallery page on a test stage in place of the stage's own, renders it off-screen to a
 * PNG, and detaches it again on destruction.
 */
#include "gallery.h"

#include "support/pixels.h"
#include "support/scratch.h"

namespace marrow_test {

std::shared_ptr<mojo::Pixmap> GalleryShot(UiStage& stage, const std::string& name) {
  auto pm = RenderOffscreen(stage.window.Width(), stage.window.Height(),
                            [&](mojo::Canvas& canvas) { stage.view.OnRender(canvas); });
  if (pm) pm->Save(ScratchDir("gallery") + "/" + name + ".png");
  return pm;
}

GalleryStage::GalleryStage(std::shared_ptr<zindle::UXPageView> shown, int w, int h)
    : UiStage(w, h), gallery(std::move(shown)) {
  page->Visible(false);
  if (gallery) {
    view.AddUIPage(gallery);
    view.InitLayout();
  }
  ResetCounts();
}

GalleryStage::~GalleryStage() {
  if (!gallery) return;
  // The `gallery` member still holds the page here, so the pointer compared is a live one.
  if (app.KeyView() == gallery.get()) app.KeyView(nullptr);
  view.RemovePage(gallery);
  gallery->AppView = nullptr;
}

}  // namespace marrow_test
