/*
 * Both overloads end in one sequence: a callback fills a temporary beside the target, and a rename
 * puts it in the target's place. The text overload only supplies the callback.
 */
#include "engine/data/AtomicFile.h"

#include <fstream>
#include <system_error>

namespace engine {

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view contents, std::string& error) {
  return WriteFileAtomically(
      file,
      [contents](const std::filesystem::path& temporary, std::string& why) {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
          why = "cannot write " + temporary.string();
          return false;
        }
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        // Buffered bytes may reach the disk only at the close, so the stream is tested again after
        // it; a test before would miss a late failure.
        out.close();
        if (!out) {
          why = "writing " + temporary.string() + " failed";
          return false;
        }
        return true;
      },
      error);
}

bool WriteFileAtomically(const std::filesystem::path& file, const TemporaryWriter& write,
                         std::string& error) {
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  // Clean-up failures land here, so they do not replace the cause already stored in `error`.
  std::error_code ignored;
  if (!write(temporary, error)) {
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    error = "cannot move " + temporary.string() + " to " + file.string() + ": " + ec.message();
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return true;
}

}  // namespace engine
