// The headless executable runs the game without the window libraries, and without the HTTP client's
// while no remote address is given: the dynamic loader's own account of what it loaded
// (LD_DEBUG=libs) names neither SDL nor cpp-httplib and OpenSSL, where the desktop build names SDL.
// SQLite, libpng, zlib and fmt are inside it (and the C++ library, where it is built so), so the
// loader loads none of them either; the HTTP client module is still loaded for an address.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/LocalHttpServer.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace {

struct Ran {
  int code = -1;
  std::string loaderLog;  // stderr and stdout, with the loader's lines
};

Ran RunWithLoaderLog(const std::string& executable, const testsupport::TempDir& dir,
                     const std::string& runArguments = "--frames 2") {
  const std::string command = "LD_DEBUG=libs '" + executable + "' --headless --data-dir '" +
                              (dir.Path() / "save").string() + "' " + runArguments + " 2>&1";
  testsupport::ProgramRun run = testsupport::RunCapturingOutput(command);
  return {run.code, std::move(run.output)};
}

TEST(HeadlessExecutableTest, PlaysWithoutLoadingTheWindowOrHttpLibraries) {
  testsupport::TempDir dir;
  const Ran ran = RunWithLoaderLog(DIGEST_HEADLESS_EXECUTABLE, dir);
  ASSERT_EQ(ran.code, 0) << ran.loaderLog;
  // The log is the loader's: it names the libraries it did load.
  ASSERT_NE(ran.loaderLog.find("libc.so"), std::string::npos) << ran.loaderLog;
  for (const char* library :
       {"libSDL2", "libcpp-httplib", "libssl", "libdigest_http", "libsqlite3", "libpng", "libz.so", "libfmt"})
    EXPECT_EQ(ran.loaderLog.find(library), std::string::npos) << library << " was loaded";
#ifdef DIGEST_HEADLESS_STATIC_CXX_RUNTIME
  EXPECT_EQ(ran.loaderLog.find("libstdc++"), std::string::npos) << "the C++ library was loaded";
#endif
  EXPECT_NE(ran.loaderLog.find("ran 2 frames"), std::string::npos) << ran.loaderLog;
}

// Remote values from an address load the HTTP client module (and its libraries) in the run that
// asks (the start-up fetches them a few game seconds in), which gets them and keeps them.
TEST(HeadlessExecutableTest, LoadsTheHttpClientForRemoteValuesFromAnAddress) {
  testsupport::TempDir dir;
  testsupport::LocalHttpServer server(R"({"enable_banner": true})");
  const Ran ran =
      RunWithLoaderLog(DIGEST_HEADLESS_EXECUTABLE, dir, "--seconds 5 --remote-config '" + server.Url() + "'");
  ASSERT_EQ(ran.code, 0) << ran.loaderLog;
  EXPECT_NE(ran.loaderLog.find("libdigest_http"), std::string::npos) << ran.loaderLog;
  EXPECT_NE(ran.loaderLog.find("libcpp-httplib"), std::string::npos) << ran.loaderLog;
  EXPECT_EQ(server.Requests(), 1);
  std::ifstream kept(dir.Path() / "save" / "remote_config.json");
  ASSERT_TRUE(kept.good()) << ran.loaderLog;
  EXPECT_EQ(nlohmann::json::parse(kept)["active"]["enable_banner"], "true");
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
