/*
 * Turns analytics events into text on a panel. Each handler builds its message, with LevelMessage
 * for the three level events and CustomEventMessage for custom ones, and gives it to
 * DisplayAnalyticsMessage, which enables the canvas, sets the text and schedules HideCanvas by
 * name. OnEnable and OnDisable switch the four subscriptions as a group. The canvas and the text
 * may each be null, so every use of them is checked.
 */
#include "analytics/mock/VantroAnalytics.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace Vantro::Keldra::Common::Analytics {

namespace {

// A value as general decimal text, as the platform's default float formatting writes it: the
// shortest digits that read back as the same float, in plain notation unless the decimal point
// lies more than max(digits, 7) places right of the first digit or more than 3 places left of it;
// then d.dddE+XX. 1 as "1", 2.5 as "2.5", 1e10 as "1E+10", 0.00001 as "1E-05".
std::string GeneralText(float value) {
  // NaN and the infinities have to leave before the scan below, which would take the letters of
  // their text for digits.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Zero has no digit other than 0, so the search for the first significant digit below would find
  // none. Negative zero also compares equal to 0 and loses its sign here.
  if (value == 0) return "0";
  // fmt's shortest form, taken apart into its digits and the place of the decimal point.
  const std::string shortest = fmt::format("{}", value);
  std::string digits;
  int point = 0;  // digits before the decimal point (negative: zeros after it)
  bool seenPoint = false;
  int exponent = 0;
  for (size_t i = 0; i < shortest.size(); ++i) {
    const char c = shortest[i];
    if (c == '-') continue;
    if (c == '.') {
      seenPoint = true;
    } else if (c == 'e' || c == 'E') {
      // The exponent is the last part of the text, so the scan ends here. stoi reads the sign too:
      // "1e-05" gives -5.
      exponent = std::stoi(shortest.substr(i + 1));
      break;
    } else {
      digits += c;
      if (!seenPoint) ++point;
    }
  }
  // Leading zeros are not significant, and each one dropped moves the point one place left. For
  // "0.05" the digits are "005" and point is 1; dropping two zeros leaves "5" and -1, which the
  // plain branch writes as "0." + "0" + "5".
  const size_t first = digits.find_first_not_of('0');
  point -= static_cast<int>(first);
  digits.erase(0, first);
  // Dropping trailing zeros leaves point as it is, so they can be put back later: "1200" becomes
  // "12" with point 4, and the point >= count branch appends two zeros.
  digits.erase(digits.find_last_not_of('0') + 1);
  point += exponent;
  const int count = static_cast<int>(digits.size());
  std::string text = value < 0 ? "-" : "";
  // For 1234567 point is 7, which is still plain notation; for 1e10 it is 11 with one digit, so
  // the exponent form is used. At the small end 0.0001 has point -3 and stays plain, while 0.00001
  // has -4.
  if (point > std::max(count, 7) || point < -3) {
    text += digits[0];
    if (count > 1) text += "." + digits.substr(1);
    // The exponent form keeps one digit before the point, so the exponent is one less than point:
    // 11 gives E+10 and -4 gives E-05.
    const int e = point - 1;
    text += fmt::format("E{}{:02}", e < 0 ? '-' : '+', e < 0 ? -e : e);
  } else if (point <= 0) {
    text += "0." + std::string(static_cast<size_t>(-point), '0') + digits;
  } else if (point >= count) {
    text += digits + std::string(static_cast<size_t>(point - count), '0');
  } else {
    text += digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
  }
  return text;
}

}  // namespace

void VantroAnalytics::DescribeFields(engine::Fields<VantroAnalytics>& f) {
  // HideCanvas is registered under the same name that DisplayAnalyticsMessage passes to Invoke, so
  // the two strings must change together.
  f.Add("analyticsMessageDuration", &VantroAnalytics::analyticsMessageDuration)
      .Add("levelStartMessageFormat", &VantroAnalytics::levelStartMessageFormat)
      .Add("levelCompletedMessageFormat", &VantroAnalytics::levelCompletedMessageFormat)
      .Add("levelFailedMessageFormat", &VantroAnalytics::levelFailedMessageFormat)
      .Add("analyticsMessageCanvas", &VantroAnalytics::analyticsMessageCanvas)
      .Add("analyticsMessageText", &VantroAnalytics::analyticsMessageText)
      .Method("HideCanvas", &VantroAnalytics::HideCanvas);
}

void VantroAnalytics::Awake() {
  // A canvas that is already set wins over the object's own. Missing references only cause
  // warnings, and the component keeps running.
  if (!analyticsMessageCanvas)
    analyticsMessageCanvas = engine::Ref<engine::Canvas>(GetComponent<engine::Canvas>());
  if (!analyticsMessageCanvas)
    engine::Log::Warning(fmt::format(
        "VantroAnalytics: '{}' has no analyticsMessageCanvas and no Canvas of its own; its messages "
        "change the text but no panel is shown.",
        gameObject()->Name()));
  if (!analyticsMessageText)
    engine::Log::Warning(
        fmt::format("VantroAnalytics: '{}' has no analyticsMessageText; its messages show an empty panel.",
                    gameObject()->Name()));
}

void VantroAnalytics::SetAnalyticsMessageCanvas(engine::Canvas* canvas) {
  analyticsMessageCanvas = engine::Ref<engine::Canvas>(canvas);
}

void VantroAnalytics::SetAnalyticsMessageText(engine::Text* text) {
  analyticsMessageText = engine::Ref<engine::Text>(text);
}

void VantroAnalytics::OnEnable() {
  _onLevelStart.Enable();
  _onLevelFailed.Enable();
  _onLevelComplete.Enable();
  _onCustomEvent.Enable();
}

void VantroAnalytics::OnDisable() {
  _onLevelStart.Disable();
  _onLevelFailed.Disable();
  _onLevelComplete.Disable();
  _onCustomEvent.Disable();
}

void VantroAnalytics::DisplayAnalyticsMessage(const std::string& message) {
  if (engine::Canvas* canvas = analyticsMessageCanvas.Get()) canvas->SetEnabled(true);
  if (engine::Text* text = analyticsMessageText.Get()) text->SetText(message);
  // Scheduled even when there is no canvas. With a duration of 3, messages at 0 and 2 seconds hide
  // the panel at 3, so the second one is visible for one second unless another message enables the
  // panel again.
  Invoke("HideCanvas", analyticsMessageDuration);
}

void VantroAnalytics::HideCanvas() {
  if (engine::Canvas* canvas = analyticsMessageCanvas.Get()) canvas->SetEnabled(false);
}

std::string VantroAnalytics::LevelMessage(std::string_view field, const std::string& format, int levelIndex,
                                          int score) const {
  try {
    // The format is only known at run time, so a bad one is found here, by exception. {0} is the
    // level index and {1} the score; a format that asks for {2} throws, while one that leaves out
    // {1} is filled normally.
    return fmt::format(fmt::runtime(format), levelIndex, score);
  } catch (const fmt::format_error& e) {
    engine::Log::Error(fmt::format("VantroAnalytics: '{}' has a {} that cannot be filled ({}): \"{}\"",
                                   gameObject()->Name(), field, e.what(), format));
    return format;
  }
}

std::string VantroAnalytics::CustomEventMessage(const CustomAnalyticsEvent& e) {
  std::string message = "Custom event: " + e.title;
  // Only absent names end the message here. Names that are present but empty still add the label
  // below.
  if (!e.paramNames) return message;
  message += ", Parameters: ";
  const std::vector<std::string>& names = *e.paramNames;
  // Absent parameters count as no values, so two names without them give a warning and no pairs.
  const size_t values = e.parameters ? e.parameters->size() : 0;
  const size_t pairs = std::min(names.size(), values);
  if (names.size() != values)
    engine::Log::Warning(
        fmt::format("VantroAnalytics: the custom event \"{}\" has {} parameter names and {} values; showing "
                    "the first {}.",
                    e.title, names.size(), values, pairs));
  // Names "a" and "b" with values 1 and 2.5 give "a:1b:2.5".
  for (size_t i = 0; i < pairs; ++i) message += names[i] + ":" + GeneralText((*e.parameters)[i]);
  return message;
}

// The field name passed along with the format serves only the error text in LevelMessage, so the
// two must match in each of the level handlers.
void VantroAnalytics::OnLevelStart(engine::Object*, LevelStartAnalyticsEvent e) {
  DisplayAnalyticsMessage(
      LevelMessage("levelStartMessageFormat", levelStartMessageFormat, e.levelIndex, e.score));
}

void VantroAnalytics::OnLevelFailed(engine::Object*, LevelFailedAnalyticsEvent e) {
  DisplayAnalyticsMessage(
      LevelMessage("levelFailedMessageFormat", levelFailedMessageFormat, e.levelIndex, e.score));
}

void VantroAnalytics::OnLevelComplete(engine::Object*, LevelCompleteAnalyticsEvent e) {
  DisplayAnalyticsMessage(
      LevelMessage("levelCompletedMessageFormat", levelCompletedMessageFormat, e.levelIndex, e.score));
}

void VantroAnalytics::OnCustomEvent(engine::Object*, CustomAnalyticsEvent e) {
  DisplayAnalyticsMessage(CustomEventMessage(e));
}

}  // namespace Vantro::Keldra::Common::Analytics
