#pragma once
// The base of every menu, as the manager lists them. C++ cannot name a class and a class template
// alike, so the untyped menu is Menu<> (Menu<void>) and a concrete menu derives from Menu<T>
// (framework/menus/Menu.h).
#include "engine/core/MonoBehaviour.h"

namespace Vantro::Keldra::Common::MenuManagement {

template <typename T = void>
class Menu;

template <>
class Menu<void> : public engine::MonoBehaviour {
 public:
  // Called by the manager after the menu's object was shown.
  virtual void OnOpen() = 0;
  // Called by the manager after the menu's object was hidden.
  virtual void OnClose() = 0;
};

}  // namespace Vantro::Keldra::Common::MenuManagement
