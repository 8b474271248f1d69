// Tape-loading intro and title picture.
#include "marrowfest/mywindow.h"

namespace my2dApp {

namespace {
constexpr int TITLE_END_FRAMES = 950;  // the title sequence hands over to the menu here
}

void MyWindow::DrawIntro1(mojo::Canvas& /*window*/) {
  Game.Progress.BorderStripes = false;
  DrawBlankPage("MARROWFEST");
  Flow.TitleTicks += 1;
  if (Flow.TitleTicks >= TITLE_END_FRAMES) SetPage(PAGE_MENU);
}

}  // namespace my2dApp
