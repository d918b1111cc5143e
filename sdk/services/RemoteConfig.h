#pragma once
// The app-services platform's remote configuration: defaults registered by the game, values fetched
// from a source, activated on request, and read by key.
//
// A read answers with the last activated fetched value of the key if there is one, else with the
// registered default, else with an empty value. The asynchronous operations run one after another
// on the service's own thread, and their continuations run there too, off the main thread: a
// continuation may call the service (and the log), nothing else. GetValue, GetDefaultValue and
// LastFetchStatus are safe on any thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sdk {

enum class TaskStatus { Completed, Failed };
[[nodiscard]] std::string_view TaskStatusName(TaskStatus status);

enum class FetchStatus : int32_t { Success = 0, Failure = 1, Pending = 2 };
[[nodiscard]] std::string_view FetchStatusName(FetchStatus status);

enum class ValueSource { Static, Default, Remote };

// One value as the service holds it: a text, read as a boolean, a number or a text on request.
class ConfigValue {
 public:
  ConfigValue() = default;  // the empty value: no default, nothing fetched
  ConfigValue(std::string text, ValueSource source) : _text(std::move(text)), _source(source) {}

  [[nodiscard]] ValueSource Source() const { return _source; }
  [[nodiscard]] bool IsEmptyValue() const { return _source == ValueSource::Static; }
  [[nodiscard]] const std::string& StringValue() const { return _text; }
  // "true"/"false"/"1"/"0" in any case; the empty value reads as false; anything else as none.
  [[nodiscard]] std::optional<bool> BooleanValue() const;
  // The whole text as a decimal number (also "inf" or "nan"); the empty value reads as 0; anything
  // else as none.
  [[nodiscard]] std::optional<double> DoubleValue() const;

  bool operator==(const ConfigValue&) const = default;

 private:
  std::string _text;
  ValueSource _source = ValueSource::Static;
};

using RemoteDefault = std::variant<std::string, int64_t, bool, double>;
// The service's text of a default: decimal for numbers (shortest exact form), "true"/"false".
[[nodiscard]] std::string RemoteDefaultText(const RemoteDefault& value);

class IRemoteConfig {
 public:
  using Continuation = std::function<void(TaskStatus)>;
  virtual ~IRemoteConfig() = default;

  // Replaces the registered defaults. A key given twice keeps its last value.
  virtual void SetDefaultsAsync(std::vector<std::pair<std::string, RemoteDefault>> defaults,
                                Continuation continuation) = 0;
  // Fetches from the source unless values fetched from it less than `cacheSeconds` ago are at hand.
  // A failed fetch keeps every value the service had.
  virtual void FetchAsync(uint32_t cacheSeconds, Continuation continuation) = 0;
  // Makes the fetched values the active ones (nothing changes when nothing new was fetched).
  virtual void ActivateAsync(Continuation continuation) = 0;

  [[nodiscard]] virtual FetchStatus LastFetchStatus() const = 0;
  [[nodiscard]] virtual ConfigValue GetValue(std::string_view key) const = 0;
  // The registered default of `key`, or the empty value.
  [[nodiscard]] virtual ConfigValue GetDefaultValue(std::string_view key) const = 0;
};

}  // namespace sdk
