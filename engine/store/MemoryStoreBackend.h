#pragma once
// A backend that keeps its committed state in memory: the default when no file is wanted, and the
// one tests use to see exactly what each commit carried. Like every backend it is called from one
// thread at a time; read it or change its failure only while no commit runs (after the store's
// Save or WaitForWriter).
#include <cstddef>
#include <map>
#include <string>

#include "engine/store/StoreBackend.h"

namespace engine {

class MemoryStoreBackend final : public StoreBackend {
 public:
  using Table = std::map<std::string, StoreValue, std::less<>>;

  MemoryStoreBackend() = default;
  explicit MemoryStoreBackend(Table initial) : _committed(std::move(initial)) {}

  [[nodiscard]] StoreContents LoadAll() override;
  [[nodiscard]] StoreCommitResult Commit(const StoreCommit& commit) override;
  [[nodiscard]] std::string Location() const override { return "memory"; }

  // What has been committed so far.
  [[nodiscard]] const Table& Committed() const { return _committed; }
  // Successful commits so far, and the shape of the last one.
  [[nodiscard]] size_t CommitCount() const { return _commitCount; }
  // Commits asked for, failed ones included.
  [[nodiscard]] size_t Attempts() const { return _attempts; }
  [[nodiscard]] size_t LastChangeCount() const { return _lastChangeCount; }
  [[nodiscard]] bool LastClearedAll() const { return _lastClearedAll; }

  // While set, every commit fails with `error` and changes nothing (a full disk, say).
  void SetFailure(bool fail, std::string error = "simulated failure") {
    _fail = fail;
    _failError = std::move(error);
  }

 private:
  Table _committed;
  size_t _commitCount = 0;
  size_t _attempts = 0;
  size_t _lastChangeCount = 0;
  bool _lastClearedAll = false;
  bool _fail = false;
  std::string _failError;
};

}  // namespace engine
