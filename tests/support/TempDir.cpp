/*
 * Creates a temporary folder named from a random number and a per-process counter, and removes it
 * with its contents on destruction.
 */
#include <atomic>
#include <random>

#include "tests/support/TempDir.h"

namespace testsupport {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  _path = std::filesystem::temp_directory_path() /
          ("digest-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
  // Taking the error code keeps remove_all from throwing on a file system error inside the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

}  // namespace testsupport
