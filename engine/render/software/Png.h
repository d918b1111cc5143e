#pragma once
// Reading and writing PNG files (8-bit RGBA). Errors come back as text naming the file; nothing
// throws and a damaged file never crashes the reader.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/software/RgbaImage.h"

namespace engine {

// Pictures larger than this on either side are refused, so a damaged header cannot ask for gigabytes.
inline constexpr int kMaxPngSide = 16384;

// Writes `image` to `file` (through a temporary file beside it, so a failed write leaves no
// half-written picture). False with `error` filled when it cannot.
bool WritePng(const std::filesystem::path& file, const RgbaImage& image, std::string& error);

// The picture in `file` converted to RGBA; nullopt with `error` filled when it cannot be read.
std::optional<RgbaImage> ReadPng(const std::filesystem::path& file, std::string& error);

}  // namespace engine
