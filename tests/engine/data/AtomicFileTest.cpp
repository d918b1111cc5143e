// Files are written whole or not at all: an old file survives every failed write, and no
// temporary is left behind.
#include "engine/data/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

namespace engine {
namespace {

// Binary mode keeps line ends and zero bytes as they are on disk. A file that cannot be opened
// gives an empty string, so comparing with "old" also shows that the file still exists.
std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(AtomicFileTest, AWriteReplacesTheFileWhole) {
  testsupport::TempDir dir;
  const auto file = dir.Path() / "report.json";
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(file, "first", error)) << error;
  // The length has to be given: built from the bare literal, the string would stop at the zero
  // after 6 characters. 6 + 1 + 11 = 18.
  ASSERT_TRUE(WriteFileAtomically(file, std::string("second\0with a zero", 18), error)) << error;
  EXPECT_EQ(Contents(file), std::string("second\0with a zero", 18));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "report.json.tmp"));
}

TEST(AtomicFileTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  testsupport::TempDir dir;
  const auto file = dir.Path() / "plot.svg";
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(file, "old", error)) << error;
  struct Case {
    const char* what;
    std::filesystem::path target;
    TemporaryWriter write;
    const char* named;
  };
  // An empty `write` selects the overload that takes the content itself. `named` is a fragment the
  // error has to contain, and the writer's own reason counts as one.
  const Case cases[] = {
      {"the writer fails half way", file,
       [](const std::filesystem::path& temporary, std::string& why) {
         // The stream is a temporary, so it closes at the end of this statement. The half-written
         // file is therefore on disk when the writer reports failure, and there is something to
         // remove.
         std::ofstream(temporary) << "half";
         why = "the encoder gave up";
         return false;
       },
       "the encoder gave up"},
      {"the folder does not exist", dir.Path() / "missing" / "plot.svg", {}, "missing/plot.svg.tmp"},
      {"the name is a folder", dir.Path(), {}, "cannot move"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    error.clear();
    bool ok =
        c.write ? WriteFileAtomically(c.target, c.write, error) : WriteFileAtomically(c.target, "new", error);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_EQ(Contents(file), "old");
    std::filesystem::path temporary = c.target;
    // += appends to the name without a separator, giving plot.svg.tmp beside the target, where /=
    // would give a file inside a folder.
    temporary += ".tmp";
    EXPECT_FALSE(std::filesystem::exists(temporary));
  }
}

}  // namespace
}  // namespace engine
