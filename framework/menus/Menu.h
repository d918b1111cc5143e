#pragma once
// The base of a concrete menu type T, which derives from Menu<T>:
//   class PauseMenu : public Menu<PauseMenu> { ... };
//   PauseMenu::Open();  // through the scene's MenuManager
// One T per scene: a second one removes itself as it is created. OpenEvent and CloseEvent fire
// with the menu after it was shown or hidden; both are stored fields of every concrete menu (a
// menu that describes fields of its own calls Menu<T>::DescribeFields(f) first).
#include <fmt/format.h>

#include "engine/core/Lifetime.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "engine/data/FieldsFwd.h"
#include "engine/log/Log.h"
#include "engine/scene/Find.h"
#include "framework/menus/MenuBase.h"
#include "framework/menus/MenuEvent.h"
#include "framework/menus/MenuManager.h"

namespace Vantro::Keldra::Common::MenuManagement {

template <typename T>
class Menu : public Menu<> {
 public:
  MenuEvent<T> OpenEvent;
  MenuEvent<T> CloseEvent;

  // The menu of type T: the first found in the loaded scenes (inactive ones included) when none
  // is known yet. Empty when there is none.
  [[nodiscard]] static engine::Ref<T> Instance() {
    if (!_instance) _instance = engine::FindFirstObjectByType<T>(engine::FindInactive::Include);
    return _instance;
  }

  // Opens this menu type through the scene's manager. Without a manager: a warning, nothing else.
  static void Open() {
    engine::Ref<MenuManager> manager = MenuManager::Instance();
    if (!manager) {
      engine::Log::Warning(fmt::format("{0}: Open found no MenuManager in the loaded scenes; nothing opens.",
                                       engine::TypeShortName<Menu<T>>()));
      return;
    }
    manager->OpenMenu(Instance().Get());
  }

  // Closes the open menu through the scene's manager; nothing happens without a manager.
  static void Close() {
    if (engine::Ref<MenuManager> manager = MenuManager::Instance()) manager->CloseMenu(Instance().Get());
  }

  // The stored fields of T: "OpenEvent" and "CloseEvent". The definition needs
  // engine/data/TypeRegistry.h, which the registering .cpp includes.
  static void DescribeFields(engine::Fields<T>& f);

  void OnOpen() override { OpenEvent.Invoke(static_cast<T*>(this)); }
  void OnClose() override { CloseEvent.Invoke(static_cast<T*>(this)); }

  // Registers the first T; a later one destroys itself at the end of the frame. A derived class
  // that overrides Awake or OnDestroy calls the base version too.
  void Awake() override {
    if (_instance && _instance.Get() != static_cast<T*>(this)) {
      engine::Destroy(this);
      return;
    }
    _instance = static_cast<T*>(this);
  }

  // The callbacks added at run time go with the menu.
  void OnDestroy() override {
    OpenEvent.RemoveAllListeners();
    CloseEvent.RemoveAllListeners();
  }

 protected:
  Menu() = default;

 private:
  // Not owned: the scene owns the menu. Reads empty once it is destroyed.
  inline static engine::Ref<T> _instance;
};

template <typename T>
void Menu<T>::DescribeFields(engine::Fields<T>& f) {
  f.template Add<MenuEvent<T>>("OpenEvent", static_cast<MenuEvent<T> T::*>(&Menu<T>::OpenEvent))
      .template Add<MenuEvent<T>>("CloseEvent", static_cast<MenuEvent<T> T::*>(&Menu<T>::CloseEvent));
}

}  // namespace Vantro::Keldra::Common::MenuManagement
