// The program: the application, the game window, the run loop. The toolkit's and the sound
// engine's file constants are compile-time, so there is nothing to initialise before them.
// SIGINT and SIGTERM reach the window as a close, which saves the settings and quits.
#include "marrowfest/mywindow.h"
#include "platform/app.h"

int main() {
  mojo::AppInstance app;
  my2dApp::MyWindow window;
  if (!window.Ready()) return 1;  // the missing asset has been named
  // The first frame compiles the shaders and uploads the glyph sheets; drawing it before the
  // loop starts feeding the audio device keeps that pause from starving the device.
  app.UpdateWindows();
  app.Run();
}
