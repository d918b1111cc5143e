#pragma once
// One frame of the game as every front-end shows it (the window, screenshots): the world, cleared
// to the main camera's background, the ripples of presses over it, then the user interface, laid
// out for the surface, then what behaviours draw in immediate mode (OnGUI), then the engine's own
// notices (a store that cannot save, the error that stopped the run).
#include "engine/render/DrawSurface.h"
#include "engine/render/WorldDrawer.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/NoticeDrawer.h"
#include "engine/ui/UiDrawer.h"

namespace digest::app {

class FrameDrawer {
 public:
  void Draw(engine::IDrawSurface& surface);

 private:
  engine::WorldDrawer _world;
  engine::UiDrawer _ui;
  engine::ImmediateGuiDrawer _gui;
  engine::NoticeDrawer _notices;
};

}  // namespace digest::app
