#pragma once
// What a SQLite write-ahead log holds, read by the file format (the WAL layout of SQLite's file
// format document) without SQLite: the frames a recovery will accept (up to the first one whose
// salts or checksum do not match, ending at the last commit among them), and the commits written
// after those that recovery will drop. Those are lost when the log is damaged: garbage written into
// it, or frames of a commit overwritten.
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace engine {

struct WalScan {
  bool present = false;      // the file exists and is not empty
  bool headerValid = false;  // its header's magic, version, page size and checksum hold
  std::uint64_t bytes = 0;
  size_t frames = 0;         // whole frames in the file
  size_t recoverable = 0;    // frames up to and with the last commit a recovery accepts
  size_t lostCommits = 0;    // commits after those, of this log's generation, that it drops
  size_t firstBadFrame = 0;  // 1-based; 0 when every frame of the generation checks out
};

// Reads `wal` (the "-wal" file beside a database). Missing or unreadable reads as not present.
[[nodiscard]] WalScan ScanWriteAheadLog(const std::filesystem::path& wal);

}  // namespace engine
