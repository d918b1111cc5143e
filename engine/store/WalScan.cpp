/*
 * Reads a whole write-ahead log into memory and works out which frames a recovery accepts and
 * which later commits it drops. The header is validated first: it supplies the page size, the
 * salts that mark the log's generation, and the starting checksum. Each frame's checksum goes on
 * from the frame before, so frames can be verified only in order and the first mismatch ends the
 * accepted run. Beyond it, only salts and commit marks are looked at.
 */
#include "engine/store/WalScan.h"

#include <string>

#include "engine/data/WholeFile.h"

namespace engine {
namespace {

// The two magics differ in the lowest bit, which selects the byte order of the checksum words. The
// header and frame fields are read as big-endian either way.
constexpr std::uint32_t kMagicLittle = 0x377f0682;
constexpr std::uint32_t kMagicBig = 0x377f0683;
constexpr size_t kHeaderBytes = 32;
constexpr size_t kFrameHeaderBytes = 24;

std::uint32_t BigEndian(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// SQLite's WAL checksum: over 32-bit words in pairs, in the byte order the magic names, going on
// from `s` (the running sums).
void Checksum(const std::uint8_t* data, size_t bytes, bool bigEndian, std::uint32_t s[2]) {
  // A tail shorter than 8 bytes would be ignored; the lengths passed here, 24, 8 and the page
  // size, are multiples of 8.
  for (size_t i = 0; i + 8 <= bytes; i += 8) {
    std::uint32_t x0, x1;
    if (bigEndian) {
      x0 = BigEndian(data + i);
      x1 = BigEndian(data + i + 4);
    } else {
      x0 = std::uint32_t{data[i]} | (std::uint32_t{data[i + 1]} << 8) | (std::uint32_t{data[i + 2]} << 16) |
           (std::uint32_t{data[i + 3]} << 24);
      x1 = std::uint32_t{data[i + 4]} | (std::uint32_t{data[i + 5]} << 8) |
           (std::uint32_t{data[i + 6]} << 16) | (std::uint32_t{data[i + 7]} << 24);
    }
    s[0] += x0 + s[1];
    // Uses the s[0] just updated, so the order matters: from sums 0, 0 the words 1, 2 give 1, then
    // 2 + 1 = 3.
    s[1] += x1 + s[0];
  }
}

}  // namespace

WalScan ScanWriteAheadLog(const std::filesystem::path& wal) {
  WalScan scan;
  std::string bytes;
  if (ReadWholeFile(wal, bytes) != WholeFileRead::Ok) return scan;
  scan.bytes = bytes.size();
  scan.present = !bytes.empty();
  if (bytes.size() < kHeaderBytes) return scan;

  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::uint8_t* header = data;
  const std::uint32_t magic = BigEndian(header);
  const std::uint32_t pageSize = BigEndian(header + 8);
  const bool bigEndian = magic == kMagicBig;
  std::uint32_t sums[2] = {0, 0};
  Checksum(header, 24, bigEndian, sums);
  scan.headerValid = (magic == kMagicLittle || magic == kMagicBig) && BigEndian(header + 4) == 3007000 &&
                     pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0 &&
                     sums[0] == BigEndian(header + 24) && sums[1] == BigEndian(header + 28);
  if (!scan.headerValid) return scan;

  const std::uint32_t salt1 = BigEndian(header + 16), salt2 = BigEndian(header + 20);
  const size_t frameBytes = kFrameHeaderBytes + pageSize;
  // The division drops a partly written last frame: with 4096-byte pages a frame takes 4120 bytes,
  // so a file of 8372 bytes has 2 whole frames.
  scan.frames = (bytes.size() - kHeaderBytes) / frameBytes;
  bool intact = true;
  for (size_t i = 0; i < scan.frames; ++i) {
    const std::uint8_t* frame = data + kHeaderBytes + i * frameBytes;
    const bool ours = BigEndian(frame + 8) == salt1 && BigEndian(frame + 12) == salt2;
    const bool commit = BigEndian(frame + 4) != 0;
    if (intact) {
      std::uint32_t next[2] = {sums[0], sums[1]};
      // The checksum covers the first 8 bytes of the frame header and the page, not the salts or
      // the stored sums.
      Checksum(frame, 8, bigEndian, next);
      Checksum(frame + kFrameHeaderBytes, pageSize, bigEndian, next);
      if (ours && BigEndian(frame) != 0 && next[0] == BigEndian(frame + 16) &&
          next[1] == BigEndian(frame + 20)) {
        sums[0] = next[0];
        sums[1] = next[1];
        // Moves only at a commit: with commits at frames 2 and 5 and a bad frame 7, it ends at 5
        // although frame 6 is intact.
        if (commit) scan.recoverable = i + 1;
        continue;
      }
      // Never set back, since later checksums build on this frame. The frame itself still falls
      // through to the count below. One with other salts ends the run too, but adds no lost
      // commit.
      intact = false;
      scan.firstBadFrame = i + 1;
    }
    // Past the fault: frames of this log's generation that end a commit are commits recovery drops.
    // Frames with other salts are left from before the log last started over: no loss.
    if (ours && commit) ++scan.lostCommits;
  }
  return scan;
}

}  // namespace engine
