#include "app/FrameDrawer.h"

namespace digest::app {

void FrameDrawer::Draw(engine::IDrawSurface& surface) {
  _world.Draw(surface);
  _ui.Draw(surface);
}

}  // namespace digest::app
