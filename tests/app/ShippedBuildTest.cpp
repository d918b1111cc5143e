// The executables ./play runs are the release preset's: optimised, with SQLite, libpng, zlib and fmt
// linked in, the headless one with the C++ runtime too, unused sections dropped at link. The rest of
// the suite runs sanitizer builds, which are linked differently, so these run here as they ship:
// the recorded seeded economy, remote values over HTTP through the separately built client module,
// and a screenshot through the windowed build. ./test builds them first; a missing one fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/LocalHttpServer.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;

using Ran = testsupport::ProgramRun;

Ran RunShipped(const std::string& name, const std::string& arguments, bool loaderLog = false) {
  const std::string executable = std::string(DIGEST_RELEASE_APP_DIR) + "/" + name;
  if (!std::filesystem::exists(executable))
    return {-1, executable + " is missing: ./test builds it with the release preset"};
  return testsupport::RunCapturingOutput(std::string(loaderLog ? "LD_DEBUG=libs " : "") + "'" + executable +
                                         "' " + arguments + " 2>&1");
}

json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return in.good() ? json::parse(in, nullptr, false) : json();
}

class ShippedBuildTest : public ::testing::Test {
 protected:
  std::string DataDir() const { return "--data-dir '" + (dir.Path() / "save").string() + "'"; }
  testsupport::TempDir dir;
};

// Optimisation and the other link must not move the game: the same run as the recorded economy.
TEST_F(ShippedBuildTest, TheHeadlessExecutablePlaysTheRecordedEconomy) {
  const json expected = ReadJson(std::string(DIGEST_FIXTURES_DIR) + "/app_economy/greedy-seed7-240s.json");
  ASSERT_TRUE(expected.is_object());
  const auto report = dir.Path() / "report.json";
  const Ran ran = RunShipped("digest_headless",
                             "--headless --autoplay greedy --seconds 240 --dt 0.1 --seed 7 " + DataDir() +
                                 " --report '" + report.string() + "'",
                             true);
  ASSERT_EQ(ran.code, 0) << ran.output;
  for (const char* library :
       {"libSDL2", "libsqlite3", "libpng", "libz.so", "libfmt", "libstdc++", "libdigest_http"})
    EXPECT_EQ(ran.output.find(library), std::string::npos) << library << " was loaded";
  const json r = ReadJson(report);
  ASSERT_TRUE(r.is_object()) << ran.output;
  for (const char* key :
       {"money", "moneyEarned", "payouts", "foodsAdded", "foodsDigested", "upgrades", "events"})
    EXPECT_EQ(r[key], expected[key]) << key;
  for (const char* key : {"backgroundTaps", "offersAccepted", "presses", "purchases"})
    EXPECT_EQ(r["autoplay"][key], expected["autoplay"][key]) << key;
}

// The HTTP client is a module of its own, with the shared C++ runtime, beside an executable with
// the runtime inside it: only plain data crosses between them.
TEST_F(ShippedBuildTest, TheHeadlessExecutableFetchesRemoteValuesThroughTheClientModule) {
  testsupport::LocalHttpServer server(R"({"enable_banner": true})");
  const Ran ran =
      RunShipped("digest_headless",
                 "--headless --seconds 5 " + DataDir() + " --remote-config '" + server.Url() + "'", true);
  ASSERT_EQ(ran.code, 0) << ran.output;
  EXPECT_NE(ran.output.find("libdigest_http"), std::string::npos) << ran.output;
  EXPECT_EQ(server.Requests(), 1);
  const json kept = ReadJson(dir.Path() / "save" / "remote_config.json");
  ASSERT_TRUE(kept.is_object()) << ran.output;
  EXPECT_EQ(kept["active"]["enable_banner"], "true");
}

#ifdef DIGEST_HAS_DESKTOP
// The windowed build draws its text with the TrueType font, whose library binds to the libpng
// inside the executable.
TEST_F(ShippedBuildTest, TheWindowedExecutableWritesAScreenshot) {
  const auto shot = dir.Path() / "shot.png";
  const Ran ran =
      RunShipped("digest", "--headless --seconds 4 " + DataDir() + " --screenshot '" + shot.string() + "'");
  ASSERT_EQ(ran.code, 0) << ran.output;
  std::ifstream in(shot, std::ios::binary);
  char signature[8] = {};
  in.read(signature, sizeof signature);
  ASSERT_TRUE(in.good()) << ran.output;
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  EXPECT_GT(std::filesystem::file_size(shot), 10'000u);
}
#endif

}  // namespace
