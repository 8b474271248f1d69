// An X display of a test's own: Xvfb and, when asked, a window manager that frames windows
// (openbox) on it, whose keys are Alt+F4 (close) and Super+F11 (fullscreen and back). Both
// go with the object, and with the process that started them.
#pragma once
#include <sys/types.h>

#include <string>

namespace marrow_test {

// True when the program is in a folder of PATH.
bool OnPath(const std::string& program);

// Starts Xvfb on a display of its own: the display's name (":N"), or "" when it could not
// start (or said nothing for a minute). pid is the server's, 0 when none is left running.
std::string StartXServer(pid_t& pid);

class Desktop {
 public:
  explicit Desktop(bool windowManager);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  bool Ok() const { return why_.empty(); }
  const std::string& Why() const { return why_; }  // what could not start
  const std::string& Display() const { return display_; }

 private:
  pid_t server_ = 0, manager_ = 0;
  std::string display_, why_, config_;
};

}  // namespace marrow_test
