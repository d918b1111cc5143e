/*
 * Keeps a store's values as text entries in an ITextStorage, one per key, all under one name. The
 * constructor does the reading: it checks the storage and the format marker, then decodes the
 * readable entries into _loaded, which LoadAll hands over by move. Commit writes changes straight
 * through and records the old texts, so a refused write can be undone. A set with a foreign marker
 * is first copied to another name by MoveAside. A non-empty _unavailableReason is the one switch
 * that makes later commits fail.
 */
#include "engine/store/TextStorageBackend.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

namespace engine {
namespace {

// The stamp is 16 characters of digits, "T" and "Z", so it fits the buffer and brings no "." into
// a name, where the dot is the separator. It resolves to one second only, so MoveAside has to
// handle a repeated stamp.
std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// What a commit changed in the storage, so a refused write can put everything back.
struct Undo {
  // A full storage key with the name and prefix, not a store key.
  std::string key;
  // Empty when the key did not exist; rollback then only removes it.
  std::optional<std::string> before;
};

}  // namespace

TextStorageBackend::TextStorageBackend(ITextStorage& storage, std::string name)
    : _storage(storage), _name(std::move(name)) {
  std::string why;
  if (!_storage.Available(why)) {
    _unavailableReason = fmt::format("{} cannot be used ({})", _storage.Location(), why);
    Log::ErrorF("The store cannot use {}: {}. It starts empty and nothing will be saved this session",
                Location(), why);
    return;
  }

  const std::optional<std::string> format = _storage.Get(FormatKey());
  // A missing marker does not count as foreign: the entries are still read, and the first commit
  // writes the marker.
  if (format && *format != kFormatVersion) {
    std::string error;
    if (!MoveAside(error)) {
      // Setting the reason blocks commits, so the foreign entries left in place are not mixed with
      // new ones.
      _unavailableReason = fmt::format("its entries of another format could not be moved aside ({})", error);
      Log::ErrorF(
          "The store in {} has format \"{}\", not \"{}\". Moving it aside failed ({}); nothing was deleted. "
          "The "
          "store starts empty and nothing will be saved this session",
          Location(), *format, kFormatVersion, error);
      return;
    }
    Log::ErrorF(
        "The store in {} has format \"{}\", not \"{}\". Moved its entries to \"{}\" and started with an "
        "empty store",
        Location(), *format, kFormatVersion, _movedAside);
    // _formatWritten stays false here, so the first commit writes a marker of this format.
    return;
  }
  _formatWritten = format.has_value();

  const std::string prefix = EntryPrefix();
  std::string problem;
  for (std::string& storageKey : _storage.Keys()) {
    if (!storageKey.starts_with(prefix)) continue;
    std::optional<std::string> text = _storage.Get(storageKey);
    if (!text) continue;  // gone since the listing (another tab)
    // Only the prefix is cut, so a store key may itself hold dots or colons: under the name
    // "game", "game.key:a.b" yields "a.b".
    std::string key = storageKey.substr(prefix.size());
    StoreValue value;
    if (!DecodeValue(*text, value, problem)) {
      // One bad entry is not worth the whole store; it stays until that key is written.
      Log::ErrorF("The store in {} has an unreadable entry for key \"{}\": {}; skipped it", Location(), key,
                  problem);
      continue;
    }
    _loaded.emplace_back(std::move(key), std::move(value));
  }
}

std::string TextStorageBackend::Location() const {
  return fmt::format("{} under \"{}\"", _storage.Location(), _name);
}

std::string TextStorageBackend::EntryKey(std::string_view key) const {
  std::string out = EntryPrefix();
  out += key;
  return out;
}

// The two-character tag keeps the kinds apart: the number 42 becomes "i:42" and the string "42"
// becomes "s:42". A string needs no escaping, because decoding looks at the first tag only.
std::string TextStorageBackend::EncodeValue(const StoreValue& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) return fmt::format("i:{}", *number);
  // fmt writes the shortest text that reads back as the same float ("nan", "inf", "-0" included).
  if (const auto* real = std::get_if<float>(&value)) return fmt::format("f:{}", *real);
  return "s:" + std::get<std::string>(value);
}

bool TextStorageBackend::DecodeValue(std::string_view text, StoreValue& value, std::string& problem) {
  // A bare "s:" passes this test and is the empty string; a bare "i:" or "f:" is refused further
  // down. `value` is assigned only on success.
  if (text.size() < 2 || text[1] != ':') {
    problem = "it does not start with a kind (\"i:\", \"f:\" or \"s:\")";
    return false;
  }
  const std::string_view body = text.substr(2);
  switch (text[0]) {
    case 'i': {
      std::int32_t number = 0;
      auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), number);
      // from_chars stops at the first character that does not fit, so comparing `end` refuses
      // "12x", while "2147483648" is refused through `ec`.
      if (body.empty() || ec != std::errc() || end != body.data() + body.size()) {
        problem = fmt::format("\"{}\" is not a 32-bit integer", body);
        return false;
      }
      value = number;
      return true;
    }
    case 'f': {
      // strtof needs a terminated text and would skip leading blanks, which this store never writes.
      const std::string copy(body);
      char* end = nullptr;
      // strtof sets errno only on an error, so a stale ERANGE would make a stored "inf" look like
      // an overflow.
      errno = 0;
      const float real = copy.empty() || std::isspace(static_cast<unsigned char>(copy[0]))
                             ? 0.0f
                             : std::strtof(copy.c_str(), &end);
      // `end` is still null after a leading blank, which fails the comparison. ERANGE counts only
      // together with infinity: "1e99" overflows and is refused, while a tiny value that
      // underflows is kept.
      if (copy.empty() || end != copy.c_str() + copy.size() || (errno == ERANGE && std::isinf(real))) {
        problem = fmt::format("\"{}\" is not a 32-bit float", body);
        return false;
      }
      value = real;
      return true;
    }
    case 's':
      value = std::string(body);
      return true;
    default:
      problem = fmt::format("its kind '{}' is unknown", text[0]);
      return false;
  }
}

StoreContents TextStorageBackend::LoadAll() {
  // The contents are moved out, so only the first call can be relied on to deliver them.
  return std::move(_loaded);
}

StoreCommitResult TextStorageBackend::Commit(const StoreCommit& commit) {
  if (!IsAvailable()) return {false, _unavailableReason};

  std::vector<Undo> undo;
  std::string error;
  // Taking every touched key out before putting the old texts back never needs more room than the
  // storage held before this commit, so a full storage can still be rolled back.
  auto rollback = [&](std::string failure) -> StoreCommitResult {
    for (const Undo& step : undo) _storage.Remove(step.key);
    for (size_t i = 0; i < undo.size(); ++i) {
      const Undo& step = undo[i];
      bool first = true;  // a key touched twice (cleared, then written) gets its first old text
      // If clearing removes "a" with the old text X and a change then writes "a", undo holds (a,
      // X) and (a, nothing). Only the first record describes the state before the commit.
      for (size_t j = 0; j < i && first; ++j) first = undo[j].key != step.key;
      std::string restoreError;
      if (first && step.before && !_storage.Set(step.key, *step.before, restoreError))
        failure += fmt::format(" (and putting back \"{}\" failed: {})", step.key, restoreError);
    }
    return {false, std::move(failure)};
  };
  auto write = [&](const std::string& key, std::string_view text) {
    // Recorded before Set, so the key whose write is refused is covered by the rollback too.
    undo.push_back({key, _storage.Get(key)});
    return _storage.Set(key, text, error);
  };
  auto remove = [&](const std::string& key) {
    std::optional<std::string> before = _storage.Get(key);
    // An absent key needs neither removal nor an undo record.
    if (!before) return;
    undo.push_back({key, std::move(before)});
    _storage.Remove(key);
  };

  // The marker is part of the batch: a later failure rolls it back as well, and _formatWritten is
  // still false, so the next commit tries again.
  if (!_formatWritten && !write(FormatKey(), kFormatVersion))
    return rollback(fmt::format("writing the format marker failed: {}", error));
  // Clearing comes before the changes, so values written by the same commit survive it. The marker
  // and sets moved aside lie outside the entry prefix and stay.
  if (commit.clearAll) {
    const std::string prefix = EntryPrefix();
    for (const std::string& key : _storage.Keys())
      if (key.starts_with(prefix)) remove(key);
  }
  for (const StoreChange& change : commit.changes) {
    const std::string key = EntryKey(change.key);
    // A change without a value deletes its key.
    if (!change.value) {
      remove(key);
    } else if (!write(key, EncodeValue(*change.value))) {
      return rollback(fmt::format("writing key \"{}\" failed: {}", change.key, error));
    }
  }
  _formatWritten = true;
  return {};
}

// Copies everything before removing anything, so a refused write leaves the originals whole. For
// that time the storage must have room for both sets.
bool TextStorageBackend::MoveAside(std::string& error) {
  // The dot keeps the name "game" from matching keys of "game2".
  const std::string own = _name + ".";
  // Sets moved aside earlier also start with the name and a dot; they are left out so they are not
  // moved again.
  const std::string damagedPrefix = _name + ".damaged-";
  std::vector<std::string> keys;
  std::vector<std::string> all = _storage.Keys();
  for (const std::string& key : all)
    if (key.starts_with(own) && !key.starts_with(damagedPrefix)) keys.push_back(key);

  const std::string stem = damagedPrefix + UtcStamp();
  std::string target = stem;
  auto taken = [&](const std::string& name) {
    for (const std::string& key : all)
      if (key.starts_with(name + ".")) return true;
    return false;
  };
  // If the stem is taken, "-2" is tried, then "-3", so two moves within one second do not mix
  // their entries.
  for (int n = 2; taken(target); ++n) target = fmt::format("{}-{}", stem, n);

  std::vector<std::string> copied;
  for (const std::string& key : keys) {
    std::optional<std::string> text = _storage.Get(key);
    if (!text) continue;
    // Only the name is replaced: "game.key:hp" becomes the target followed by ".key:hp". The
    // foreign marker moves along in the same way.
    std::string copy = target + key.substr(_name.size());
    if (!_storage.Set(copy, *text, error)) {
      for (const std::string& done : copied) _storage.Remove(done);
      error = fmt::format("copying \"{}\" failed: {}", key, error);
      return false;
    }
    copied.push_back(std::move(copy));
  }
  for (const std::string& key : keys) _storage.Remove(key);
  _movedAside = target;
  return true;
}

}  // namespace engine
