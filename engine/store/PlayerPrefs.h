#pragma once
// The game's entry point to the persistent store: static calls on the running engine's store. With
// no engine running, reads give the default and writes are dropped with an error.
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore;

class PlayerPrefs {
 public:
  // The running engine's store; null with no engine running.
  [[nodiscard]] static KeyValueStore* Current();

  [[nodiscard]] static bool HasKey(std::string_view key);
  [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0);
  [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();
};

}  // namespace engine
