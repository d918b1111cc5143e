#pragma once
// Standard error of the process, redirected into a temporary file while the object lives (tests of
// what a program writes to the terminal). Not thread-safe: nothing else may redirect stderr meanwhile.
#include <unistd.h>

#include <cstdio>
#include <string>

namespace testsupport {

class StderrCapture {
 public:
  StderrCapture() : _file(std::tmpfile()) {
    std::fflush(stderr);
    _saved = dup(STDERR_FILENO);
    dup2(fileno(_file), STDERR_FILENO);
  }
  ~StderrCapture() { Stop(); }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  std::string Stop() {
    if (_saved >= 0) {
      std::fflush(stderr);
      dup2(_saved, STDERR_FILENO);
      close(_saved);
      _saved = -1;
      std::rewind(_file);
      for (int c; (c = std::fgetc(_file)) != EOF;) _text += static_cast<char>(c);
      std::fclose(_file);
    }
    return _text;
  }

 private:
  std::FILE* _file;
  int _saved = -1;
  std::string _text;
};

}  // namespace testsupport
