#pragma once
// Runs a shell command to its end and keeps what it wrote (stdout and stderr, when the command
// sends stderr along with 2>&1), for tests that start the executables themselves.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testsupport {

struct ProgramRun {
  int code = -1;  // the exit code; -1 when it could not start or did not exit
  std::string output;
};

inline ProgramRun RunCapturingOutput(const std::string& command) {
  ProgramRun ran;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return ran;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) ran.output.append(buffer, n);
  const int status = pclose(pipe);
  ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

}  // namespace testsupport
