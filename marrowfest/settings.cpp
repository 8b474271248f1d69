// The settings file: window placement, the version that wrote it and the key bindings.
#include <algorithm>

#include "marrowfest/mywindow.h"
#include "platform/filesystem.h"
#include "platform/maths.h"
#include "platform/strings.h"

namespace my2dApp {

namespace {
const std::string DESKTOP = "DesktopWindow";
const std::string WINDOW = "Window";
const std::string KEYS = "Keys";

struct SavedFrame {
  int x, y, width, height;
};

// A frame value the display can show, else its default with a message: a hand-edited or
// foreign file (a window of 34464 pixels, a place far off the screen) would otherwise give
// a window out of sight or too big to draw, which the close then saves back.
int OnDisplay(zindle::UXIni& ini, const std::string& section, const std::string& key, int def, int lo, int hi) {
  const int v = ini.GetInt(section, key, def);
  if (v >= lo && v <= hi) return v;
  mojo::Print("settings: " + section + " " + key + "=" + mojo::Str(v) + " is outside the display (" +
              mojo::Str(lo) + " to " + mojo::Str(hi) + "); " + mojo::Str(def) + " is used");
  return def;
}

// A section's frame: the place on the display, the size at most the display's.
SavedFrame ReadFrame(zindle::UXIni& ini, const std::string& section, const SavedFrame& def, int displayW,
                     int displayH) {
  return {OnDisplay(ini, section, "X", def.x, 0, displayW - 1), OnDisplay(ini, section, "Y", def.y, 0, displayH - 1),
          OnDisplay(ini, section, "Width", def.width, 1, displayW),
          OnDisplay(ini, section, "Height", def.height, 1, displayH)};
}
}  // namespace

void MyWindow::LoadIni() {
  const std::string path = mojo::DataDir() + Name;
  mojo::Print("load ini:" + path);
  Settings = std::make_unique<zindle::UXIni>(path);
  Settings->Load();
  zindle::UXIni& ini = *Settings;
  const std::string version = ini.GetString("Version", "Current", "1.01");
  Keys.WindowedX = 50;
  Keys.WindowedY = 50;
  Keys.WindowedWidth = WINDOW_WIDTH;
  Keys.WindowedHeight = WINDOW_HEIGHT;
  Keys.InFullscreen = false;

  if (ini.GetInt(WINDOW, "X", -99) != -99 && version == Ver) {
    // The saved frames are in drawable pixels; the window is placed in window units.
    const float scale = PixelScale() > 0 ? PixelScale() : 1.0f;
    const int displayW = mojo::Trunc(float(DesktopWidth()) * std::max(scale, 1.0f));
    const int displayH = mojo::Trunc(float(DesktopHeight()) * std::max(scale, 1.0f));
    const SavedFrame defaults{50, 50, WINDOW_WIDTH, WINDOW_HEIGHT};
    const SavedFrame desk = ReadFrame(ini, DESKTOP, defaults, displayW, displayH);
    Keys.WindowedX = desk.x;
    Keys.WindowedY = desk.y;
    Keys.WindowedWidth = std::max(desk.width, WINDOW_WIDTH);
    Keys.WindowedHeight = std::max(desk.height, WINDOW_HEIGHT);
    Keys.InFullscreen = ini.GetBool(DESKTOP, "Fullscreen", false);
    mojo::Print("dx= " + mojo::Str(Keys.WindowedX) + " dy= " + mojo::Str(Keys.WindowedY) +
                "  _ww= " + mojo::Str(Keys.WindowedWidth) + " _wh= " + mojo::Str(Keys.WindowedHeight) +
                (Keys.InFullscreen ? "  fc= yes" : "  fc= no"));
    auto place = [&](int x, int y, int w, int h) {
      WindowResize(mojo::Trunc(float(x) / scale), mojo::Trunc(float(y) / scale), mojo::Trunc(float(w) / scale),
                   mojo::Trunc(float(h) / scale));
    };
    if (!Keys.InFullscreen) {
      mojo::Print("not fullscreen");
      auto [x, y, w, h] = ReadFrame(ini, WINDOW, defaults, displayW, displayH);
      if (w == DesktopWidth() && h == DesktopHeight()) {
        w = WINDOW_WIDTH;
        h = WINDOW_HEIGHT;
      }
      if (x == 0 && y == 0) x = y = 50;
      place(x, y, w, h);
    } else {
      mojo::Print("mac fullscreen windowresize");
      place(Keys.WindowedX, Keys.WindowedY, Keys.WindowedWidth, Keys.WindowedHeight);
    }
  }

  Keys.KeyLeft = ini.GetInt(KEYS, "Left", 208);
  Keys.KeyRight = ini.GetInt(KEYS, "Right", 207);
  Keys.KeyUp = ini.GetInt(KEYS, "Up", 210);
  Keys.KeyDown = ini.GetInt(KEYS, "Down", 209);
  Keys.KeyFire = ini.GetInt(KEYS, "Fire1", 32);
  Keys.KeyBack = ini.GetInt(KEYS, "Back", 27);
}

void MyWindow::SaveIni(int x, int y, int width, int height) {
  if (!Settings) return;
  zindle::UXIni& ini = *Settings;
  ini.SetString("Version", "Current", Ver);
  ini.SetInt(DESKTOP, "X", Keys.WindowedX);
  ini.SetInt(DESKTOP, "Y", Keys.WindowedY);
  ini.SetInt(DESKTOP, "Width", Keys.WindowedWidth);
  ini.SetInt(DESKTOP, "Height", Keys.WindowedHeight);
  ini.SetBool(DESKTOP, "Fullscreen", Keys.InFullscreen);
  ini.SetInt(WINDOW, "X", x);
  ini.SetInt(WINDOW, "Y", y);
  ini.SetInt(WINDOW, "Width", width);
  ini.SetInt(WINDOW, "Height", height);
  ini.SetInt(KEYS, "Left", Keys.KeyLeft);
  ini.SetInt(KEYS, "Right", Keys.KeyRight);
  ini.SetInt(KEYS, "Up", Keys.KeyUp);
  ini.SetInt(KEYS, "Down", Keys.KeyDown);
  ini.SetInt(KEYS, "Fire1", Keys.KeyFire);
  ini.SetInt(KEYS, "Back", Keys.KeyBack);
  ini.Save();  // a folder without write access is reported by the settings object
}

void MyWindow::SaveDefaultIni() {
  if (!Settings) return;
  zindle::UXIni& ini = *Settings;
  ini.SetString("Version", "Current", Ver);
  ini.SetInt(DESKTOP, "X", 50);
  ini.SetInt(DESKTOP, "Y", 50);
  ini.SetInt(DESKTOP, "Width", WINDOW_WIDTH);
  ini.SetInt(DESKTOP, "Height", WINDOW_HEIGHT);
  ini.SetBool(DESKTOP, "Fullscreen", false);
  ini.SetInt(WINDOW, "X", 50);
  ini.SetInt(WINDOW, "Y", 50);
  ini.SetInt(WINDOW, "Width", WINDOW_WIDTH);
  ini.SetInt(WINDOW, "Height", WINDOW_HEIGHT);
  ini.Save();  // a folder without write access is reported by the settings object
  Quit();
}

}  // namespace my2dApp
