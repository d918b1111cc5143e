#pragma once
// An HTTP server on an ephemeral port of 127.0.0.1 that serves one body at /values.json, for tests of
// what the game fetches. It can hold its answers until released, so a test decides when a fetch in
// flight completes. Any thread.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class LocalHttpServer {
 public:
  explicit LocalHttpServer(std::string body) : _body(std::move(body)) {
    _server.Get("/values.json", [this](const httplib::Request&, httplib::Response& response) {
      std::unique_lock lock(_mutex);
      ++_requests;
      _changed.notify_all();
      _changed.wait(lock, [this] { return !_holding || _stopping; });
      if (_delay.count() > 0) _changed.wait_for(lock, _delay, [this] { return _stopping; });
      response.set_content(_body, "application/json");
    });
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
  }
  ~LocalHttpServer() {
    {
      std::lock_guard lock(_mutex);
      _stopping = true;
    }
    _changed.notify_all();
    _server.stop();
    _thread.join();
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Each answer waits this long first (a slow network).
  void SetDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(_mutex);
    _delay = delay;
  }
  // Answers wait from now on, until Release.
  void Hold() {
    std::lock_guard lock(_mutex);
    _holding = true;
  }
  void Release() {
    {
      std::lock_guard lock(_mutex);
      _holding = false;
    }
    _changed.notify_all();
  }
  // True once `count` requests have arrived (answered or held), within `timeout`.
  bool WaitForRequests(int count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, timeout, [&] { return _requests >= count; });
  }
  [[nodiscard]] int Requests() {
    std::lock_guard lock(_mutex);
    return _requests;
  }
  [[nodiscard]] std::string Url() const {
    return "http://127.0.0.1:" + std::to_string(_port) + "/values.json";
  }

 private:
  std::string _body;
  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
  std::mutex _mutex;
  std::condition_variable _changed;
  int _requests = 0;
  bool _holding = false;
  std::chrono::milliseconds _delay{0};
  bool _stopping = false;
};

}  // namespace testsupport
