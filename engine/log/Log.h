#pragma once
// The engine's log: three severities, any number of sinks. Thread-safe, because the remote
// configuration start-up writes to it from a worker thread.
#include <fmt/format.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogSeverity { Info = 0, Warning = 1, Error = 2 };

[[nodiscard]] std::string_view SeverityName(LogSeverity severity);

struct LogEntry {
  LogSeverity severity;
  std::string text;
};

// A sink receives every entry written while it is attached. Calls are serialised by the log.
class ILogSink {
 public:
  virtual ~ILogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

class Log {
 public:
  static void Info(std::string_view text) { Write(LogSeverity::Info, text); }
  static void Warning(std::string_view text) { Write(LogSeverity::Warning, text); }
  static void Error(std::string_view text) { Write(LogSeverity::Error, text); }
  static void Write(LogSeverity severity, std::string_view text);

  template <typename... Args>
  static void InfoF(fmt::format_string<Args...> pattern, Args&&... args) {
    Info(fmt::format(pattern, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void WarningF(fmt::format_string<Args...> pattern, Args&&... args) {
    Warning(fmt::format(pattern, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void ErrorF(fmt::format_string<Args...> pattern, Args&&... args) {
    Error(fmt::format(pattern, std::forward<Args>(args)...));
  }

  // The log keeps shared ownership of attached sinks; detach before the sink's owner goes away.
  static void AddSink(std::shared_ptr<ILogSink> sink);
  static void RemoveSink(const std::shared_ptr<ILogSink>& sink);
  static void RemoveAllSinks();

  // Entries below this severity are dropped before any sink sees them.
  static void SetMinimumSeverity(LogSeverity severity);
};

// Writes "[severity] text" lines to standard error, those at or above its minimum severity. On a
// terminal whose last line a status line may hold (clearsLine), each entry first erases that line.
class ConsoleLogSink final : public ILogSink {
 public:
  explicit ConsoleLogSink(LogSeverity minimum = LogSeverity::Info, bool clearsLine = false)
      : _minimum(static_cast<int>(minimum)), _clearsLine(clearsLine) {}
  void SetMinimum(LogSeverity minimum) {
    _minimum.store(static_cast<int>(minimum), std::memory_order_relaxed);
  }
  [[nodiscard]] LogSeverity Minimum() const {
    return static_cast<LogSeverity>(_minimum.load(std::memory_order_relaxed));
  }
  void Write(const LogEntry& entry) override;

 private:
  std::atomic<int> _minimum;
  bool _clearsLine;
};

// Appends lines to a file, flushing each entry so a crash keeps what was written.
class FileLogSink final : public ILogSink {
 public:
  explicit FileLogSink(const std::string& path);
  ~FileLogSink() override;
  FileLogSink(const FileLogSink&) = delete;
  FileLogSink& operator=(const FileLogSink&) = delete;
  [[nodiscard]] bool IsOpen() const { return _file != nullptr; }
  void Write(const LogEntry& entry) override;

 private:
  std::FILE* _file = nullptr;
};

// Keeps every entry in memory; tests read what was logged.
class CaptureLogSink final : public ILogSink {
 public:
  void Write(const LogEntry& entry) override;
  [[nodiscard]] std::vector<LogEntry> Entries() const;
  [[nodiscard]] bool Contains(std::string_view text) const;  // some entry's text contains `text`
  [[nodiscard]] bool Contains(LogSeverity severity, std::string_view text) const;
  [[nodiscard]] size_t Count(std::string_view text) const;
  void Clear();

 private:
  mutable std::mutex _mutex;
  std::vector<LogEntry> _entries;
};

// Attaches a capture sink for its own lifetime (tests).
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  CaptureLogSink& operator*() { return *_sink; }
  CaptureLogSink* operator->() { return _sink.get(); }

 private:
  std::shared_ptr<CaptureLogSink> _sink;
};

}  // namespace engine
