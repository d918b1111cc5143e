/*
 * Draws the current frame into an in-memory surface and writes it as a PNG, with text from a font
 * that the caller owns and keeps alive for the call.
 */
#include "app/Screenshot.h"

#include "app/FrameDrawer.h"
#include "engine/render/software/Png.h"
#include "engine/render/software/SoftwareDrawSurface.h"

#ifdef DIGEST_HAS_DESKTOP
#include "app/desktop/TtfTextRasteriser.h"
#endif

namespace digest::app {

std::unique_ptr<engine::ITextRasteriser> OpenFrontEndFont() {
#ifdef DIGEST_HAS_DESKTOP
  return desktop::OpenDefaultFont();
#else
  return nullptr;
#endif
}

bool SaveScreenshot(const std::filesystem::path& file, int width, int height, engine::ITextRasteriser* font,
                    std::string& error) {
  engine::SoftwareDrawSurface surface(width, height);
  surface.SetTextRasteriser(font);
  // Drawing comes first: the surface's picture is what gets written.
  FrameDrawer().DrawFolded(surface);
  return engine::WritePng(file, surface.Picture(), error);
}

}  // namespace digest::app
