// Frame composition: the page's routines draw into the two 256 x 192 layers, then the border
// (with its flash and loading stripes) fills the window and both layers are scaled into the
// screen rectangle inside it.
#include "marrowfest/mywindow.h"
#include "marrowfest/pagetable.h"
#include "platform/random.h"

namespace my2dApp {

namespace {
constexpr int MARGIN_X = 80;  // the screen rectangle keeps 80 pixels left and right
constexpr int MARGIN_Y = 40;  // and 40 above and below, whatever the window size
constexpr int FLASH_COLOUR = 2;
}  // namespace

void MyWindow::OnRender(mojo::Canvas& canvas) {
  if (!ready_) return;
  Stats.Frame();
  canvas.TextureFilteringEnabled(false);
  MainCanvas->TextureFilteringEnabled(false);
  SpriteCanvas->TextureFilteringEnabled(false);

  if (Width() != Flow.LastWidth || Height() != Flow.LastHeight) {
    Flow.LastWidth = Width();
    Flow.LastHeight = Height();
    OnWindowSize(this);
  }

  {
    // Only recording: the layers go to GL below, with the producer free to mix.
    SynthHold hold(*this);
    DrawPage(canvas);
  }
  MainCanvas->Flush();
  SpriteCanvas->Flush();

  ProgressState& p = Game.Progress;
  const float w = float(Width()), h = float(Height());
  if (p.Health != p.LastHealth) p.BorderColor = FLASH_COLOUR;
  if (p.BorderColor > 0) {
    const bool bright = p.BorderStripes && mojo::Rnd(100) < 50;
    canvas.Color(Palette->GetRGBA(p.BorderColor + (bright ? 8 : 0)));
    canvas.DrawRect(0, 0, w, h);
    if (p.BorderStripes) {
      canvas.Color(Palette->GetRGBA(0));
      for (int i = 0; i < 3; ++i) canvas.DrawRect(0, float(mojo::Rnd(h)), w, 50);
    }
    if (mojo::Rnd(100) < p.BorderColor * 5) p.BorderColor = 0;
  }

  const float sx = MARGIN_X, sy = MARGIN_Y, sw = w - 2 * MARGIN_X, sh = h - 2 * MARGIN_Y;
  canvas.Color(mojo::Color(1, 1, 1, 1));
  canvas.DrawRect(sx, sy, sw, sh, MainImage.get());
  if (Flow.Gfx48K) {
    canvas.Color(Palette->GetRGBA(Game.Room.RoomColor));
    canvas.DrawRect(sx, sy, sw, sh, SpriteImage.get(), TintShader.get());
  } else {
    canvas.DrawRect(sx, sy, sw, sh, SpriteImage.get(), PlainShader.get());
  }
  p.LastHealth = p.Health;
}

// A page's routines run in order until one of them changes the page: the next page's
// routines run in the next frame, so a game over or a fall is never undone within a frame.
void MyWindow::DrawPage(mojo::Canvas& canvas) {
  const int page = Flow.CurrentPage;
  for (PageRoutine routine : PageInfo(page).routines) {
    if (!routine) break;
    routine(*this, canvas);
    if (Flow.CurrentPage != page) break;
  }
}

void MyWindow::DrawFadeout() {
  const int n = int(Flow.PageTicks / 8);
  if (n < 16) DrawOverlay(n);
  else SetPage(PAGE_INFO);
}

}  // namespace my2dApp
