/*
 * Converts platforms to names and back by linear search through one table, so the two directions
 * agree as long as each value and each name appears once in it.
 */
#include "engine/app/RuntimePlatform.h"

#include <array>
#include <utility>

namespace engine {
namespace {

constexpr std::array<std::pair<RuntimePlatform, std::string_view>, 9> kNames{{
    {RuntimePlatform::WindowsPlayer, "WindowsPlayer"},
    {RuntimePlatform::WindowsEditor, "WindowsEditor"},
    {RuntimePlatform::OSXPlayer, "OSXPlayer"},
    {RuntimePlatform::OSXEditor, "OSXEditor"},
    {RuntimePlatform::LinuxPlayer, "LinuxPlayer"},
    {RuntimePlatform::LinuxEditor, "LinuxEditor"},
    {RuntimePlatform::WebGLPlayer, "WebGLPlayer"},
    {RuntimePlatform::Android, "Android"},
    {RuntimePlatform::IPhonePlayer, "IPhonePlayer"},
}};

}  // namespace

std::string_view PlatformName(RuntimePlatform platform) {
  for (const auto& [value, name] : kNames) {
    if (value == platform) return name;
  }
  // Reached for a value outside the table, such as a cast integer. "Unknown" is no entry itself,
  // so PlatformFromName gives nothing for it.
  return "Unknown";
}

std::optional<RuntimePlatform> PlatformFromName(std::string_view name) {
  for (const auto& [value, known] : kNames) {
    if (known == name) return value;
  }
  return std::nullopt;
}

}  // namespace engine
