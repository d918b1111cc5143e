/*
 * Keeps committed values in a sorted map that LoadAll copies out and Commit updates, or leaves
 * alone while a failure is set.
 */
#include "engine/store/MemoryStoreBackend.h"

namespace engine {

StoreContents MemoryStoreBackend::LoadAll() {
  return {_committed.begin(), _committed.end()};
}

StoreCommitResult MemoryStoreBackend::Commit(const StoreCommit& commit) {
  ++_attempts;
  if (_fail) return {false, _failError};
  // Clearing comes first, so changes in the same batch outlive the delete-all.
  if (commit.clearAll) _committed.clear();
  for (const StoreChange& change : commit.changes) {
    if (change.value) {
      _committed.insert_or_assign(std::string(change.key), *change.value);
    } else if (auto it = _committed.find(change.key); it != _committed.end()) {
      _committed.erase(it);
    }
  }
  ++_commitCount;
  _lastChangeCount = commit.changes.size();
  _lastClearedAll = commit.clearAll;
  return {};
}

}  // namespace engine
