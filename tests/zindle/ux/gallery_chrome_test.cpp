// The chrome page of the widget gallery rendered for real, and every gallery page behind a
// tab strip: a press on a tab shows its page; one PNG per page.
#include <gtest/gtest.h>

#include <vector>

#include "gallery.h"
#include "support/pixels.h"
#include "zindle/ux/faux3dframes.h"
#include "zindle/ux/piano.h"
#include "zindle/ux/statusbar.h"
#include "zindle/ux/tab.h"

namespace {

using marrow_test::Near;
using marrow_test::RGBA;
using mojo::Color;

TEST(GalleryChrome, RendersWithTheHoveredName) {
  ASSERT_TRUE(marrow_test::HasGL());
  marrow_test::GalleryStage s(GalleryChromePage(), 640, 480);
  auto& page = *s.gallery;
  auto piano = marrow_test::PageControl<zindle::UXPiano>(page);
  auto bar = marrow_test::PageControl<zindle::UXStatusBar>(page);
  auto viewer = marrow_test::PageControl<zindle::UXFaux3dFrame>(page);
  ASSERT_TRUE(piano && bar && viewer);
  ASSERT_GT(viewer->Slice->Frames, 1);

  s.ui.Move(piano->ControlX() + 30, piano->ControlY() + 40);
  auto pm = s.Shot("chrome");
  ASSERT_TRUE(pm);
  EXPECT_EQ(bar->Message, "Over Piano");
  // The status band, a white key low on the piano, and the held black key.
  EXPECT_TRUE(Near(RGBA(*pm, 600, 470), marrow_test::OpaqueRGBA({0.1f, 0.3f, 0.6f, 1.0f}), 3));
  EXPECT_TRUE(Near(RGBA(*pm, piano->ControlX() + 10, piano->ControlY() + 40),
                   marrow_test::OpaqueRGBA(piano->WhiteKeyColor), 3));
  const float w = float(piano->InnerWidth) / 5, k = w / 7;
  const int fsharp = piano->ControlX() + piano->bx + int(3 * w + 4 * k);
  EXPECT_TRUE(Near(RGBA(*pm, fsharp, piano->ControlY() + 6), marrow_test::OpaqueRGBA(Color::UIBlue), 3));

  s.ui.Move(5, 470);  // over nothing that takes the mouse
  s.Shot("chrome_ready");
  EXPECT_EQ(bar->Message, "Ready");
}

// The pages behind one strip, each with the name of its shot.
struct NamedPage {
  const char* name;
  std::shared_ptr<zindle::UXPageView> page;
};

TEST(GalleryTabs, StripSwitchesPages) {
  ASSERT_TRUE(marrow_test::HasGL());
  constexpr int STRIP = 28;
  marrow_test::UiStage s(880, 600 + STRIP);  // room for the largest page
  std::vector<NamedPage> pages = {
      {"tabs_buttons", GalleryButtonsPage()},
      {"tabs_grids", GalleryGridsPage()},
      {"tabs_images", GalleryImagesPage()},
      {"tabs_chrome", GalleryChromePage()},
  };
  auto tabs = std::make_shared<zindle::UXTab>();
  for (const auto& p : pages) tabs->AddTab(p.page->title, 0);
  auto show = [&](int tab) {
    for (size_t i = 0; i < pages.size(); ++i) pages[i].page->Visible(int(i) + 1 == tab);
  };
  tabs->TabChosen = [&] { show(tabs->TabSelected()); };
  s.page->PageColor(Color(0.06f, 0.06f, 0.09f));
  s.Put(tabs, 0, 0, 880, STRIP);
  s.view.Top(STRIP);
  for (const auto& p : pages) s.view.AddPage(p.page);
  s.view.InitLayout();
  tabs->TabSelected(1);
  show(1);

  int x = 1;
  for (int t = 1; t <= tabs->TabCount; ++t) {
    if (t > 1) {
      s.ui.Click(x + tabs->TabWidth(t) / 2, STRIP / 2);
      EXPECT_EQ(tabs->TabSelected(), t);
    }
    auto pm = marrow_test::GalleryShot(s, pages[t - 1].name);
    ASSERT_TRUE(pm);
    for (size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(pages[i].page->Visible(), int(i) + 1 == t);
    // The selected tab is drawn in the strip's background colour.
    EXPECT_TRUE(Near(RGBA(*pm, x + 3, 4), marrow_test::OpaqueRGBA(Color::UIBlue), 3)) << t;
    x += tabs->TabWidth(t);
  }
  for (const auto& p : pages) {
    s.view.RemovePage(p.page);
    p.page->AppView = nullptr;
  }
}

}  // namespace
