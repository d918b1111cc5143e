/*
 * Builds a JSON snapshot of the running game from the scene manager, the game readouts and the
 * timings passed in. DescribeWebState changes none of them; the frame loop feeds the timings
 * through AddGameFrame and uses SceneLoaded to decide which frames count.
 */
#include "app/web/WebState.h"

#include <nlohmann/json.hpp>

#include "app/GameReadout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"

namespace digest::app::web {

void WebTimings::AddGameFrame(double milliseconds) {
  // Dropping the oldest entry before adding keeps the list at kKept values: the 601st frame pushes
  // out the first.
  if (gameFrameMs.size() == kKept) gameFrameMs.erase(gameFrameMs.begin());
  gameFrameMs.push_back(milliseconds);
}

bool SceneLoaded(const std::string& name) {
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
    if (engine::SceneManager::GetSceneAt(i).name() == name) return true;
  return false;
}

std::string DescribeWebState(const WebTimings& timings, engine::Vector2 cssSize, engine::Vector2 pixelSize) {
  nlohmann::json state;
  nlohmann::json scenes = nlohmann::json::array();
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
    scenes.push_back(engine::SceneManager::GetSceneAt(i).name());
  state["scenes"] = std::move(scenes);
  state["canvas"] = {
      {"cssWidth", cssSize.x}, {"cssHeight", cssSize.y}, {"width", pixelSize.x}, {"height", pixelSize.y}};
  if (std::optional<long long> money = ReadMoney()) {
    state["money"] = *money;
  } else {
    // Null tells the reader that no balance could be read, which differs from a balance of 0.
    state["money"] = nullptr;
  }
  // Canvas pixels per CSS pixel; a zero CSS side falls back to 1 to avoid dividing by zero.
  const float sx = cssSize.x > 0 ? pixelSize.x / cssSize.x : 1,
              sy = cssSize.y > 0 ? pixelSize.y / cssSize.y : 1;
  nlohmann::json upgrades = nlohmann::json::array();
  for (const UpgradeReading& u : ReadUpgrades()) {
    nlohmann::json entry = {{"name", u.name},
                            {"level", u.level},
                            {"price", u.price},
                            {"maxed", u.maxed},
                            {"interactable", u.interactable}};
    if (u.button) {
      // Without a button or a screen centre, x, y and reachable are left out of the entry, so
      // readers must check for them.
      if (std::optional<engine::Vector2> centre = ScreenCentreOf(*u.button->gameObject())) {
        entry["x"] = centre->x / sx;
        // Undoes the scaling and y flip of WebInput::ToEngine, without its half-pixel shift. At
        // scale 2 and height 600, a centre of (200, 150) becomes (100, 225).
        entry["y"] = (pixelSize.y - centre->y) / sy;
        entry["reachable"] = ReachableAt(*u.button->gameObject(), *centre);
      }
    }
    upgrades.push_back(std::move(entry));
  }
  state["upgrades"] = std::move(upgrades);
  state["frames"] = timings.frames;
  state["firstFrameAt"] = timings.firstFrameAt;
  state["firstGameFrameAt"] = timings.firstGameFrameAt;
  state["gameFrameMs"] = timings.gameFrameMs;
  return state.dump();
}

}  // namespace digest::app::web
