// The program: the application, the game window, the run loop. The toolkit's and the sound
// engine's file constants are compile-time, so there is nothing to initialise before them.
// SIGINT and SIGTERM reach the window as a close, which saves the settings and quits.
// Quitting returns from Run: the window (with the synthesizer and its threads) is destroyed
// before exit destroys the statics it uses.
#include "marrowfest/mywindow.h"
#include "platform/app.h"

int main() {
  // Kept until the process ends, as the test programs keep theirs: tearing the GL context
  // down unloads the driver, whose own allocations the leak checker then cannot trace.
  mojo::AppInstance& app = *new mojo::AppInstance;
  my2dApp::MyWindow window;
  if (!window.Ready()) return 1;  // the missing asset has been named
  // The first frame compiles the shaders and uploads the glyph sheets; drawing it before the
  // loop starts feeding the audio device keeps that pause from starving the device.
  app.UpdateWindows();
  app.Run();
  return 0;
}
