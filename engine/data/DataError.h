#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A data file that does not parse, names an unknown type or field, or points nowhere. The message
// names the file and the place ("Scenes/Game.json: /objects/3/components/0/fields/speed: ...").
// Errors raised at a place also keep the three parts apart, for tools that list problems.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  DataError(std::string file, std::string place, std::string what)
      : std::runtime_error(file + ": " + place + ": " + what),
        _file(std::move(file)),
        _place(std::move(place)),
        _what(std::move(what)) {}

  // Empty when the error was raised without a place (a file that cannot be opened or parsed).
  [[nodiscard]] const std::string& File() const { return _file; }
  [[nodiscard]] const std::string& Place() const { return _place; }
  [[nodiscard]] const std::string& What() const { return _what; }

 private:
  std::string _file;
  std::string _place;
  std::string _what;
};

}  // namespace engine
