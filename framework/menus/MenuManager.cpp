#include "framework/menus/MenuManager.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/Find.h"

namespace Vantro::Keldra::Common::MenuManagement {

engine::Ref<MenuManager> MenuManager::Instance() {
  if (!_instance) _instance = engine::FindFirstObjectByType<MenuManager>(engine::FindInactive::Include);
  return _instance;
}

void MenuManager::OpenMenu(Menu<>* menu) {
  if (!engine::IsAlive(menu)) {
    engine::Log::Warning(fmt::format("MenuManager: OpenMenu on '{0}' was given no menu; nothing changes.",
                                     gameObject()->Name()));
    return;
  }
  if (menu != _activeMenu.Get()) Open(menu);
}

void MenuManager::CloseMenu(Menu<>* /*menu*/) {
  Close();
}

void MenuManager::Awake() {
  if (_instance && _instance.Get() != this) {
    engine::Destroy(this);
    return;
  }
  _instance = this;
  const int32_t count = static_cast<int32_t>(menus.size());
  for (int32_t i = 0; i < count && IsAlive(); ++i) {
    Menu<>* menu = menus[i].Get();
    if (!menu) {
      engine::Log::Error(
          fmt::format("MenuManager: menus[{0}] of '{1}' is not set.", i, gameObject()->Name()));
      continue;
    }
    // Shown once so that the menu runs its own creation step, then hidden until opened.
    menu->gameObject()->SetActive(true);
    menu->gameObject()->SetActive(false);
    if (hasInitialMenu && i == initialMenuIndex) Open(menu);
  }
  if (hasInitialMenu && (initialMenuIndex < 0 || initialMenuIndex >= count))
    engine::Log::Warning(
        fmt::format("MenuManager: initialMenuIndex {0} of '{1}' is outside its {2} menus; no menu opens.",
                    initialMenuIndex, gameObject()->Name(), count));
}

void MenuManager::Open(Menu<>* menu) {
  // A close callback may open a menu of its own; that one is closed as well, so that only the
  // menu asked for stays open.
  while (Menu<>* open = _activeMenu.Get()) {
    if (open == menu) return;  // a close callback opened this very menu already
    Close();
  }
  _activeMenu = menu;
  menu->gameObject()->SetActive(true);  // shown before its callbacks run
  if (menu->IsAlive()) menu->OnOpen();
}

void MenuManager::Close() {
  Menu<>* menu = _activeMenu.Get();
  // Cleared first: a close callback that opens a menu must not find this one still open (which
  // would close it again, without end).
  _activeMenu.Reset();
  if (!menu) return;
  menu->gameObject()->SetActive(false);  // hidden before its callbacks run
  if (menu->IsAlive()) menu->OnClose();
}

void MenuManager::DescribeFields(engine::Fields<MenuManager>& f) {
  f.Add("menus", &MenuManager::menus)
      .Add("hasInitialMenu", &MenuManager::hasInitialMenu)
      .Add("initialMenuIndex", &MenuManager::initialMenuIndex);
}

}  // namespace Vantro::Keldra::Common::MenuManagement
