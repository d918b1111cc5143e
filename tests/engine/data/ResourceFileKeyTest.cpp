#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/data/Resources.h"

using namespace engine;

namespace {

// The key must be the whole path's normal form for every spelling of a root and of a name, or one
// file would be read twice under two keys (or two files taken for one).
TEST(ResourceFileKeyTest, IsTheWholePathsNormalForm) {
  const char* roots[] = {"/work/assets/Resources",
                         "/work/assets/Resources/",
                         "/work/./assets//Resources",
                         "/work/assets/Levels/../Resources",
                         "assets/Resources",
                         "./assets",
                         ".",
                         "",
                         "/",
                         "..",
                         "../..",
                         "../assets/",
                         "a/b/..",
                         "a/.."};
  const char* names[] = {"GameConfig.json",     "Levels/Level1.json", "Levels/./Level1.json",
                         "Levels//Level1.json", "./Level1.json",      ".json",
                         "a/b/c.json"};
  for (const char* root : roots) {
    const std::filesystem::path r(root);
    const std::string normalRoot = r.lexically_normal().string();
    for (const char* name : names) {
      SCOPED_TRACE(std::string(root) + " + " + name);
      EXPECT_EQ(detail::ResourceFileKey(r, normalRoot, name), (r / name).lexically_normal().string());
    }
  }
}

}  // namespace
