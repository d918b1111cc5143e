/*
 * Sets a damaged database file aside under a timestamped name, either by renaming it together with
 * its SQLite companions or by copying it alone. Both ways build the name from the UTC time, count
 * up until it is free, and report a failed rename or copy as text in the result.
 */
#include "engine/store/DamagedFile.h"

#include <fmt/format.h>

#include <array>
#include <chrono>
#include <ctime>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

constexpr std::array<std::string_view, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

// Resolution is one second, so two calls within a second give the same stamp and the callers need
// their counter.
std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Checks the companion names too, because a rename replaces an existing file on POSIX.
// symlink_status does not follow links, so a dangling link also counts as taken.
bool NameTaken(const std::filesystem::path& base) {
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(base, ec))) return true;
  for (std::string_view suffix : kCompanionSuffixes) {
    std::filesystem::path companion = base;
    companion += suffix;
    if (std::filesystem::exists(std::filesystem::symlink_status(companion, ec))) return true;
  }
  return false;
}

}  // namespace

MoveAsideResult MoveAsideDamaged(const std::filesystem::path& file) {
  MoveAsideResult result;
  const std::string stem = file.string() + ".damaged-" + UtcStamp();
  std::filesystem::path target = stem;
  // Tries the plain stem first, then stem-2, stem-3 and so on.
  for (int n = 2; NameTaken(target); ++n) target = fmt::format("{}-{}", stem, n);

  std::error_code ec;
  std::filesystem::rename(file, target, ec);
  if (ec) {
    result.error = fmt::format("renaming {} to {} failed: {}", file.string(), target.string(), ec.message());
    return result;
  }
  // Set before the companions move, so a failure below still tells where the file went, with ok
  // left false.
  result.movedTo = target;
  for (std::string_view suffix : kCompanionSuffixes) {
    std::filesystem::path from = file, to = target;
    from += suffix;
    to += suffix;
    if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) continue;
    std::filesystem::rename(from, to, ec);
    if (ec) {
      // A stray journal next to a fresh database would be replayed into it, so this is a failure.
      result.error = fmt::format("moved {} to {}, but renaming {} failed: {}", file.string(), target.string(),
                                 from.string(), ec.message());
      return result;
    }
  }
  result.ok = true;
  return result;
}

MoveAsideResult CopyAsideDamaged(const std::filesystem::path& file) {
  MoveAsideResult result;
  const std::string stem = file.string() + ".damaged-" + UtcStamp();
  std::filesystem::path target = stem;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n)
    target = fmt::format("{}-{}", stem, n);
  // Without options copy_file refuses an existing target instead of overwriting it.
  std::filesystem::copy_file(file, target, ec);
  if (ec) {
    result.error = fmt::format("copying {} to {} failed: {}", file.string(), target.string(), ec.message());
    return result;
  }
  result.movedTo = target;
  result.ok = true;
  return result;
}

}  // namespace engine
