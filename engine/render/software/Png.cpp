/*
 * Writes and reads RGBA pictures through libpng's simplified API, which reports failure by return
 * value and a message in png_image. Both directions apply the same side limit, and both put the
 * target file's name in the error.
 */
#include "engine/render/software/Png.h"

#include <png.h>

#include "engine/data/AtomicFile.h"

namespace engine {

bool WritePng(const std::filesystem::path& file, const RgbaImage& image, std::string& error) {
  if (image.Width() < 1 || image.Height() < 1 || image.Width() > kMaxPngSide ||
      image.Height() > kMaxPngSide) {
    error = "cannot write " + file.string() + ": a picture of " + std::to_string(image.Width()) + " x " +
            std::to_string(image.Height()) + " pixels";
    return false;
  }
  // The encoder gets the temporary path, while its message names `file`, the one the caller knows.
  return WriteFileAtomically(
      file,
      [&](const std::filesystem::path& temporary, std::string& why) {
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png.width = static_cast<png_uint_32>(image.Width());
        png.height = static_cast<png_uint_32>(image.Height());
        png.format = PNG_FORMAT_RGBA;
        // Bytes per row, as pixels are four bytes without padding. A positive stride means the top
        // row comes first.
        const auto stride = static_cast<png_int_32>(image.Width() * 4);
        if (png_image_write_to_file(&png, temporary.c_str(), 0, image.Bytes(), stride, nullptr)) return true;
        why = "cannot write " + file.string() + ": " + png.message;
        png_image_free(&png);
        return false;
      },
      error);
}

std::optional<RgbaImage> ReadPng(const std::filesystem::path& file, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str())) {
    error = "cannot read " + file.string() + ": " + png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  // Only the header has been read so far, so the size is checked before any pixel memory is
  // allocated.
  if (png.width < 1 || png.height < 1 || png.width > kMaxPngSide || png.height > kMaxPngSide) {
    error = "cannot read " + file.string() + ": a picture of " + std::to_string(png.width) + " x " +
            std::to_string(png.height) + " pixels is beyond " + std::to_string(kMaxPngSide) + " on a side";
    // Leaving between begin and finish must release the reader's state by hand.
    png_image_free(&png);
    return std::nullopt;
  }
  // Set after begin, which stores the file's own format here: this asks finish to convert to RGBA.
  png.format = PNG_FORMAT_RGBA;
  RgbaImage image(static_cast<int>(png.width), static_cast<int>(png.height));
  if (!png_image_finish_read(&png, nullptr, image.Bytes(), static_cast<png_int_32>(png.width * 4), nullptr)) {
    error = "cannot read " + file.string() + ": " + png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

}  // namespace engine
