#pragma once
// Timed routines as C++20 coroutines:
//   engine::Coroutine Blink() { co_await engine::WaitForSeconds{1.5f}; panel->SetActive(true); }
// A routine runs synchronously until its first wait when started, then the engine resumes it
// from the frame loop (after Update) once its wait is over.
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/routine/CoroutineSupport.h"

namespace engine {

struct WaitForSeconds {
  float seconds;  // scaled game time
};
struct WaitForSecondsRealtime {
  float seconds;  // unscaled real time
};
struct WaitUntil {
  std::function<bool()> predicate;  // checked once per frame
};
struct NextFrame {};

struct CoroutineHandle {
  uint64_t id = 0;
  [[nodiscard]] bool IsValid() const { return id != 0; }
  friend bool operator==(CoroutineHandle, CoroutineHandle) = default;
};

class Coroutine {
 public:
  enum class WaitKind { Frame, Seconds, Realtime, Until };

  struct promise_type {
    WaitKind wait = WaitKind::Frame;
    float seconds = 0;
    std::function<bool()> until;
    std::exception_ptr error;

    Coroutine get_return_object() {
      return Coroutine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    coro::suspend_always await_transform(WaitForSeconds w) {
      wait = WaitKind::Seconds;
      seconds = w.seconds;
      return {};
    }
    coro::suspend_always await_transform(WaitForSecondsRealtime w) {
      wait = WaitKind::Realtime;
      seconds = w.seconds;
      return {};
    }
    coro::suspend_always await_transform(WaitUntil w) {
      wait = WaitKind::Until;
      until = std::move(w.predicate);
      return {};
    }
    coro::suspend_always await_transform(NextFrame) {
      wait = WaitKind::Frame;
      return {};
    }
  };

  Coroutine() = default;
  Coroutine(Coroutine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Coroutine& operator=(Coroutine&& other) noexcept {
    if (this != &other) {
      Reset();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine() { Reset(); }

  [[nodiscard]] bool IsValid() const { return static_cast<bool>(_handle); }
  [[nodiscard]] bool Done() const { return !_handle || _handle.done(); }
  // Runs until the next wait or the end; rethrows what the routine threw.
  void Resume() {
    if (Done()) return;
    _handle.resume();
    if (auto error = std::exchange(_handle.promise().error, nullptr)) std::rethrow_exception(error);
  }
  [[nodiscard]] promise_type& Promise() const { return _handle.promise(); }

 private:
  explicit Coroutine(coro::coroutine_handle<promise_type> h) : _handle(h) {}
  void Reset() {
    if (_handle) _handle.destroy();
    _handle = {};
  }
  coro::coroutine_handle<promise_type> _handle;
};

}  // namespace engine
