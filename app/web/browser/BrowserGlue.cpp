/*
 * Wraps the page's C functions in the engine's storage and log interfaces. Keys and values go out
 * as pointer and length, because a string_view need not end in a zero byte; texts come back as
 * heap pointers that Adopt copies and frees.
 */
#include "app/web/browser/BrowserGlue.h"

#include <cstdlib>

namespace digest::app::web {
namespace {

// Takes a heap text made by the page.
std::optional<std::string> Adopt(char* text) {
  if (!text) return std::nullopt;
  std::string out(text);
  std::free(text);
  return out;
}

}  // namespace

bool LocalStorage::Available(std::string& why) {
  // Zero-filled, so it reads as an empty string if the page writes no reason.
  char error[256] = {};
  if (digest_storage_probe(error, sizeof error)) return true;
  why = error;
  return false;
}

std::vector<std::string> LocalStorage::Keys() {
  std::vector<std::string> keys;
  const int count = digest_storage_length();
  keys.reserve(static_cast<size_t>(count));
  // An index for which the page returns no key is skipped, so the result may be shorter than
  // count.
  for (int i = 0; i < count; ++i)
    if (std::optional<std::string> key = Adopt(digest_storage_key(i))) keys.push_back(std::move(*key));
  return keys;
}

std::optional<std::string> LocalStorage::Get(std::string_view key) {
  return Adopt(digest_storage_get(key.data(), key.size()));
}

bool LocalStorage::Set(std::string_view key, std::string_view value, std::string& error) {
  char message[256] = {};
  if (digest_storage_set(key.data(), key.size(), value.data(), value.size(), message, sizeof message))
    return true;
  error = message;
  return false;
}

void LocalStorage::Remove(std::string_view key) {
  digest_storage_remove(key.data(), key.size());
}

void ConsoleSink::Write(const engine::LogEntry& entry) {
  digest_console(static_cast<int>(entry.severity), entry.text.c_str());
}

}  // namespace digest::app::web
