/*
 * Translates a dependency status to its name and back by scanning one shared table, so the two
 * directions cannot disagree.
 */
#include "sdk/services/DependencyCheck.h"

#include <array>
#include <utility>

namespace sdk {
namespace {
// A new status needs a row and a larger size; a size raised without its row leaves an entry
// pairing Available with an empty name.
constexpr std::array<std::pair<DependencyStatus, std::string_view>, 8> kNames = {{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavilableMissing, "UnavilableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};
}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
  for (const auto& [value, name] : kNames)
    if (value == status) return name;
  // Reached by an integer cast to the enum with no row, such as 8; "?" does not convert back.
  return "?";
}

std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name) {
  // Case counts: "available" matches no row and gives none.
  for (const auto& [value, text] : kNames)
    if (text == name) return value;
  return std::nullopt;
}

}  // namespace sdk
