#pragma once
// Holds the menus of a scene, of which at most one is open: opening a menu closes the open one.
// One manager per scene; a second one removes itself as it is created.
#include <cstdint>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "framework/menus/MenuBase.h"

namespace Vantro::Keldra::Common::MenuManagement {

class MenuManager : public engine::MonoBehaviour {
 public:
  std::vector<engine::Ref<Menu<>>> menus;
  bool hasInitialMenu = false;
  int32_t initialMenuIndex = 0;

  // The current manager: the first found in the loaded scenes (inactive ones included) when none
  // is known yet. Empty when there is none.
  [[nodiscard]] static engine::Ref<MenuManager> Instance();

  // Opens `menu` (closing the open one first) unless it is already the open menu. An empty
  // `menu` is refused with a warning and changes nothing.
  void OpenMenu(Menu<>* menu);
  // Closes the open menu, whichever it is; the argument is not consulted. Nothing happens when no
  // menu is open.
  void CloseMenu(Menu<>* menu);

  // Registers this manager and brings every menu through its own creation once, hidden; opens the
  // initial menu on the way. A second manager destroys itself instead.
  void Awake() override;

  static void DescribeFields(engine::Fields<MenuManager>& f);

 private:
  void Open(Menu<>* menu);
  void Close();

  engine::Ref<Menu<>> _activeMenu;
  inline static engine::Ref<MenuManager> _instance;
};

}  // namespace Vantro::Keldra::Common::MenuManagement
