// The particle pool: one burst at a time, drawn as turning glyphs or as bones.
#include "marrowfest/mywindow.h"

namespace my2dApp {

void MyWindow::SetupParticles(int, int, int, int) {}
void MyWindow::DrawParticles(mojo::Canvas&) {}
void MyWindow::DrawParticleBones(mojo::Canvas&) {}

}  // namespace my2dApp
