#pragma once
// Pictures of the running game without a display: the current frame drawn by the software
// rasteriser, the same drawing code the window uses, written as PNG.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/software/TextRasteriser.h"

namespace digest::app {

// The font the front-ends draw text with: the desktop's TrueType font when this build has one and
// it is installed, else null (the built-in bitmap font), after a warning saying why.
std::unique_ptr<engine::ITextRasteriser> OpenFrontEndFont();

// Draws the loaded scenes at `width` x `height` pixels and writes `file`. Text uses `font`, or the
// built-in bitmap font when null. False with `error` naming the file when the PNG cannot be written.
bool SaveScreenshot(const std::filesystem::path& file, int width, int height, engine::ITextRasteriser* font,
                    std::string& error);

}  // namespace digest::app
