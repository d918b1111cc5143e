#pragma once
// Reports every level start and every level end to the app-services platform's analytics
// (sdk::Services::Analytics()): the level number (database index + 1) and the level's name, and for
// an end "is_success" as "True" or "False"; each report is also written to the log.
//
// Order: OnEnable adds the LevelStartEvent listener, then the LevelCompletedEvent one; OnDisable
// removes them in the same order. It listens to the game flow's own events, so a report never
// raises: a level the active database does not hold (or no database at all) is reported with an
// empty name and one warning. The app-services integration creates it after a successful
// dependency check. Main thread only.
#include <string>

#include "analytics/integrations/BaseIntegrasion.h"
#include "framework/event_bus/EventSubscription.h"
#include "framework/events/LevelEvents.h"
#include "framework/events/LevelManagementEvents.h"

namespace WaveloSDK {

class FirebaseAnalyticsIntegration : public BaseIntegrasion {
 public:
  static constexpr std::string_view TypeName = "FirebaseAnalyticsIntegration";
  static constexpr std::string_view IsSuccessParameter = "is_success";

  void OnEnable() override;
  void OnDisable() override;

  // The Name of the level at `levelIndex` of the locator's active database; empty, with a warning,
  // when there is no such level.
  [[nodiscard]] std::string GetLevelName(int levelIndex) const;

 private:
  using LevelStartEvent = Vantro::Keldra::Common::LevelStartEvent;
  using LevelCompletedEvent = Vantro::Keldra::Common::LevelManagement::Events::LevelCompletedEvent;
  template <typename E>
  using Subscription = Vantro::Keldra::Common::EventBus::EventSubscription<E>;
  template <typename E>
  using Listener = Vantro::Keldra::Common::EventBus::EventListener<E>;

  void OnLevelStart(engine::Object* sender, LevelStartEvent e);
  void OnLevelLevelCompleted(engine::Object* sender, LevelCompletedEvent e);

  Subscription<LevelStartEvent> _onLevelStart{
      Listener<LevelStartEvent>::Bind<&FirebaseAnalyticsIntegration::OnLevelStart>(this)};
  Subscription<LevelCompletedEvent> _onLevelCompleted{
      Listener<LevelCompletedEvent>::Bind<&FirebaseAnalyticsIntegration::OnLevelLevelCompleted>(this)};
};

}  // namespace WaveloSDK
