/*
 * Passes each entry through one process-wide state: a minimum severity checked without a lock,
 * then a list of sinks called in turn under one mutex. Attaching and detaching take the same
 * mutex, so the list cannot change while an entry is being delivered. The sinks defined here print
 * to standard error, append to a file or collect entries in memory; ScopedLogCapture attaches one
 * of the last kind for as long as it lives.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::shared_ptr<ILogSink>> sinks;
  std::atomic<int> minimum{0};
};

LogState& State() {
  // Built on first use, so logging from another static's constructor finds it ready.
  static LogState state;
  return state;
}

}  // namespace

std::string_view SeverityName(LogSeverity severity) {
  switch (severity) {
    case LogSeverity::Info:
      return "info";
    case LogSeverity::Warning:
      return "warning";
    case LogSeverity::Error:
      return "error";
  }
  return "?";
}

void Log::Write(LogSeverity severity, std::string_view text) {
  LogState& state = State();
  if (static_cast<int>(severity) < state.minimum.load(std::memory_order_relaxed)) return;
  // Held while the sinks run and not recursive, so a sink's Write must not log, attach or detach.
  std::lock_guard lock(state.mutex);
  if (state.sinks.empty()) return;
  LogEntry entry{severity, std::string(text)};
  for (auto& sink : state.sinks) sink->Write(entry);
}

void Log::AddSink(std::shared_ptr<ILogSink> sink) {
  if (!sink) return;
  std::lock_guard lock(State().mutex);
  State().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<ILogSink>& sink) {
  std::lock_guard lock(State().mutex);
  auto& sinks = State().sinks;
  // Removes every match: a sink added twice gets each entry twice but goes with one call.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::RemoveAllSinks() {
  std::lock_guard lock(State().mutex);
  State().sinks.clear();
}

void Log::SetMinimumSeverity(LogSeverity severity) {
  State().minimum.store(static_cast<int>(severity), std::memory_order_relaxed);
}

void ConsoleLogSink::Write(const LogEntry& entry) {
  if (static_cast<int>(entry.severity) < _minimum.load(std::memory_order_relaxed)) return;
  fmt::print(stderr, "{}[{}] {}\n", _clearsLine ? "\r\x1b[K" : "", SeverityName(entry.severity), entry.text);
}

// When the file cannot be opened, _file is null and Write drops its entries silently.
FileLogSink::FileLogSink(const std::string& path) : _file(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink() {
  if (_file) std::fclose(_file);
}

void FileLogSink::Write(const LogEntry& entry) {
  if (!_file) return;
  fmt::print(_file, "[{}] {}\n", SeverityName(entry.severity), entry.text);
  std::fflush(_file);
}

void CaptureLogSink::Write(const LogEntry& entry) {
  std::lock_guard lock(_mutex);
  _entries.push_back(entry);
}

std::vector<LogEntry> CaptureLogSink::Entries() const {
  std::lock_guard lock(_mutex);
  // A copy, so the caller can walk it while other threads log.
  return _entries;
}

bool CaptureLogSink::Contains(std::string_view text) const {
  std::lock_guard lock(_mutex);
  return std::any_of(_entries.begin(), _entries.end(),
                     [&](const LogEntry& e) { return e.text.find(text) != std::string::npos; });
}

bool CaptureLogSink::Contains(LogSeverity severity, std::string_view text) const {
  std::lock_guard lock(_mutex);
  return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
    return e.severity == severity && e.text.find(text) != std::string::npos;
  });
}

// Counts entries, not occurrences: one entry "a a" counts once for "a". Empty text matches every
// entry.
size_t CaptureLogSink::Count(std::string_view text) const {
  std::lock_guard lock(_mutex);
  return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
    return e.text.find(text) != std::string::npos;
  }));
}

void CaptureLogSink::Clear() {
  std::lock_guard lock(_mutex);
  _entries.clear();
}

ScopedLogCapture::ScopedLogCapture() : _sink(std::make_shared<CaptureLogSink>()) {
  Log::AddSink(_sink);
}

ScopedLogCapture::~ScopedLogCapture() {
  // The log shares ownership, so without this the sink would stay attached and keep collecting.
  Log::RemoveSink(std::static_pointer_cast<ILogSink>(_sink));
}

}  // namespace engine
