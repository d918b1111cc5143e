#include "app/FrameDrawer.h"

#include "engine/ui/PointerRipple.h"
#include "engine/ui/UiScaler.h"

namespace digest::app {

void FrameDrawer::Draw(engine::IDrawSurface& surface) {
  _world.Draw(surface);
  const engine::Vector2 size = surface.Size();
  engine::DrawPointerRipples(surface, engine::UiScaler(static_cast<int>(size.x), static_cast<int>(size.y)));
  _ui.Draw(surface);
  _gui.Draw(surface);
  _notices.Draw(surface);
}

void FrameDrawer::DrawFolded(engine::IDrawSurface& target) {
  _folding.BeginFrame(target);
  try {
    Draw(_folding);
  } catch (...) {
    _folding.EndFrame();  // what was drawn before the failure shows, as it would drawn straight
    throw;
  }
  _folding.EndFrame();
}

}  // namespace digest::app
