// The program: my2dApp::Main (marrowfest/mywindow.cpp). The toolkit's and the sound engine's
// file constants are compile-time, so there is nothing to initialise before it.
// SIGINT, SIGTERM and SIGHUP reach the window as a close, which saves the settings and quits.
// Quitting returns from Run: the window (with the synthesizer and its threads) is destroyed
// before exit destroys the statics it uses.
#include "marrowfest/mywindow.h"

int main() { return my2dApp::Main(); }
