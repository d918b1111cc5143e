/*
 * Checks how the default data folder is chosen from environment variables, swapping them per case
 * and putting the old values back.
 */
#include "engine/store/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

// Sets or clears an environment variable for its lifetime.
class ScopedEnv {
 public:
  // A null value means unset, which differs from an empty string.
  ScopedEnv(const char* name, const char* value) : _name(name) {
    // Copied into a string because the later setenv or unsetenv may invalidate getenv's pointer.
    if (const char* old = std::getenv(name)) _old = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (_old) {
      setenv(_name, _old->c_str(), 1);
    } else {
      unsetenv(_name);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Just the pointer is kept, so the name must outlive the object; the test passes string
  // literals.
  const char* _name;
  std::optional<std::string> _old;
};

TEST(DataDirectoryTest, FollowsXdgDataHomeThenHomeThenTheWorkingFolder) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/ann", "/data/xdg/digest"},
      {nullptr, "/home/ann", "/home/ann/.local/share/digest"},
      {"", "/home/ann", "/home/ann/.local/share/digest"},
      {"relative/xdg", "/home/ann", "/home/ann/.local/share/digest"},
      {nullptr, nullptr, "./digest-data"},
      {nullptr, "", "./digest-data"},
  };
  for (const Case& c : cases) {
    // Restored at the end of each pass, so one case cannot leak into the next.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DefaultDataDirectory("digest"), std::filesystem::path(c.expected))
        << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
}  // namespace engine
