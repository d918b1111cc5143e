#pragma once
// Reading a file whole, with one read for a file whose size is known: a start reads a few dozen small
// files, and a file stream (its first use sets up the stream library's locale) costs more than
// parsing most of them.
#include <filesystem>
#include <string>

namespace engine {

enum class WholeFileRead { Ok, CannotOpen, ReadFailed };

// Fills `bytes` with the file's contents; a file that grows meanwhile is read to its end all the same.
[[nodiscard]] WholeFileRead ReadWholeFile(const std::filesystem::path& file, std::string& bytes);

}  // namespace engine
