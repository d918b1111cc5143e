#pragma once
// What the browser build's C++ gets from the page (library_digest.js): the canvas, the browser's
// local storage as an engine text storage, the console as a log sink, the page's failure notice, and
// Web Audio for the game's sound.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "engine/store/TextStorage.h"

extern "C" {
void digest_canvas_draw(const uint32_t* words, size_t wordCount, const char* texts);
int digest_storage_probe(char* error, size_t errorSize);
int digest_storage_length();
char* digest_storage_key(int index);
char* digest_storage_get(const char* key, size_t keyLength);
int digest_storage_set(const char* key, size_t keyLength, const char* value, size_t valueLength, char* error,
                       size_t errorSize);
void digest_storage_remove(const char* key, size_t keyLength);
void digest_console(int severity, const char* text);
void digest_page_failed(const char* text);
int digest_audio_open(int sampleRate);
void digest_audio_resume();
double digest_audio_ahead();
void digest_audio_push(const float* samples, int count);
}

namespace digest::app::web {

// window.localStorage, which keeps what is written at once and for this site only.
class LocalStorage final : public engine::ITextStorage {
 public:
  bool Available(std::string& why) override;
  std::vector<std::string> Keys() override;
  std::optional<std::string> Get(std::string_view key) override;
  bool Set(std::string_view key, std::string_view value, std::string& error) override;
  void Remove(std::string_view key) override;
  std::string Location() const override { return "the browser's local storage"; }
};

// Log entries to the browser's console: errors as console.error, warnings as console.warn.
class ConsoleSink final : public engine::ILogSink {
 public:
  void Write(const engine::LogEntry& entry) override;
};

}  // namespace digest::app::web
