#pragma once
// What the engine itself has to tell the player, drawn over the game through the drawing interface
// (so the window and screenshots show the same): the error that stopped the run, full screen; and a
// banner at the top while the store cannot save the game ("Progress not saved" and why). Draw it
// after the user interface. Main thread only; reads the current engine.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawSurface.h"

namespace engine {

class NoticeDrawer {
 public:
  static constexpr std::string_view kNotSavedTitle = "Progress not saved";
  static constexpr std::string_view kStoppedTitle = "The game had to stop";

  void Draw(IDrawSurface& surface);

 private:
  void DrawStopped(IDrawSurface& surface, std::string_view message);
  void DrawNotSaved(IDrawSurface& surface, std::string_view reason);
  // Splits `text` at spaces into lines of at most about `width` pixels at `size`.
  void Wrap(std::string_view text, float width, float size);

  std::vector<std::string> _lines;  // reused between frames
};

}  // namespace engine
