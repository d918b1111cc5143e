#pragma once
// Where the key-value store keeps its committed state. The store reads everything once at start-up
// and afterwards only hands over batches of changed keys, all from one thread (the main thread, or
// the store's writer thread) but never from two at once.
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store/StoreValue.h"

namespace engine {

// One changed key; `value` is null when the key was deleted. Both point into the store and are
// valid only during the commit call.
struct StoreChange {
  std::string_view key;
  const StoreValue* value = nullptr;
};

// Everything changed since the last successful commit. `clearAll`: every key was deleted first.
struct StoreCommit {
  bool clearAll = false;
  std::span<const StoreChange> changes;
};

struct StoreCommitResult {
  bool ok = true;
  std::string error;  // why it failed, when it did
};

using StoreContents = std::vector<std::pair<std::string, StoreValue>>;

class StoreBackend {
 public:
  virtual ~StoreBackend() = default;
  // The committed contents; called once, when the store is created.
  [[nodiscard]] virtual StoreContents LoadAll() = 0;
  // Applies the whole batch or none of it.
  [[nodiscard]] virtual StoreCommitResult Commit(const StoreCommit& commit) = 0;
  // Where the data lives, for messages (a file path, or "memory").
  [[nodiscard]] virtual std::string Location() const = 0;
  // Why no commit can succeed this session (the file is read-only, or could not be opened), as the
  // player should read it; empty when commits may succeed. Fixed once the backend is made.
  [[nodiscard]] virtual std::string CannotSaveReason() const { return {}; }
};

}  // namespace engine
