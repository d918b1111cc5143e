#pragma once
// The screen (window) the game draws on, as the front-end reports it. Until a front-end sets them,
// the values are those of a typical portrait phone: 1080 x 1920 pixels at 326 dots per inch. Each
// engine starts from them; with no engine running, reads give them and writes are dropped with an
// error.
namespace engine {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;
  static constexpr float kDefaultDpi = 326.0f;

  [[nodiscard]] static int Width();
  [[nodiscard]] static int Height();
  // Dots per inch; always positive, so dividing pixels by it is safe.
  [[nodiscard]] static float Dpi();

  // Sizes below 1 pixel are refused with a warning and the old size kept.
  static void SetWidth(int width);
  static void SetHeight(int height);
  // A dpi that is not a positive finite number is refused with a warning.
  static void SetDpi(float dpi);
};

}  // namespace engine
