/*
 * Answers reads from a map in memory and gathers changes in one of two batches, which Commit
 * writes through the backend on the calling thread or hands to the writer thread. A generation
 * number and a slot tie a map entry to its record in the current batch, so a key changed many
 * times in a frame takes one record. CollectFinished takes a handed batch back: Succeeded drops
 * deletions that are now saved, while MergeBack and Failed queue the changes for another try.
 */
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/store/StoreWriter.h"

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

KeyValueStore::KeyValueStore(std::unique_ptr<StoreBackend> backend, KeyValueStoreOptions options)
    : _backend(std::move(backend)), _clock(std::move(options.clock)) {
  if (!_backend) {
    Log::Error("KeyValueStore was given no backend; keeping its values in memory only");
    _backend = std::make_unique<MemoryStoreBackend>();
  }
  StoreContents contents = _backend->LoadAll();
  _entries.reserve(contents.size());
  // Loaded entries keep batch 0, which is never a generation, so the first change to each adds a
  // record.
  for (auto& [key, value] : contents) _entries.try_emplace(std::move(key), Entry{std::move(value)});
  // A backend that cannot save said so, and why, when it opened; trying every frame adds nothing.
  _notSaving = _backend->CannotSaveReason();
  _cannotSave = !_notSaving.empty();
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  if (options.commits == StoreCommits::WriterThread && !_cannotSave)
    _writer = std::make_unique<StoreWriter>(*_backend);
#endif
}

KeyValueStore::~KeyValueStore() {
  // Whatever the engine did not get to commit is still worth keeping.
  Save();
  // The writers end before the leftovers are counted, so no thread is at work while the loss is
  // reported.
  _writer.reset();
  _stoppedWriter.reset();
  if (!_frame->Empty())
    Log::ErrorF("The store lost {} changed key(s){} that could not be saved to {}: {}", _frame->Count(),
                _frame->clearAll ? " and a delete-all" : "", _backend->Location(), _notSaving);
}

// A deletion that is still uncommitted reads as missing. The pointer leads into the map and holds
// only until the entry changes or goes.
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

// The visitor must not add keys or delete them all: an insertion may rehash the map under this
// loop.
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
    Record(*it);
    return;
  }
  Entry& entry = it->second;
  T* current = std::get_if<T>(&entry.value);
  // The check of present matters: DeleteKey leaves the integer 0 behind, so SetInt(key, 0) after
  // it finds an equal value and must still be recorded.
  if (current && entry.present && SameValue(*current, value)) return;
  if (current) {
    *current = value;  // reuses a text's buffer
  } else {
    entry.value.template emplace<T>(value);
  }
  entry.present = true;
  Record(*it);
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

// Keeps the entry as a marker instead of erasing it, so the deletion has a place in the batch;
// Succeeded erases it once it is saved.
void KeyValueStore::DeleteKey(std::string_view key) {
  auto it = _entries.find(key);
  if (it == _entries.end() || !it->second.present) return;
  it->second.present = false;
  it->second.value = 0;  // frees a text's buffer
  Record(*it);
}

void KeyValueStore::DeleteAll() {
  // Whatever this batch held is superseded; a batch with the writer is applied before it.
  _entries.clear();
  // The entries that held slots in this batch went with the map, so keeping the same generation
  // leaves no slot pointing at a cleared record.
  _frame->Clear();
  _frame->clearAll = true;
}

bool KeyValueStore::DeleteAllForFreshStart() {
  DeleteAll();
  // Set before Save, so the stamp written during that commit is not recorded and the batch holds
  // the delete-all alone.
  _sessionInMemory = true;
  if (!Save()) return false;
  Log::Info("Deleted every saved key in " + _backend->Location() +
            "; what this session writes from now on is kept in memory only, so the next run starts fresh");
  return true;
}

void KeyValueStore::Record(Map::value_type& node) {
  if (_sessionInMemory) return;  // the session's writes stay in memory
  Entry& entry = node.second;
  // The key already has a record in this batch: setting it to 1 and then 2 in one frame leaves one
  // record, holding 2.
  if (entry.batch == _generation) {
    StoreRecord& record = _frame->At(entry.slot);
    record.value = entry.value;  // the same alternative reuses the record's text buffer
    record.present = entry.present;
    return;
  }
  StoreRecord& record = _frame->Add();
  record.key.assign(node.first);
  record.value = entry.value;
  record.present = entry.present;
  entry.batch = _generation;
  entry.slot = static_cast<std::uint32_t>(_frame->Count() - 1);
}

bool KeyValueStore::HasPendingChanges() const {
  return !_frame->Empty() || (_writer && !_writer->Idle());
}

void KeyValueStore::StampCommits(std::shared_ptr<const IWallClock> clock) {
  _stampClock = std::move(clock);
  // Read now, because the next commit overwrites the key with this session's time.
  _previousStamp.reset();
  if (!HasKey(kCommitStampKey)) return;
  const std::string text = GetString(kCommitStampKey);
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  // The whole text must be a number: "12.5x" stops at the x and is refused, as are an empty text
  // and "inf".
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(seconds)) {
    Log::WarningF("Store key \"{}\" holds \"{}\", not a time; the last save's time is taken as unknown",
                  kCommitStampKey, text);
    return;
  }
  _previousStamp = seconds;
}

// Goes through SetString, so it lands in the frame's batch and must run before that batch is
// handed over or viewed. Commit calls it only when there are other changes, so a stamp alone never
// causes a commit.
void KeyValueStore::Stamp() {
  if (_stampClock) SetString(kCommitStampKey, fmt::format("{:.3f}", _stampClock->SecondsSinceEpoch()));
}

void KeyValueStore::CommitDirty() {
  Commit(false);
}

bool KeyValueStore::Save() {
  Commit(true);
  return !HasPendingChanges();
}

void KeyValueStore::WaitForWriter() {
  if (!_writer) return;
  _writer->Wait();
  CollectFinished();
}

void KeyValueStore::StopWriter() {
  Save();  // takes the writer's last batch back: a stopped writer returns none
  if (!_writer) return;
  _writer->Stop();
  // With _writer empty, Commit takes the synchronous path from here on, and a second call ends
  // after its Save.
  _stoppedWriter = std::move(_writer);
}

void KeyValueStore::Commit(bool now) {
  if (_writer) {
    if (now) _writer->Wait();
    // Comes before the checks below, since a failed batch puts its changes back into the frame and
    // sets the retry pause.
    CollectFinished();
  }
  if (_frame->Empty() || _cannotSave) return;
  if (_failedCommits > 0 && !now && Now() < _retryAt) {
    RemindIfDue();
    return;
  }
  if (_writer) {
    // While the writer is busy, this frame's changes wait for the next batch with the frames after.
    if (!_writer->Idle()) return;
    Stamp();
    StoreBatch* handed = _frame;
    _frame = _spare;
    _spare = nullptr;
    // Entries in the handed batch no longer match the generation, so a later change to them adds a
    // record to the new batch instead of touching the one the writer reads.
    ++_generation;
    _writer->Start(handed);
    if (now) {
      _writer->Wait();
      CollectFinished();
    }
    return;
  }
  Stamp();
  const StoreCommitResult result = _backend->Commit(_frame->View(_changes));
  if (!result.ok) {
    Failed(result.error);  // the batch stays, and gathers the next frames' changes
    return;
  }
  // Must precede Succeeded, which keeps deletion markers of the current generation; with the old
  // number, the deletions just saved would look like newer ones.
  ++_generation;
  Succeeded(*_frame);
}

void KeyValueStore::CollectFinished() {
  StoreCommitResult result;
  StoreBatch* done = _writer->TakeFinished(result);
  if (!done) return;
  if (result.ok) {
    Succeeded(*done);
  } else {
    // Merging needs the records, so it comes before Clear, and before Failed, whose log line
    // counts the keys in the frame.
    MergeBack(*done);
    done->Clear();
    Failed(result.error);
  }
  _spare = done;
}

void KeyValueStore::Succeeded(StoreBatch& batch) {
  if (_failedCommits > 0) {
    Log::InfoF("Saved the store to {} again after {} failed commits", _backend->Location(), _failedCommits);
    _failedCommits = 0;
    _lastError.clear();
    _notSaving.clear();
  }
  // A deletion that is on disk needs no entry any more, unless the key changed again since.
  for (size_t i = 0; i < batch.Count(); ++i) {
    const StoreRecord& record = batch.At(i);
    if (record.present) continue;
    auto it = _entries.find(std::string_view(record.key));
    // A key written and deleted again since the handover is absent too, but carries the current
    // generation; its marker stays for the next commit.
    if (it != _entries.end() && !it->second.present && it->second.batch != _generation) _entries.erase(it);
  }
  batch.Clear();
}

void KeyValueStore::MergeBack(const StoreBatch& failed) {
  // A delete-all since supersedes everything the failed batch held.
  if (_frame->clearAll) return;
  _frame->clearAll = failed.clearAll;
  for (size_t i = 0; i < failed.Count(); ++i) {
    const StoreRecord& record = failed.At(i);
    auto it = _entries.find(std::string_view(record.key));
    // Memory no longer knows the key, so a deletion is queued whatever the failed record held.
    if (it == _entries.end()) {
      StoreRecord& gone = _frame->Add();
      gone.key = record.key;
      gone.value = 0;
      gone.present = false;
      continue;
    }
    if (it->second.batch != _generation) Record(*it);  // else the frame has its newer change already
  }
}

void KeyValueStore::Failed(const std::string& error) {
  const Clock::time_point now = Now();
  ++_failedCommits;
  if (_failedCommits == 1) {
    _failingSince = now;
    _retryPause = kFirstRetry;
  } else {
    // Failures in a row pause 1, 2, 4, 8, 16 and then 30 s, as 32 is cut to the limit. Failed
    // calls of Save count as well.
    _retryPause = std::min<Clock::duration>(_retryPause * 2, kLongestRetry);
  }
  _retryAt = now + _retryPause;
  _notSaving = error;
  // A full disk fails every try; one line per run of identical failures, then one a minute.
  if (_failedCommits == 1 || error != _lastError) {
    Log::ErrorF("Could not save the store to {}: {}. Kept {} changed key(s){} in memory to retry",
                _backend->Location(), error, _frame->Count(), _frame->clearAll ? " and a delete-all" : "");
    _lastReminder = now;
  }
  _lastError = error;
  RemindIfDue();
}

// Runs on failures and on frames that skip a commit during the pause, so reminders do not depend
// on the retry times. Minutes are cut off: 119 s is logged as 1.
void KeyValueStore::RemindIfDue() {
  const Clock::time_point now = Now();
  if (now - _lastReminder < kReminderEvery) return;
  _lastReminder = now;
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(now - _failingSince).count();
  Log::ErrorF("Still cannot save the store to {} ({}): {} changed key(s) kept in memory for {} min; retrying",
              _backend->Location(), _lastError, _frame->Count(), minutes);
}

}  // namespace engine
