// The sprite pass: depth order, drawing and the per-frame behaviour of the room's sprites.
#include "marrowfest/mywindow.h"

namespace my2dApp {

void MyWindow::RenderSprites(mojo::Canvas&, int) { Game.SortSprites(); }

}  // namespace my2dApp
