#pragma once
// A picture in memory: 8-bit red, green, blue and alpha per pixel, rows top to bottom, no padding.
// Alpha is straight (not premultiplied), as PNG files store it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba8&) const = default;
};

class RgbaImage {
 public:
  RgbaImage() = default;
  // Every pixel transparent black; sizes below 0 count as 0.
  RgbaImage(int width, int height) { Resize(width, height); }

  void Resize(int width, int height) {
    _width = width > 0 ? width : 0;
    _height = height > 0 ? height : 0;
    _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), Rgba8{});
  }

  [[nodiscard]] int Width() const { return _width; }
  [[nodiscard]] int Height() const { return _height; }
  // Unchecked: 0 <= x < Width(), 0 <= y < Height().
  [[nodiscard]] Rgba8& At(int x, int y) { return _pixels[Index(x, y)]; }
  [[nodiscard]] const Rgba8& At(int x, int y) const { return _pixels[Index(x, y)]; }
  [[nodiscard]] std::vector<Rgba8>& Pixels() { return _pixels; }
  [[nodiscard]] const std::vector<Rgba8>& Pixels() const { return _pixels; }
  // The bytes R, G, B, A of the first pixel, then the next: the layout PNG and texture uploads take.
  [[nodiscard]] const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(_pixels.data()); }
  [[nodiscard]] uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(_pixels.data()); }

 private:
  [[nodiscard]] size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x);
  }

  int _width = 0;
  int _height = 0;
  std::vector<Rgba8> _pixels;
};

static_assert(sizeof(Rgba8) == 4, "pixels are read as a flat byte array");

}  // namespace engine
