/*
 * Draws the banner switch as text, reading it again at each OnGUI call, so a changed answer shows
 * at the next draw.
 */
#include "analytics/integrations/RemoteConfigTest.h"

#include <fmt/format.h>

#include "engine/data/TypeRegistry.h"
#include "engine/ui/ImmediateGui.h"

namespace WaveloSDK {

void RemoteConfigTest::OnGUI() {
  // A local copy, so the size set below does not alter the skin's own label style.
  engine::GUIStyle style = engine::GUI::skin().label;
  style.fontSize = 48;
  const bool enabled = Settings()->m_MaxSettings.EnableBannersRemoteConfig.Value();
  engine::GUI::Label(engine::Rect{50, 50, 2000, 100},
                     fmt::format("enable_banner : {0}", enabled ? "True" : "False"), style);
}

void RemoteConfigTest::DescribeFields(engine::Fields<RemoteConfigTest>&) {}

}  // namespace WaveloSDK
