#pragma once
// Text from a TrueType font (SDL2_ttf) for the software surface. Needs no display, so headless
// screenshots get the same letters as the window. SDL headers stay in the .cpp file.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/software/TextRasteriser.h"

namespace digest::app::desktop {

class TtfTextRasteriser final : public engine::ITextRasteriser {
 public:
  // Rendered lines are cached; the cache is emptied when it holds this many.
  static constexpr size_t kMaxCachedLines = 512;
  static constexpr int kMaxPixelHeight = 512;

  // The font in `file`, or null with `error` naming the file and the reason.
  static std::unique_ptr<TtfTextRasteriser> Open(const std::filesystem::path& file, std::string& error);
  ~TtfTextRasteriser() override;
  TtfTextRasteriser(const TtfTextRasteriser&) = delete;
  TtfTextRasteriser& operator=(const TtfTextRasteriser&) = delete;

  // `pixelHeight` is the font's size in pixels (its em), rounded to whole pixels.
  bool Rasterise(std::string_view text, float pixelHeight, engine::TextMask& out) override;

 private:
  struct State;
  explicit TtfTextRasteriser(std::unique_ptr<State> state);
  std::unique_ptr<State> _state;
};

// Where the default font (DejaVu Sans, Debian's fonts-dejavu-core) is looked for, in order: the
// game's assets, then the usual system folders.
std::vector<std::filesystem::path> DefaultFontCandidates();
std::optional<std::filesystem::path> FindDefaultFont();
// The default font, or null after a warning naming the places tried (text then uses the built-in
// bitmap font).
std::unique_ptr<engine::ITextRasteriser> OpenDefaultFont();

}  // namespace digest::app::desktop
