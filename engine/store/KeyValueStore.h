#pragma once
// The game's persistent key-value store: 32-bit integers, 32-bit floats and texts under text keys.
// Reads come from memory. Writes change memory and mark the key dirty; the engine commits every
// dirty key in one batch at the end of the frame (and on pause and quit), so a write costs a hash-map
// update rather than a disk sync, and a crash loses at most the last frame's writes.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Whoever creates a store also picks its backend and makes it current for the game.
#include "engine/store/MemoryStoreBackend.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/StoreBackend.h"
#include "engine/store/StoreValue.h"

namespace engine {

class KeyValueStore {
 public:
  // Loads the backend's committed contents.
  explicit KeyValueStore(std::unique_ptr<StoreBackend> backend);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  [[nodiscard]] bool HasKey(std::string_view key) const;
  // A key stored with another type reads as the default, with a warning.
  [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const;
  [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  // Every present key with its value, committed or not, in no particular order.
  void ForEach(const std::function<void(const std::string& key, const StoreValue& value)>& visit) const;

  // Writing a key with another type replaces its value and type.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Hands every change since the last successful commit to the backend in one batch. A failed
  // commit is logged and its changes stay pending for the next one.
  void CommitDirty();
  // The same, on demand.
  void Save() { CommitDirty(); }

  // True while some change has not been committed yet.
  [[nodiscard]] bool HasPendingChanges() const { return _clearAll || !_dirty.empty(); }
  // Why changes are not reaching the disk ("" while they are): the last failed commit's error.
  [[nodiscard]] const std::string& NotSavingReason() const { return _lastError; }
  [[nodiscard]] const StoreBackend& Backend() const { return *_backend; }

 private:
  struct Entry {
    StoreValue value;
    bool present = true;  // false: a deletion not committed yet
    bool dirty = false;
  };
  // Lookups by string_view without building a std::string.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };
  using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

  [[nodiscard]] const StoreValue* Find(std::string_view key, StoreValueKind wanted) const;
  // T is the stored alternative, V what the caller passes (a text comes as a view).
  template <typename T, typename V>
  void Write(std::string_view key, V value);
  void MarkDirty(Map::value_type& node);
  void ReportCommitFailure(const std::string& error, size_t changeCount);

  std::unique_ptr<StoreBackend> _backend;
  Map _entries;
  // Nodes of _entries with dirty set; node addresses survive rehashing.
  std::vector<Map::value_type*> _dirty;
  bool _clearAll = false;
  std::vector<StoreChange> _batch;  // reused by every commit
  // A run of failed commits is reported once, and again when the reason changes.
  size_t _failedCommits = 0;
  std::string _lastError;
};

}  // namespace engine
