/*
 * Finds out by trying whether a run's output files can be written: CheckOutputPaths passes each
 * path that is set to CanWriteFileAt, which makes and removes a probe file in the target's folder.
 * The target itself is never opened, so a file already there keeps its contents.
 */
#include "app/OutputPaths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fmt/format.h>

namespace digest::app {

bool CanWriteFileAt(const std::string& file, std::string& error) {
  const std::filesystem::path target(file);
  std::error_code ec;
  if (std::filesystem::is_directory(target, ec)) {
    error = "it is a folder";
    return false;
  }
  std::filesystem::path folder = target.parent_path();
  // A bare name such as run.json has an empty parent path, which is not a directory, so the
  // current folder stands in for it.
  if (folder.empty()) folder = ".";
  if (!std::filesystem::is_directory(folder, ec)) {
    error = fmt::format("the folder {} does not exist", folder.string());
    return false;
  }
  // A probe beside the target, as the writers put their temporary file there before renaming it.
  const std::filesystem::path probe =
      folder / fmt::format(".{}.probe-{}", target.filename().string(), getpid());
  // O_EXCL refuses a name that already exists, so what is removed below is a file made here.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = fmt::format("the folder {} does not take new files: {}", folder.string(), std::strerror(errno));
    return false;
  }
  ::close(fd);
  std::filesystem::remove(probe, ec);
  return true;
}

bool CheckOutputPaths(const Options& options, std::string& error) {
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--report", &options.reportFile},
      {"--plot", &options.plotFile},
      {"--screenshot", &options.screenshotFile},
      {"--record", &options.recordFile},
  };
  for (const auto& [option, path] : outputs) {
    // An option left empty asks for no file and cannot fail the check.
    if (path->empty()) continue;
    std::string why;
    if (!CanWriteFileAt(*path, why)) {
      error = fmt::format("{} {} cannot be written: {}", option, *path, why);
      return false;
    }
  }
  return true;
}

}  // namespace digest::app
