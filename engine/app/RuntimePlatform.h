#pragma once
// The platforms the application can run on, by the names stored data uses for them.
#include <optional>
#include <string_view>

namespace engine {

enum class RuntimePlatform {
  WindowsPlayer,
  WindowsEditor,
  OSXPlayer,
  OSXEditor,
  LinuxPlayer,
  LinuxEditor,
  WebGLPlayer,
  Android,
  IPhonePlayer,
};

// The enumerator's name, e.g. "LinuxPlayer".
[[nodiscard]] std::string_view PlatformName(RuntimePlatform platform);
// The platform of that exact name, or nothing.
[[nodiscard]] std::optional<RuntimePlatform> PlatformFromName(std::string_view name);

}  // namespace engine
