/*
 * Renders lines of text to coverage masks through SDL_ttf, and finds the default font on disk.
 * OpenDefaultFont passes the first candidate path that is a regular file to Open, which starts
 * SDL_ttf and loads one size as a trial before any rasteriser exists. Rasterise then works through
 * two caches in State, open fonts by pixel size and finished masks by size and text, so a repeated
 * line costs one lookup and a copy.
 */
#include "app/desktop/TtfTextRasteriser.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <unordered_map>

#include "engine/app/Application.h"
#include "engine/log/Log.h"

namespace digest::app::desktop {

struct TtfTextRasteriser::State {
  std::filesystem::path file;
  std::unordered_map<int, TTF_Font*> fonts;  // by pixel size
  std::unordered_map<std::string, engine::TextMask> lines;
  // The lookup key under construction; a member so that its buffer is reused from call to call.
  std::string key;

  // The fonts have to be closed before TTF_Quit, which shuts down the library they belong to.
  ~State() {
    for (auto& [size, font] : fonts) TTF_CloseFont(font);
    TTF_Quit();
  }

  // Null when the size cannot be opened. A failure is not stored, so the next call for that size
  // tries again.
  TTF_Font* FontOf(int size) {
    if (auto it = fonts.find(size); it != fonts.end()) return it->second;
    if (fonts.size() >= 32) {  // a window resized many times: start over rather than grow
      for (auto& [s, f] : fonts) TTF_CloseFont(f);
      fonts.clear();
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (font) fonts.emplace(size, font);
    return font;
  }
};

TtfTextRasteriser::TtfTextRasteriser(std::unique_ptr<State> state) : _state(std::move(state)) {}
TtfTextRasteriser::~TtfTextRasteriser() = default;

std::unique_ptr<TtfTextRasteriser> TtfTextRasteriser::Open(const std::filesystem::path& file,
                                                           std::string& error) {
  if (TTF_Init() != 0) {
    error = std::string("cannot start the font library: ") + TTF_GetError();
    return nullptr;
  }
  auto state = std::make_unique<State>();  // from here on its destructor balances TTF_Init
  state->file = file;
  // A bad file shows up here and not at the first draw. The error text is fetched before `state`
  // goes out of scope and shuts the library down.
  if (!state->FontOf(16)) {
    error = "cannot open the font " + file.string() + ": " + TTF_GetError();
    return nullptr;
  }
  return std::unique_ptr<TtfTextRasteriser>(new TtfTextRasteriser(std::move(state)));
}

bool TtfTextRasteriser::Rasterise(std::string_view text, float pixelHeight, engine::TextMask& out) {
  if (text.empty() || !std::isfinite(pixelHeight) || pixelHeight <= 0) {
    out.Reset(0, 0);
    return true;
  }
  // 23.5 becomes 24; 0.3 rounds to 0 and is raised to 1.
  const int size = std::clamp(static_cast<int>(std::lround(pixelHeight)), 1, kMaxPixelHeight);
  State& s = *_state;
  // Size 24 and "Score" give "24\nScore". The newline keeps size 1 with "2x" apart from size 12
  // with "x".
  s.key.assign(std::to_string(size)).append(1, '\n').append(text);
  if (auto it = s.lines.find(s.key); it != s.lines.end()) {
    out = it->second;
    return true;
  }
  TTF_Font* font = s.FontOf(size);
  if (!font) return false;
  // SDL_ttf reads a C string: an embedded NUL ends the line there.
  const std::string line(text.substr(0, text.find('\0')));
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return false;
  out.Reset(rendered->w, rendered->h);
  // In ARGB8888 the alpha is the top byte, so a shift is enough; other formats go through SDL's
  // conversion.
  const bool direct = rendered->format->format == SDL_PIXELFORMAT_ARGB8888;
  if (SDL_MUSTLOCK(rendered)) SDL_LockSurface(rendered);
  for (int y = 0; y < rendered->h; ++y) {
    // The pitch counts bytes and may include padding, so rows are stepped on a byte pointer.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rendered->pixels) +
                                                      static_cast<ptrdiff_t>(y) * rendered->pitch);
    uint8_t* dest = out.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width);
    for (int x = 0; x < rendered->w; ++x) {
      Uint8 r, g, b, a;
      if (direct)
        a = static_cast<Uint8>(row[x] >> 24);
      else
        SDL_GetRGBA(row[x], rendered->format, &r, &g, &b, &a);
      dest[x] = a;
    }
  }
  if (SDL_MUSTLOCK(rendered)) SDL_UnlockSurface(rendered);
  SDL_FreeSurface(rendered);
  if (s.lines.size() >= kMaxCachedLines) s.lines.clear();
  s.lines.emplace(s.key, out);
  return true;
}

std::vector<std::filesystem::path> DefaultFontCandidates() {
  return {
      std::filesystem::path(engine::Application::DataPath()) / "fonts" / "DejaVuSans.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
  };
}

std::optional<std::filesystem::path> FindDefaultFont() {
  for (const auto& candidate : DefaultFontCandidates()) {
    // With an error code, a path that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::unique_ptr<engine::ITextRasteriser> OpenDefaultFont() {
  std::optional<std::filesystem::path> file = FindDefaultFont();
  if (!file) {
    std::string tried;
    for (const auto& candidate : DefaultFontCandidates())
      tried += (tried.empty() ? "" : ", ") + candidate.string();
    engine::Log::Warning(
        "digest: the font DejaVuSans.ttf was not found (looked in " + tried +
        "; Debian's package fonts-dejavu-core installs it); text uses the built-in bitmap font");
    return nullptr;
  }
  std::string error;
  auto font = TtfTextRasteriser::Open(*file, error);
  if (!font) engine::Log::Warning("digest: " + error + "; text uses the built-in bitmap font");
  return font;
}

}  // namespace digest::app::desktop
