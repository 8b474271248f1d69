#include "support/desktop.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

extern char** environ;

namespace marrow_test {

namespace {

// Reads one line from fd, the ready pipe of a helper this process started and holds no write
// end of: however long the helper takes to start (a machine that gives this process little
// time), its line or its exit, which ends the pipe, comes; a bound here would fail a slow start.
std::string ReadLine(int fd) {
  std::string line;
  char c = 0;
  for (;;) {
    const ssize_t n = read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n != 1 || c == '\n') return line;
    line += c;
  }
}

void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = 0;
}

}  // namespace

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

std::string StartXServer(pid_t& pid) {
  int ready[2];
  pid = 0;
  if (pipe(ready) != 0) return "";
  pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close(ready[0]);
    const std::string fd = std::to_string(ready[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ready[1]);
  const std::string number = pid > 0 ? ReadLine(ready[0]) : "";
  close(ready[0]);
  if (number.empty()) Stop(pid);
  return number.empty() ? "" : ":" + number;
}

Desktop::Desktop(bool windowManager) {
  if (!OnPath("Xvfb")) {
    why_ = "no Xvfb";
    return;
  }
  display_ = StartXServer(server_);
  if (display_.empty()) {
    why_ = "Xvfb did not start";
    return;
  }
  if (!windowManager) return;
  if (!OnPath("openbox")) {
    why_ = "no openbox";
    return;
  }
  // Its keys: Alt+F4 closes a window, Super+F11 makes it fullscreen and back, as a player's
  // desktop may.
  config_ = (std::filesystem::temp_directory_path() /
             ("marrow-openbox-" + std::to_string(getpid()) + "-" + display_.substr(1) + ".xml"))
                .string();
  std::ofstream(config_) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<openbox_config xmlns=\"http://openbox.org/3.4/rc\"><keyboard>\n"
                            "<keybind key=\"A-F4\"><action name=\"Close\"/></keybind>\n"
                            "<keybind key=\"W-F11\"><action name=\"ToggleFullscreen\"/></keybind>\n"
                            "</keyboard></openbox_config>\n";
  // The environment is made before the fork: the child only execs.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.push_back(*e);
  env.push_back("DISPLAY=" + display_);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  int ready[2];
  if (pipe(ready) != 0) {
    why_ = "no pipe";
    return;
  }
  manager_ = fork();
  if (manager_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close(ready[0]);
    dup2(ready[1], 1);  // the startup command's line, once it manages the screen
    close(ready[1]);
    const int quiet = open("/dev/null", O_WRONLY);  // its notes on missing menus
    if (quiet >= 0) dup2(quiet, 2);
    const char* argv[] = {"openbox",   "--sm-disable", "--config-file", config_.c_str(),
                          "--startup", "echo ready",   nullptr};
    execvpe("openbox", const_cast<char* const*>(argv), envp.data());
    _exit(127);
  }
  close(ready[1]);
  bool up = false;  // it may say other things first
  for (std::string line = "-"; manager_ > 0 && !up && !line.empty();)
    up = (line = ReadLine(ready[0])) == "ready";
  close(ready[0]);
  if (!up) why_ = "openbox did not start";
}

Desktop::~Desktop() {
  Stop(manager_);
  Stop(server_);
  if (!config_.empty()) std::filesystem::remove(config_);
}

}  // namespace marrow_test
