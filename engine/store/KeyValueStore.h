#pragma once
// The game's persistent key-value store: 32-bit integers, 32-bit floats and texts under text keys.
// Reads come from memory. A write changes memory and copies the change into the frame's batch; at
// the end of the frame (CommitDirty) the batch goes to the backend in one commit, so a write costs a
// hash-map update rather than a disk sync, and a crash loses at most the last frame's writes.
//
// Commits run on the main thread (Synchronous), or on a writer thread (WriterThread): then the end
// of a frame only hands the batch over, and while the writer is still busy with the last one the
// next frames' changes gather into the following batch. Where the build has no threads (the
// browser), WriterThread commits synchronously.
//
// A commit that fails (a full disk) keeps every change in memory, and in the next batch; the store
// retries with a growing pause (1 s doubling up to 30 s), logs the failure once and then once a
// minute while it lasts, and says why in NotSavingReason() for the player. Save() (on pause and at
// quit) tries at once and waits for the writer. Main thread only.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// Whoever creates a store also picks its backend and makes it current for the game.
#include "engine/store/MemoryStoreBackend.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/StoreBackend.h"
#include "engine/store/StoreBatch.h"
#include "engine/store/StoreValue.h"
#include "engine/time/WallClock.h"

namespace engine {

class StoreWriter;

enum class StoreCommits { Synchronous, WriterThread };

struct KeyValueStoreOptions {
  StoreCommits commits = StoreCommits::Synchronous;
  // The clock of retries and reminders; the steady clock when empty (tests move their own).
  std::function<std::chrono::steady_clock::time_point()> clock;
};

class KeyValueStore {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kFirstRetry{1};
  static constexpr std::chrono::seconds kLongestRetry{30};
  static constexpr std::chrono::seconds kReminderEvery{60};

  // Loads the backend's committed contents.
  explicit KeyValueStore(std::unique_ptr<StoreBackend> backend, KeyValueStoreOptions options = {});
  // Saves what is pending (waiting for the writer); what still cannot be saved is logged as lost.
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
  // Deletes every key and saves that at once (after whatever the writer holds); from then on this
  // session's writes are kept in memory only and never saved, so the next run starts as a fresh
  // install however much the running game writes back meanwhile. A deletion that cannot be saved
  // stays pending and is retried like any failed commit. Returns whether the deletion is on disk.
  bool DeleteAllForFreshStart();
  [[nodiscard]] bool KeepsSessionInMemory() const { return _sessionInMemory; }

  // The end of a frame: commits (or hands over) every change since the last successful commit, in
  // one batch, unless a failed commit's pause is not over yet.
  void CommitDirty();
  // Commits now, whatever the pause, and waits until it is written. True when nothing is unsaved.
  bool Save();
  // Waits until the batch the writer has (if any) is written, and takes its result in; hands
  // nothing new over. Immediate for synchronous commits.
  void WaitForWriter();
  // Saves now, then tells the writer thread to end without waiting for it (it is joined when the
  // store goes): at quit the engine asks every writer to stop before waiting for any. Later
  // commits run on the calling thread. Idempotent; for synchronous commits, a Save.
  void StopWriter();

  // The wall-clock time of the last commit is kept with the save under this key, as the text of
  // its seconds since the epoch (exact far beyond 2038, unlike a 32-bit number).
  static constexpr std::string_view kCommitStampKey = "LastCommitWallTime";
  // From now on every commit also writes `clock`'s reading under kCommitStampKey, in the same
  // batch. What the key held before, the time the previous session last saved, is kept for
  // TakePreviousCommitStamp.
  void StampCommits(std::shared_ptr<const IWallClock> clock);
  // That time, once per opening of the store (a second call gets none, so a game screen loaded
  // again cannot pay the same absence twice); none without StampCommits, when the save has none,
  // or when it is not a number (a warning names the text).
  [[nodiscard]] std::optional<double> TakePreviousCommitStamp() {
    return std::exchange(_previousStamp, std::nullopt);
  }

  // True while some change is not known to be on disk yet (in the next batch, or being written).
  [[nodiscard]] bool HasPendingChanges() const;
  // Changed keys waiting for the next batch.
  [[nodiscard]] size_t UnsavedKeys() const { return _frame->Count(); }
  // Why changes are not reaching the disk ("" while they are): the backend cannot save at all
  // (read-only, unavailable), or the last commit failed.
  [[nodiscard]] const std::string& NotSavingReason() const { return _notSaving; }
  [[nodiscard]] const StoreBackend& Backend() const { return *_backend; }
  [[nodiscard]] bool CommitsOnWriterThread() const { return _writer != nullptr; }

 private:
  struct Entry {
    StoreValue value;
    bool present = true;      // false: a deletion not committed yet
    std::uint32_t batch = 0;  // the batch generation holding this key's change; 0 for none
    std::uint32_t slot = 0;   // its record there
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
  // Copies the entry's change into the frame's batch.
  void Record(Map::value_type& node);
  void Commit(bool now);
  void CollectFinished();
  void Succeeded(StoreBatch& batch);
  // Puts the keys of a batch that failed back into the frame's batch, with their newest values.
  void MergeBack(const StoreBatch& failed);
  void Failed(const std::string& error);
  void RemindIfDue();
  // Writes the commit stamp into the batch about to go.
  void Stamp();
  [[nodiscard]] Clock::time_point Now() const { return _clock ? _clock() : Clock::now(); }

  std::unique_ptr<StoreBackend> _backend;
  Map _entries;
  StoreBatch _batches[2];
  StoreBatch* _frame = &_batches[0];  // gathering this frame's changes
  StoreBatch* _spare = &_batches[1];  // the other one, when not with the writer
  std::uint32_t _generation = 1;      // of _frame; 0 is never one
  std::vector<StoreChange> _changes;  // the synchronous commit's view, reused
  std::unique_ptr<StoreWriter> _writer;
  std::unique_ptr<StoreWriter> _stoppedWriter;  // told to end, joined at destruction
  std::function<Clock::time_point()> _clock;
  std::shared_ptr<const IWallClock> _stampClock;
  std::optional<double> _previousStamp;

  // A run of failed commits: reported once, again when the reason changes, and every minute.
  size_t _failedCommits = 0;
  std::string _lastError;
  std::string _notSaving;
  Clock::time_point _failingSince{};
  Clock::time_point _retryAt{};
  Clock::time_point _lastReminder{};
  Clock::duration _retryPause{};
  bool _cannotSave = false;       // the backend said so at the start; nothing is attempted
  bool _sessionInMemory = false;  // DeleteAllForFreshStart: nothing but its deletion is saved
};

}  // namespace engine
