// Menu and key-setup screens.
#include "marrowfest/mywindow.h"

namespace my2dApp {

void MyWindow::DrawBlankPage(const std::string& caption) {
  MainCanvas->Color(Palette->GetRGBA(0));
  MainCanvas->DrawRect(0, 0, float(Resolution.x), float(Resolution.y));
  SpriteCanvas->Clear(mojo::Color(0, 0, 0, 0));
  MainCanvas->Color(Palette->GetRGBA(7));
  Spectrum8Font->DrawTextCentered(*MainCanvas, caption, MidX, MidY - 4, 8, 1, 0);
}

void MyWindow::DrawMenu() { DrawBlankPage("MENU"); }
void MyWindow::DrawControls() { DrawBlankPage("KEYBOARD SETUP"); }
void MyWindow::DrawOverlay(int /*n*/) {}

}  // namespace my2dApp
