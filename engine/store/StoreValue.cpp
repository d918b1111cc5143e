/*
 * Gives each value kind its name for messages, and "unknown" for a number outside the enum.
 */
#include "engine/store/StoreValue.h"

namespace engine {

std::string_view StoreValueKindName(StoreValueKind kind) {
  switch (kind) {
    case StoreValueKind::Int:
      return "int";
    case StoreValueKind::Float:
      return "float";
    case StoreValueKind::String:
      return "string";
  }
  return "unknown";
}

}  // namespace engine
