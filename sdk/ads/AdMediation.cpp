/*
 * Turns the ad enums into text and moves banner positions to and from JSON. The name functions are
 * plain switches whose results go into log lines, error messages and creative identifiers. The
 * JSON side uses the enumerator's number, not its name, so renaming a position leaves stored data
 * valid while renumbering one does not.
 */
#include "sdk/ads/AdMediation.h"

#include "engine/data/Serde.h"

namespace sdk {

std::string_view BannerPositionName(BannerPosition position) {
  switch (position) {
    case BannerPosition::TopLeft:
      return "TopLeft";
    case BannerPosition::TopCenter:
      return "TopCenter";
    case BannerPosition::TopRight:
      return "TopRight";
    case BannerPosition::Centered:
      return "Centered";
    case BannerPosition::CenterLeft:
      return "CenterLeft";
    case BannerPosition::CenterRight:
      return "CenterRight";
    case BannerPosition::BottomLeft:
      return "BottomLeft";
    case BannerPosition::BottomCenter:
      return "BottomCenter";
    case BannerPosition::BottomRight:
      return "BottomRight";
  }
  // Reached only by a number cast to the enum that matches no enumerator. With no default case,
  // compilers can warn when a new position is left out of the switch.
  return "?";
}

std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::Banner:
      return "banner";
  }
  return "?";
}

std::string_view AdErrorCodeName(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::Unspecified:
      return "Unspecified";
    case AdErrorCode::NoFill:
      return "NoFill";
    case AdErrorCode::Offline:
      return "Offline";
    case AdErrorCode::NotInitialized:
      return "NotInitialized";
    case AdErrorCode::AdNotReady:
      return "AdNotReady";
    case AdErrorCode::AlreadyShowing:
      return "AlreadyShowing";
    case AdErrorCode::DisplayFailed:
      return "DisplayFailed";
  }
  return "?";
}

}  // namespace sdk

namespace engine {

void Serde<sdk::BannerPosition, void>::Read(const nlohmann::json& j, sdk::BannerPosition& v, ReadContext& c) {
  // The type test comes first because get would convert a fraction: 2.7 would pass as 2. Both 0
  // and 8 are accepted; 9, -1 and the string "TopLeft" go to Fail.
  if (!j.is_number_integer() || j.get<int64_t>() < 0 || j.get<int64_t>() > 8)
    c.Fail(fmt::format("expected a banner position from 0 (TopLeft) to 8 (BottomRight), not {}", j.dump()));
  v = static_cast<sdk::BannerPosition>(j.get<int64_t>());
}

nlohmann::json Serde<sdk::BannerPosition, void>::Write(const sdk::BannerPosition& v, WriteContext&) {
  return static_cast<int32_t>(v);
}

}  // namespace engine
