#pragma once
// One frame of the game as every front-end shows it (the window, screenshots): the world, cleared
// to the main camera's background, the ripples of presses over it, then the user interface, laid
// out for the surface, then what behaviours draw in immediate mode (OnGUI), then the engine's own
// notices (a store that cannot save, the error that stopped the run).
#include "engine/render/DrawSurface.h"
#include "engine/render/FoldingDrawSurface.h"
#include "engine/render/WorldDrawer.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/NoticeDrawer.h"
#include "engine/ui/UiDrawer.h"

namespace digest::app {

class FrameDrawer {
 public:
  void Draw(engine::IDrawSurface& surface);
  // The same frame kept call by call and drawn onto `target` at its end, a translucent rectangle
  // over the whole frame (a dimmed backdrop, a fade) folded into the colours under it
  // (FoldingDrawSurface): for targets that blend pixel by pixel, as the software rasteriser of the
  // window and the screenshots does. One drawer per target: the fold looks at its last frame.
  void DrawFolded(engine::IDrawSurface& target);

 private:
  engine::FoldingDrawSurface _folding;
  engine::WorldDrawer _world;
  engine::UiDrawer _ui;
  engine::ImmediateGuiDrawer _gui;
  engine::NoticeDrawer _notices;
};

}  // namespace digest::app
