#include "engine/data/JsonFile.h"

#include <algorithm>

#include "engine/data/QuickJson.h"
#include "engine/data/WholeFile.h"

namespace engine {
namespace {

// Only listens for the error: where it is and what the parser said. The parser reports range
// errors (1e400) through the same call as syntax errors, with the token's byte offset.
struct ErrorFinder : nlohmann::json_sax<Json> {
  size_t position = 0;
  std::string what;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& ex) override {
    // `at` counts the characters read. A syntax error is at the last one; a number out of range is
    // the token just read, which starts `token.size()` characters back.
    if (dynamic_cast<const nlohmann::detail::parse_error*>(&ex))
      position = at > 0 ? at - 1 : 0;
    else
      position = at >= token.size() ? at - token.size() : 0;
    what = ex.what();
    return false;
  }
};

// "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." keeps only
// what follows the last ": " of the prefix, since the place is given separately.
std::string WithoutPrefix(const std::string& what) {
  std::string_view text = what;
  if (text.starts_with("[json.exception.")) {
    if (size_t close = text.find("] "); close != std::string_view::npos) text.remove_prefix(close + 2);
    if (text.starts_with("parse error")) {
      if (size_t colon = text.find(": "); colon != std::string_view::npos) text.remove_prefix(colon + 2);
    }
  }
  return std::string(text);
}

std::string Place(std::string_view text, size_t position) {
  const size_t at = std::min(position, text.size());
  size_t line = 1, column = 1;
  for (size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return fmt::format("line {}, column {}", line, column);
}

}  // namespace

Json ParseJsonText(std::string_view text, const std::string& display) {
  if (std::optional<Json> quick = QuickParseJson(text)) return std::move(*quick);
  try {
    return Json::parse(text);
  } catch (const Json::exception&) {
    ErrorFinder finder;
    Json::sax_parse(text, &finder);
    if (finder.what.empty()) throw DataError(display + ": not valid JSON");
    throw DataError(fmt::format("{}: {}: not valid JSON: {}", display, Place(text, finder.position),
                                WithoutPrefix(finder.what)));
  }
}

Json ReadJsonFile(const std::filesystem::path& file, const std::string& display) {
  std::string text;
  switch (ReadWholeFile(file, text)) {
    case WholeFileRead::CannotOpen:
      throw DataError(fmt::format("{}: cannot open {}", display, file.string()));
    case WholeFileRead::ReadFailed:
      throw DataError(fmt::format("{}: reading {} failed", display, file.string()));
    case WholeFileRead::Ok:
      break;
  }
  return ParseJsonText(text, display);
}

}  // namespace engine
