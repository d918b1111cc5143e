#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A data file that does not parse, names an unknown type or field, or points nowhere. The message
// names the file and the place ("Scenes/Game.json: /objects/3/components/0/fields/speed: ...").
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
