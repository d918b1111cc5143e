// The headless executable runs the game without the window libraries, and without the HTTP client's
// while no remote address is given: the dynamic loader's own account of what it loaded
// (LD_DEBUG=libs) names neither SDL nor cpp-httplib and OpenSSL, where the desktop build names SDL.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/support/TempDir.h"

namespace {

struct Ran {
  int code = -1;
  std::string loaderLog;  // stderr and stdout, with the loader's lines
};

Ran RunWithLoaderLog(const std::string& executable, const testsupport::TempDir& dir) {
  const std::string command = "LD_DEBUG=libs '" + executable + "' --headless --frames 2 --data-dir '" +
                              (dir.Path() / "save").string() + "' 2>&1";
  Ran ran;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return ran;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) ran.loaderLog.append(buffer, n);
  const int status = pclose(pipe);
  ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

TEST(HeadlessExecutableTest, PlaysWithoutLoadingTheWindowOrHttpLibraries) {
  testsupport::TempDir dir;
  const Ran ran = RunWithLoaderLog(DIGEST_HEADLESS_EXECUTABLE, dir);
  ASSERT_EQ(ran.code, 0) << ran.loaderLog;
  // The log is the loader's: it names the libraries it did load.
  ASSERT_NE(ran.loaderLog.find("libsqlite3"), std::string::npos) << ran.loaderLog;
  EXPECT_EQ(ran.loaderLog.find("libSDL2"), std::string::npos);
  EXPECT_EQ(ran.loaderLog.find("libcpp-httplib"), std::string::npos);
  EXPECT_EQ(ran.loaderLog.find("libssl"), std::string::npos);
  EXPECT_NE(ran.loaderLog.find("ran 2 frames"), std::string::npos) << ran.loaderLog;
}

#ifdef DIGEST_HAS_DESKTOP
TEST(HeadlessExecutableTest, TheDesktopBuildLoadsThem) {
  testsupport::TempDir dir;
  const Ran ran = RunWithLoaderLog(DIGEST_EXECUTABLE, dir);
  ASSERT_EQ(ran.code, 0) << ran.loaderLog;
  EXPECT_NE(ran.loaderLog.find("libSDL2"), std::string::npos);
}
#endif

}  // namespace
