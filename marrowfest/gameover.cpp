// Game-over and win sequences.
#include "marrowfest/mywindow.h"

namespace my2dApp {

namespace {
constexpr int GAMEOVER_SEQUENCE_TICKS = 348;  // the death and time-up sequences end here
}

void MyWindow::DrawGameOver() { DrawBlankPage("GAME OVER"); }

void MyWindow::DrawGameOver1() {
  DrawBlankPage("YOUR BONES ARE DUST");
  if (Flow.PageTicks > GAMEOVER_SEQUENCE_TICKS) SetPage(PAGE_GAMEOVER);
}

void MyWindow::DrawGameOver2() {
  DrawBlankPage("TIME IS UP");
  if (Flow.PageTicks > GAMEOVER_SEQUENCE_TICKS) SetPage(PAGE_GAMEOVER);
}

void MyWindow::DrawGameOver3() { DrawBlankPage("WELL DONE"); }
void MyWindow::DrawGameOver4() { DrawBlankPage("THE END"); }

}  // namespace my2dApp
