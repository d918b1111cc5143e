#pragma once
// Keyboard keys the engine knows. Front-ends map their own key codes onto these.
#include <cstddef>

namespace engine {

enum class KeyCode {
  // clang-format off
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Space, Escape, Return, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Count  // not a key: the number of keys
  // clang-format on
};

inline constexpr size_t kKeyCodeCount = static_cast<size_t>(KeyCode::Count);

}  // namespace engine
