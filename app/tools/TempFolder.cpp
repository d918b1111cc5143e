/*
 * Tries random names until a directory is created, then keeps either its path or an error text.
 * The destructor deletes only what this object created.
 */
#include "app/tools/TempFolder.h"

#include <fmt/format.h>
#include <unistd.h>  // getpid

#include <random>

namespace digest::app::tools {

TempFolder::TempFolder(const std::string& purpose) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) {
    _error = "no temporary directory: " + ec.message();
    return;
  }
  std::random_device rd;
  // A few attempts: another process may have taken the name.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::filesystem::path p = base / fmt::format("digest-{}-{}-{:08x}", purpose, getpid(), rd());
    if (std::filesystem::create_directory(p, ec)) {
      _path = p;
      return;
    }
    // Without an error, a false result means the directory already exists, so another random name
    // is tried; a real error ends the attempts.
    if (ec) break;
  }
  _error =
      fmt::format("cannot make a folder under {}{}", base.string(), ec ? ": " + ec.message() : std::string());
}

TempFolder::~TempFolder() {
  if (_path.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

}  // namespace digest::app::tools
