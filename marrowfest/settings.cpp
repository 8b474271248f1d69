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
    Keys.WindowedX = ini.GetInt(DESKTOP, "X", 50);
    Keys.WindowedY = ini.GetInt(DESKTOP, "Y", 50);
    Keys.WindowedWidth = std::max(ini.GetInt(DESKTOP, "Width", WINDOW_WIDTH), WINDOW_WIDTH);
    Keys.WindowedHeight = std::max(ini.GetInt(DESKTOP, "Height", WINDOW_HEIGHT), WINDOW_HEIGHT);
    Keys.InFullscreen = ini.GetBool(DESKTOP, "Fullscreen", false);
    mojo::Print("dx= " + mojo::Str(Keys.WindowedX) + " dy= " + mojo::Str(Keys.WindowedY) +
                "  _ww= " + mojo::Str(Keys.WindowedWidth) + " _wh= " + mojo::Str(Keys.WindowedHeight) +
                (Keys.InFullscreen ? "  fc= yes" : "  fc= no"));
    // The saved frames are in drawable pixels; the window is placed in window units.
    const float scale = PixelScale() > 0 ? PixelScale() : 1.0f;
    auto place = [&](int x, int y, int w, int h) {
      WindowResize(mojo::Trunc(float(x) / scale), mojo::Trunc(float(y) / scale), mojo::Trunc(float(w) / scale),
                   mojo::Trunc(float(h) / scale));
    };
    if (!Keys.InFullscreen) {
      mojo::Print("not fullscreen");
      int x = ini.GetInt(WINDOW, "X", 50), y = ini.GetInt(WINDOW, "Y", 50);
      int w = ini.GetInt(WINDOW, "Width", WINDOW_WIDTH), h = ini.GetInt(WINDOW, "Height", WINDOW_HEIGHT);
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
