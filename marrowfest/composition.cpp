// Frame composition: the page's routines draw into the two 256 x 192 layers, which are
// composed at that size; the border (with its flash and loading stripes) fills the window and
// the composed picture is scaled into the screen rectangle inside it.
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
  ComposedCanvas->TextureFilteringEnabled(false);

  if (Width() != Flow.LastWidth || Height() != Flow.LastHeight) {
    Flow.LastWidth = Width();
    Flow.LastHeight = Height();
    OnWindowSize(this);
  }

  // What the window's batch held before the page (the window's own clear): anything more is
  // the page's drawing on the window (the intro's tape stripes).
  const size_t windowRecord = canvas.Vertices().size() + canvas.DrawOps().size();
  const int windowFlushes = canvas.FlushCount();
  {
    // Only recording: the layers go to GL below, with the producer free to mix.
    SynthHold hold(*this);
    DrawPage(canvas);
  }
  MainCanvas->Flush();
  SpriteCanvas->Flush();
  const bool pageDrewWindow = canvas.FlushCount() != windowFlushes ||
                              canvas.Vertices().size() + canvas.DrawOps().size() != windowRecord;
  ComposeFrame(canvas, pageDrewWindow);
}

// The window's pixels are written once: the border is a clear (and the loading stripes), the
// screen rectangle one unblended copy of the layers composed at their own size. Where the
// window beneath the screen rectangle is one colour (the window's clear or the border), the
// layers are composed over that colour, with the same blending a pixel as over the window; where
// it is not (the page drew on the window, the loading stripes), they are composed over nothing
// and the result blended over the window: the main layer's pixels are opaque or clear, so that
// gives each pixel what blending the two layers over it in turn gives. The scaled copy is the
// rectangle each layer was scaled over, so every window pixel takes the same texel. Over one
// colour every composed pixel is opaque, so the copy needs no blending: DrawRectCopy, which GL
// writes by a blit rather than shading the window's pixels.
void MyWindow::ComposeFrame(mojo::Canvas& canvas, bool pageDrewWindow) {
  ProgressState& p = Game.Progress;
  const float w = float(Width()), h = float(Height());
  mojo::Color under = ClearColor();
  bool uniform = !pageDrewWindow;
  if (p.Health != p.LastHealth) p.BorderColor = FLASH_COLOUR;
  if (p.BorderColor > 0) {
    const bool bright = p.BorderStripes && mojo::Rnd(100) < 50;
    under = Palette->GetRGBA(p.BorderColor + (bright ? 8 : 0));
    canvas.Clear(under);  // covers all the page drew on the window
    uniform = !p.BorderStripes;
    if (p.BorderStripes) {
      canvas.Color(Palette->GetRGBA(0));
      for (int i = 0; i < 3; ++i) canvas.DrawRect(0, float(mojo::Rnd(h)), w, 50);
    }
    if (mojo::Rnd(100) < p.BorderColor * 5) p.BorderColor = 0;
  }

  mojo::Canvas& c = *ComposedCanvas;
  const float W = float(Resolution.x), H = float(Resolution.y);
  c.Clear(uniform ? under : mojo::Color(0, 0, 0, 0));
  c.Color(mojo::Color(1, 1, 1, 1));
  c.DrawRect(0, 0, W, H, MainImage.get());
  if (Flow.Gfx48K) {
    c.Color(Palette->GetRGBA(Game.Room.RoomColor));
    c.DrawRect(0, 0, W, H, SpriteImage.get(), TintShader.get());
  } else {
    c.DrawRect(0, 0, W, H, SpriteImage.get(), PlainShader.get());
  }
  c.Flush();

  const float sx = MARGIN_X, sy = MARGIN_Y, sw = w - 2 * MARGIN_X, sh = h - 2 * MARGIN_Y;
  canvas.Color(mojo::Color(1, 1, 1, 1));
  if (uniform) canvas.DrawRectCopy(sx, sy, sw, sh, ComposedImage.get());
  else canvas.DrawRect(sx, sy, sw, sh, ComposedImage.get());
  if (Flow.Gfx48K) canvas.Color(Palette->GetRGBA(Game.Room.RoomColor));  // as the tint left it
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
