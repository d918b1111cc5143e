#pragma once
// The hidden gesture that opens the debug menu: clickCount presses of the primary pointer within
// `radius` screen pixels of one corner, each younger than `duration` seconds of unscaled time (so
// the count goes on while a menu pauses the game). It lives from the start hook to the end of the
// run, outside scene lifetime, and sleeps (disabled) while a menu is open: DebugMenuOpenedEvent
// disables it and DebugMenuClosedEvent enables it again; it listens from creation to destruction.
//
// Only development runs have it: the start hook, run once after the first scene has loaded,
// instantiates the "DebugMenuSecretTrigger" template when the program runs in the editor or is a
// development build, and does nothing otherwise. Main thread only.
#include <cstdint>
#include <deque>
#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "engine/data/FieldsFwd.h"
#include "engine/math/Vector.h"

namespace Vantro::Keldra::Common {

struct DebugMenuClosedEvent;
struct DebugMenuOpenedEvent;
class DebugMenu;

class DebugMenuSecretTrigger : public engine::MonoBehaviour {
 public:
  static constexpr std::string_view TypeName = "DebugMenuSecretTrigger";

  enum class Pivot : int32_t { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

  Pivot pivot = Pivot::TopLeft;
  float radius = 100.0f;   // screen pixels from the corner, exclusive
  int32_t clickCount = 0;  // presses that open the menu; 0 never opens it (a negative count counts as 0)
  float duration = 0.0f;   // seconds a press stays counted

  // The start hook: the trigger in development runs (the editor or a development build), nothing
  // otherwise. Returns the trigger made, or null.
  static DebugMenuSecretTrigger* OnAfterFirstSceneLoad();
  // Whether this run is one that has the trigger.
  [[nodiscard]] static bool IsDevelopmentRun();
  // The "DebugMenuOverride" template when there is one, else "DebugMenu", instantiated; null, with
  // an error, when neither exists.
  static DebugMenu* OpenDebugMenu();

  // The corner in screen pixels, origin bottom-left.
  [[nodiscard]] static engine::Vector2 GetPivotPosition(Pivot pivot);
  // The presses counted now, oldest first.
  [[nodiscard]] const std::deque<float>& ClickTimers() const { return _clickTimers; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  static void DescribeFields(engine::Fields<DebugMenuSecretTrigger>& f);

 private:
  void OnDebugMenuOpened(engine::Object* sender, DebugMenuOpenedEvent e);
  void OnDebugMenuClosed(engine::Object* sender, DebugMenuClosedEvent e);
  [[nodiscard]] size_t ClicksNeeded() const;

  std::deque<float> _clickTimers;
  bool _listening = false;
};

}  // namespace Vantro::Keldra::Common
