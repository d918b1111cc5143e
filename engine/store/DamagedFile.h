#pragma once
// Moving a damaged database out of the way without losing it.
#include <filesystem>
#include <string>

namespace engine {

struct MoveAsideResult {
  bool ok = false;
  std::filesystem::path movedTo;  // the new name of the file itself
  std::string error;              // why the move failed, when it did
};

// Renames `file` to "<file>.damaged-<UTC time>" (with a counter if that name is taken) and its
// SQLite companions (-wal, -shm, -journal) to the same new name plus their suffix, so they stay a
// set. Nothing is ever deleted.
[[nodiscard]] MoveAsideResult MoveAsideDamaged(const std::filesystem::path& file);

// Copies `file` to "<file>.damaged-<UTC time>" (with a counter if that name is taken), for a file
// that must stay in place (a write-ahead log the open database still uses).
[[nodiscard]] MoveAsideResult CopyAsideDamaged(const std::filesystem::path& file);

}  // namespace engine
