#pragma once
// A quick reader for the JSON of data files: the start-up reads some twenty of them, and the general
// parser's character-by-character lexer was a fifth of a one-frame run. It accepts only text the
// general parser accepts too and builds the same document (the same kinds of numbers, the same
// values); anything it does not handle (a \u escape, a number out of range, nesting past 256
// levels, a byte-order mark, any error at all) makes it give up, and the caller parses the text
// the general way, which also words the error.
#include <optional>
#include <string_view>

#include "engine/data/Serde.h"

namespace engine {

[[nodiscard]] std::optional<Json> QuickParseJson(std::string_view text);

}  // namespace engine
