// Event scenes: the fiesta overlay, falling, the pinata and the rune scenes.
#include "marrowfest/mywindow.h"

namespace my2dApp {

void MyWindow::DrawJubo() {}
void MyWindow::DrawFalling(int) {}
void MyWindow::DrawPinata() {}
void MyWindow::DrawRune1() {}
void MyWindow::DrawRune2() {}

}  // namespace my2dApp
