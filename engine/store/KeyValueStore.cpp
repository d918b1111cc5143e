#include "engine/store/KeyValueStore.h"

#include <cstdint>
#include <cstring>

#include "engine/log/Log.h"

namespace engine {
namespace {

bool SameValue(std::int32_t a, std::int32_t b) {
  return a == b;
}
// Bitwise, so 0 and -0 differ and a NaN that is written again counts as unchanged.
bool SameValue(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameValue(const std::string& a, std::string_view b) {
  return a == b;
}

template <typename T>
constexpr StoreValueKind KindFor() {
  return static_cast<StoreValueKind>(StoreValue(std::in_place_type<T>).index());
}

}  // namespace

KeyValueStore::KeyValueStore(std::unique_ptr<StoreBackend> backend) : _backend(std::move(backend)) {
  if (!_backend) {
    Log::Error("KeyValueStore was given no backend; keeping its values in memory only");
    _backend = std::make_unique<MemoryStoreBackend>();
  }
  StoreContents contents = _backend->LoadAll();
  _entries.reserve(contents.size());
  for (auto& [key, value] : contents) _entries.try_emplace(std::move(key), Entry{std::move(value)});
}

KeyValueStore::~KeyValueStore() {
  // Whatever the engine did not get to commit is still worth keeping.
  CommitDirty();
}

const StoreValue* KeyValueStore::Find(std::string_view key, StoreValueKind wanted) const {
  auto it = _entries.find(key);
  if (it == _entries.end() || !it->second.present) return nullptr;
  StoreValueKind stored = KindOf(it->second.value);
  if (stored != wanted) {
    Log::WarningF("Store key \"{}\" is stored as {} but was read as {}; returned the default value", key,
                  StoreValueKindName(stored), StoreValueKindName(wanted));
    return nullptr;
  }
  return &it->second.value;
}

bool KeyValueStore::HasKey(std::string_view key) const {
  auto it = _entries.find(key);
  return it != _entries.end() && it->second.present;
}

void KeyValueStore::ForEach(const std::function<void(const std::string&, const StoreValue&)>& visit) const {
  for (const auto& [key, entry] : _entries)
    if (entry.present) visit(key, entry.value);
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  const StoreValue* value = Find(key, StoreValueKind::Int);
  return value ? std::get<std::int32_t>(*value) : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  const StoreValue* value = Find(key, StoreValueKind::Float);
  return value ? std::get<float>(*value) : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const StoreValue* value = Find(key, StoreValueKind::String);
  return value ? std::get<std::string>(*value) : std::string(defaultValue);
}

template <typename T, typename V>
void KeyValueStore::Write(std::string_view key, V value) {
  auto it = _entries.find(key);
  if (it == _entries.end()) {
    it = _entries.try_emplace(std::string(key), Entry{StoreValue(std::in_place_type<T>, value)}).first;
    MarkDirty(*it);
    return;
  }
  Entry& entry = it->second;
  T* current = std::get_if<T>(&entry.value);
  if (current && entry.present && SameValue(*current, value)) return;
  if (current) {
    *current = value;  // reuses a text's buffer
  } else {
    entry.value.template emplace<T>(value);
  }
  entry.present = true;
  MarkDirty(*it);
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  Write<std::int32_t>(key, value);
}
void KeyValueStore::SetFloat(std::string_view key, float value) {
  Write<float>(key, value);
}
void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  Write<std::string>(key, value);
}

void KeyValueStore::DeleteKey(std::string_view key) {
  auto it = _entries.find(key);
  if (it == _entries.end() || !it->second.present) return;
  it->second.present = false;
  it->second.value = 0;  // frees a text's buffer
  MarkDirty(*it);
}

void KeyValueStore::DeleteAll() {
  _entries.clear();
  _dirty.clear();
  _clearAll = true;
}

void KeyValueStore::MarkDirty(Map::value_type& node) {
  if (node.second.dirty) return;
  node.second.dirty = true;
  _dirty.push_back(&node);
}

void KeyValueStore::CommitDirty() {
  if (!HasPendingChanges()) return;
  _batch.clear();
  _batch.reserve(_dirty.size());
  for (Map::value_type* node : _dirty)
    _batch.push_back({node->first, node->second.present ? &node->second.value : nullptr});

  StoreCommitResult result = _backend->Commit(StoreCommit{_clearAll, _batch});
  if (!result.ok) {
    ReportCommitFailure(result.error, _batch.size());
    return;
  }
  if (_failedCommits > 0) {
    Log::InfoF("Saved the store to {} again after {} failed commits", _backend->Location(), _failedCommits);
    _failedCommits = 0;
    _lastError.clear();
  }
  for (Map::value_type* node : _dirty) {
    node->second.dirty = false;
    if (!node->second.present) _entries.erase(_entries.find(std::string_view(node->first)));
  }
  _dirty.clear();
  _clearAll = false;
}

void KeyValueStore::ReportCommitFailure(const std::string& error, size_t changeCount) {
  ++_failedCommits;
  // A full disk fails every frame; one line per run of identical failures is enough.
  if (_failedCommits == 1 || error != _lastError) {
    Log::ErrorF("Could not save the store to {}: {}. Kept {} changed key(s){} to retry at the next commit",
                _backend->Location(), error, changeCount, _clearAll ? " and a delete-all" : "");
  }
  _lastError = error;
}

}  // namespace engine
