/*
 * Counts presses near one screen corner and opens the debug menu when enough of them fall close
 * together in time. The start hook instantiates the trigger from its template, Awake corrects the
 * template's values and subscribes to the menu events, and Update keeps a queue of press times.
 * Opening a menu comes back as an event that disables the trigger, and closing it enables the
 * trigger again, so the subscriptions must last while it is disabled.
 */
#include "debug/DebugMenuSecretTrigger.h"

#include <fmt/format.h>

#include <cmath>

#include "debug/DebugMenu.h"
#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/Instantiate.h"
#include "engine/time/Time.h"
#include "framework/event_bus/EventBus.h"
#include "framework/events/DebugMenuEvents.h"

namespace Vantro::Keldra::Common {

namespace {

// The template under `name`, or null when the resources have none.
engine::GameObject* Template(std::string_view name) {
  return engine::Resources::Load<engine::GameObject>(name);
}

}  // namespace

void DebugMenuSecretTrigger::DescribeFields(engine::Fields<DebugMenuSecretTrigger>& f) {
  f.Add("pivot", &DebugMenuSecretTrigger::pivot)
      .Add("radius", &DebugMenuSecretTrigger::radius)
      .Add("clickCount", &DebugMenuSecretTrigger::clickCount)
      .Add("duration", &DebugMenuSecretTrigger::duration);
}

bool DebugMenuSecretTrigger::IsDevelopmentRun() {
  return engine::Application::IsEditor() || engine::Application::IsDebugBuild();
}

DebugMenuSecretTrigger* DebugMenuSecretTrigger::OnAfterFirstSceneLoad() {
  if (!IsDevelopmentRun()) return nullptr;
  engine::GameObject* original = Template("DebugMenuSecretTrigger");
  if (!original) {
    engine::Log::Error(
        "DebugMenuSecretTrigger: the resources hold no \"DebugMenuSecretTrigger\" template, so this "
        "development "
        "run has no debug menu. Add Resources/DebugMenuSecretTrigger.json.");
    return nullptr;
  }
  engine::GameObject* copy = engine::Instantiate(original);
  // The result is also null when the template carries no trigger component, though its copy has
  // been made by then.
  return copy ? copy->GetComponent<DebugMenuSecretTrigger>() : nullptr;
}

DebugMenu* DebugMenuSecretTrigger::OpenDebugMenu() {
  // The override is looked up first, so a project can replace the standard menu by adding a
  // template under that name.
  engine::GameObject* original = Template("DebugMenuOverride");
  if (!original) original = Template("DebugMenu");
  if (!original) {
    engine::Log::Error(
        "DebugMenuSecretTrigger: the resources hold neither a \"DebugMenuOverride\" nor a \"DebugMenu\" "
        "template; "
        "no menu can open. Add Resources/DebugMenu.json.");
    return nullptr;
  }
  engine::GameObject* menu = engine::Instantiate(original);
  return menu ? menu->GetComponent<DebugMenu>() : nullptr;
}

engine::Vector2 DebugMenuSecretTrigger::GetPivotPosition(Pivot pivot) {
  const auto width = static_cast<float>(engine::Screen::Width());
  const auto height = static_cast<float>(engine::Screen::Height());
  switch (pivot) {
    case Pivot::TopRight:
      return {width, height};
    case Pivot::BottomLeft:
      return {0, 0};
    case Pivot::BottomRight:
      return {width, 0};
    case Pivot::TopLeft:
      // TopLeft shares the return below with values outside the enum, so an unchecked pivot still
      // gives a corner. On a 1920 x 1080 screen that is (0, 1080), and TopRight is (1920, 1080).
      break;
  }
  return {0, height};
}

size_t DebugMenuSecretTrigger::ClicksNeeded() const {
  return static_cast<size_t>(clickCount);
}

void DebugMenuSecretTrigger::Awake() {
  engine::DontDestroyOnLoad(gameObject());
  // Corrected before ClicksNeeded casts it to size_t, where -1 would become the largest value.
  if (clickCount < 0) {
    engine::Log::Warning(fmt::format(
        "DebugMenuSecretTrigger: '{}' has clickCount {}; counting it as 0, so its taps never open the menu.",
        gameObject()->Name(), clickCount));
    clickCount = 0;
  }
  // The field can hold an integer that names no corner, such as 7, so the range is checked on the
  // raw number.
  const auto raw = static_cast<int32_t>(pivot);
  if (raw < 0 || raw > static_cast<int32_t>(Pivot::BottomRight)) {
    engine::Log::Warning(
        fmt::format("DebugMenuSecretTrigger: '{}' has pivot {}, which is no corner (0 TopLeft .. 3 "
                    "BottomRight); using TopLeft.",
                    gameObject()->Name(), raw));
    pivot = Pivot::TopLeft;
  }
  _clickTimers.clear();
  // Subscribed here rather than on enable: the trigger is disabled while a menu is open and must
  // still hear the closed event that wakes it.
  EventBus::EventBus<DebugMenuOpenedEvent>::AddListener(
      EventBus::EventListener<DebugMenuOpenedEvent>::Bind<&DebugMenuSecretTrigger::OnDebugMenuOpened>(this));
  EventBus::EventBus<DebugMenuClosedEvent>::AddListener(
      EventBus::EventListener<DebugMenuClosedEvent>::Bind<&DebugMenuSecretTrigger::OnDebugMenuClosed>(this));
  _listening = true;
}

void DebugMenuSecretTrigger::Update() {
  // Unscaled, so presses keep ageing when the time scale is 0.
  const auto now = static_cast<float>(engine::Time::UnscaledTime());
  if (engine::Input::GetMouseButtonDown(0)) {
    const engine::Vector2 corner = GetPivotPosition(pivot);
    const engine::Vector2 at = engine::Input::MousePosition();
    if (std::hypot(at.x - corner.x, at.y - corner.y) < radius) {
      _clickTimers.push_back(now);
      // Checked right after a push, when the size is at least 1, so a needed count of 0 never
      // matches. With 3 needed, the third counted press opens the menu, and the clear makes the
      // next opening take three new ones.
      if (_clickTimers.size() == ClicksNeeded()) {
        OpenDebugMenu();
        _clickTimers.clear();
      }
    }
  }
  while (!_clickTimers.empty() && now - _clickTimers.front() >= duration) _clickTimers.pop_front();
}

void DebugMenuSecretTrigger::OnDestroy() {
  // Only a trigger that subscribed has listeners to remove, and a repeated call does nothing. The
  // bindings below must name the same methods and object as in Awake.
  if (!_listening) return;
  _listening = false;
  EventBus::EventBus<DebugMenuOpenedEvent>::RemoveListener(
      EventBus::EventListener<DebugMenuOpenedEvent>::Bind<&DebugMenuSecretTrigger::OnDebugMenuOpened>(this));
  EventBus::EventBus<DebugMenuClosedEvent>::RemoveListener(
      EventBus::EventListener<DebugMenuClosedEvent>::Bind<&DebugMenuSecretTrigger::OnDebugMenuClosed>(this));
}

void DebugMenuSecretTrigger::OnDebugMenuOpened(engine::Object*, DebugMenuOpenedEvent) {
  SetEnabled(false);
}

void DebugMenuSecretTrigger::OnDebugMenuClosed(engine::Object*, DebugMenuClosedEvent) {
  SetEnabled(true);
}

}  // namespace Vantro::Keldra::Common
