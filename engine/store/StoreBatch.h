#pragma once
// The changes of one or more frames as the store hands them to its backend: each changed key once,
// with its value as of the hand-over (or its deletion), after an optional delete-all. A batch owns
// copies, so a writer thread can commit it while the game goes on changing the store. Records are
// reused from batch to batch: their texts keep their buffers, so a frame that changes the same keys
// as the last allocates nothing.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/store/StoreBackend.h"
#include "engine/store/StoreValue.h"

namespace engine {

struct StoreRecord {
  std::string key;
  StoreValue value;
  bool present = true;  // false: the key was deleted
};

class StoreBatch {
 public:
  [[nodiscard]] bool Empty() const { return _count == 0 && !clearAll; }
  [[nodiscard]] size_t Count() const { return _count; }
  [[nodiscard]] StoreRecord& At(size_t index) { return _records[index]; }
  [[nodiscard]] const StoreRecord& At(size_t index) const { return _records[index]; }

  // A record for one more key; its fields hold whatever a former use left, for the caller to set.
  StoreRecord& Add() {
    if (_count == _records.size()) _records.emplace_back();
    return _records[_count++];
  }
  // Forgets every record, keeping their buffers.
  void Clear() {
    _count = 0;
    clearAll = false;
  }

  // The batch as the backend reads it: views into this batch, valid until it changes.
  [[nodiscard]] StoreCommit View(std::vector<StoreChange>& changes) const {
    changes.clear();
    for (size_t i = 0; i < _count; ++i)
      changes.push_back({_records[i].key, _records[i].present ? &_records[i].value : nullptr});
    return StoreCommit{clearAll, changes};
  }

  bool clearAll = false;  // every key was deleted before these records

 private:
  std::vector<StoreRecord> _records;
  size_t _count = 0;
};

}  // namespace engine
