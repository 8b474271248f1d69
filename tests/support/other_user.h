// Running a piece of a test as another user: root opens and changes what an ordinary user
// may not, so a refusal (a read-only file, an account without a home) shows only as one.
#pragma once
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

namespace marrow_test {

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// Runs f in a forked child under the user and group id `id` (no other groups) and answers
// what f answered: "" for success, else what went wrong, for the test to report. Only
// root can switch users; the caller checks RunningAsRoot first. f must not use gtest's
// assertions, which would be lost with the child.
inline std::string AsUser(unsigned id, const std::function<std::string()>& f) {
  std::cout.flush();
  std::fflush(stdout);
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid < 0) return "no fork";
  if (pid == 0) {
    ::close(pipeFds[0]);
    std::string said = "could not become user " + std::to_string(id);
    if (::setgroups(0, nullptr) == 0 && ::setgid(gid_t(id)) == 0 && ::setuid(uid_t(id)) == 0) said = f();
    size_t done = 0;
    while (done < said.size()) {
      ssize_t n = ::write(pipeFds[1], said.data() + done, said.size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string said;
  char buf[512];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0) said.append(buf, size_t(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    said += " (the child ended with status " + std::to_string(status) + ")";
  return said;
}

}  // namespace marrow_test
