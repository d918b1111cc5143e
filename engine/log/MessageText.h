#pragma once
// Values from outside (a type name in a data file, a stored key, a command-line argument) quoted in
// a message are cut to a readable length, so a damaged file cannot turn one log line into megabytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr size_t kMessageValueLimit = 80;

// `text` itself when it has at most `limit` bytes; otherwise its first bytes (never splitting a
// UTF-8 character) followed by "... (N bytes)".
[[nodiscard]] std::string CutForMessage(std::string_view text, size_t limit = kMessageValueLimit);

}  // namespace engine
