#pragma once
// The mock analytics display, for builds without the analytics SDK: while enabled it shows each
// mock analytics event (level started, failed or completed, and custom events) as a message on its
// panel, and hides the panel analyticsMessageDuration seconds of game time later.
//
// Order: Awake takes the Canvas of its own object as the panel when none is set; OnEnable adds the
// listeners for LevelStartAnalyticsEvent, LevelFailedAnalyticsEvent, LevelCompleteAnalyticsEvent
// and CustomAnalyticsEvent, in that order, and OnDisable removes them in the same order. Every
// message schedules its own hide; a newer message does not put off an earlier one's hide. The
// panel and the text are not owned. Main thread only.
#include <string>
#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "framework/event_bus/EventSubscription.h"
#include "framework/events/AnalyticsEvents.h"

namespace engine {
class Canvas;
class Text;
}  // namespace engine

namespace Vantro::Keldra::Common::Analytics {

class VantroAnalytics : public engine::MonoBehaviour {
 public:
  static constexpr std::string_view TypeName = "VantroAnalytics";

  float analyticsMessageDuration = 0;  // seconds a message stays on screen

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Shows the panel with `message` and schedules HideCanvas after analyticsMessageDuration.
  void DisplayAnalyticsMessage(const std::string& message);
  void HideCanvas();

  // The text a custom event is shown as: "Custom event: " and the title, then, when it has names,
  // ", Parameters: " and name:value for each pair with nothing between pairs. Names and values of
  // different lengths are paired up to the shorter, with a warning.
  [[nodiscard]] static std::string CustomEventMessage(const CustomAnalyticsEvent& e);

  [[nodiscard]] engine::Canvas* AnalyticsMessageCanvas() const { return analyticsMessageCanvas.Get(); }
  [[nodiscard]] engine::Text* AnalyticsMessageText() const { return analyticsMessageText.Get(); }
  void SetAnalyticsMessageCanvas(engine::Canvas* canvas);
  void SetAnalyticsMessageText(engine::Text* text);

  static void DescribeFields(engine::Fields<VantroAnalytics>& f);

 private:
  void OnLevelStart(engine::Object* sender, LevelStartAnalyticsEvent e);
  void OnLevelFailed(engine::Object* sender, LevelFailedAnalyticsEvent e);
  void OnLevelComplete(engine::Object* sender, LevelCompleteAnalyticsEvent e);
  void OnCustomEvent(engine::Object* sender, CustomAnalyticsEvent e);
  // `format` filled with the level index and the score; a format from data that cannot be filled
  // is shown as it stands, with an error naming the field.
  [[nodiscard]] std::string LevelMessage(std::string_view field, const std::string& format, int levelIndex,
                                         int score) const;

  std::string levelStartMessageFormat = "Level Started \n LevelIndex: {0} \n Score:{1}";
  std::string levelCompletedMessageFormat = "Level Completed \n LevelIndex: {0} \n Score:{1}";
  std::string levelFailedMessageFormat = "Level Failed \n LevelIndex: {0} \n Score:{1}";
  engine::Ref<engine::Canvas> analyticsMessageCanvas;
  engine::Ref<engine::Text> analyticsMessageText;

  template <typename E>
  using Subscription = EventBus::EventSubscription<E>;
  template <typename E>
  using Listener = EventBus::EventListener<E>;
  Subscription<LevelStartAnalyticsEvent> _onLevelStart{
      Listener<LevelStartAnalyticsEvent>::Bind<&VantroAnalytics::OnLevelStart>(this)};
  Subscription<LevelFailedAnalyticsEvent> _onLevelFailed{
      Listener<LevelFailedAnalyticsEvent>::Bind<&VantroAnalytics::OnLevelFailed>(this)};
  Subscription<LevelCompleteAnalyticsEvent> _onLevelComplete{
      Listener<LevelCompleteAnalyticsEvent>::Bind<&VantroAnalytics::OnLevelComplete>(this)};
  Subscription<CustomAnalyticsEvent> _onCustomEvent{
      Listener<CustomAnalyticsEvent>::Bind<&VantroAnalytics::OnCustomEvent>(this)};
};

}  // namespace Vantro::Keldra::Common::Analytics
