#pragma once
// A storage of texts under text keys that persists on its own, such as the browser's local storage:
// every call takes effect at once and survives a reload of the page. It may be shared with other
// programs (keys outside the caller's own are none of its business), may refuse a write when full,
// and may be unavailable altogether. Main thread only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ITextStorage {
 public:
  virtual ~ITextStorage() = default;

  // False with `why` filled when the storage cannot be used at all (the user turned it off, say).
  [[nodiscard]] virtual bool Available(std::string& why) = 0;
  // Every key present now, in no particular order.
  [[nodiscard]] virtual std::vector<std::string> Keys() = 0;
  [[nodiscard]] virtual std::optional<std::string> Get(std::string_view key) = 0;
  // False with `error` filled when the write was refused (the storage is full); nothing changed then.
  [[nodiscard]] virtual bool Set(std::string_view key, std::string_view value, std::string& error) = 0;
  virtual void Remove(std::string_view key) = 0;
  // Where the texts live, for messages ("the browser's local storage").
  [[nodiscard]] virtual std::string Location() const = 0;
};

}  // namespace engine
