// A tool run as a whole process for the tool benchmarks: its output in a file, the
// time from the spawn to its exit, names from an empty table and the network on loopback.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace gavrix::bench {

struct Run {
  double ms = 0;
  int code = -1;
  std::string out;
};

// Starts the program with its output (and, when asked, its errors) in a file; the time is from
// the spawn to its exit.
inline Run Spawn(const std::vector<std::string>& args, bool withErrors = false) {
  char outPath[] = "/tmp/gavrix-bench-XXXXXX";
  const int out = mkstemp(outPath);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  if (withErrors)
    posix_spawn_file_actions_adddup2(&actions, out, STDERR_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Names from an empty table only, and the network kept on loopback.
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  static char kTestHosts[] = "GAVRIX_TEST_HOSTS=";
  env.push_back(kTestHosts);
  env.push_back(nullptr);
  Run r;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  lseek(out, 0, SEEK_SET);
  char buf[4096];
  ssize_t n;
  while ((n = read(out, buf, sizeof buf)) > 0) r.out.append(buf, static_cast<size_t>(n));
  close(out);
  unlink(outPath);
  return r;
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace gavrix::bench
