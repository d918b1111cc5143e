#pragma once
// Writing a file whole or not at all, for every file the game and its tools write (reports, plots,
// screenshots, tables). The bytes go to "<file>.tmp" beside the file, which then replaces the file
// in one rename, so a crash, a full disk or a failed write never leaves a half-written file under
// the real name (an earlier file of that name stays as it was). On failure the temporary is
// removed and `error` says what failed, naming the file.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& file, std::string_view contents,
                                       std::string& error);

// For writers that open the file themselves (a PNG encoder): `write` writes the temporary at the
// path it is given and returns false, with its own error, when it fails.
using TemporaryWriter = std::function<bool(const std::filesystem::path& temporary, std::string& error)>;
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& file, const TemporaryWriter& write,
                                       std::string& error);

}  // namespace engine
