// Story, legend and intro-tune pages.
#include "marrowfest/mywindow.h"

namespace my2dApp {

namespace {
constexpr int STORY_END_TICKS = 1300;  // the story has scrolled out
}

void MyWindow::DrawInfo() {
  DrawBlankPage("THE STORY");
  if (Flow.PageTicks >= STORY_END_TICKS) {
    if (Synth) Synth->SectionPlay(false);
    GameInit(true);
    SetPage(PAGE_INTRO3);
  }
}

void MyWindow::DrawIntro3() { DrawBlankPage("THE LEGEND"); }
void MyWindow::DrawIntro2() { DrawBlankPage("GET READY"); }

}  // namespace my2dApp
