#pragma once
// The store's backend in a text storage (the browser's local storage): one entry per key, so a
// frame's commit writes only the keys that frame changed, synchronously, and a reload or a closed
// tab keeps every commit made before it.
//
// Layout under a name chosen by the caller (the product, so two games on one site keep apart):
//   "<name>.format"     "1", the layout's version, written with the first commit
//   "<name>.key:<key>"  "i:<decimal>" | "f:<shortest decimal that reads back exactly>" | "s:<text>"
// Everything else in the storage belongs to someone else and is left alone.
//
// Damage is handled as the SQLite file's is on the desktop: an entry that does not read as a value
// of this store is logged with its key and skipped (it stays until the key is written again); a
// format marker of another version means the whole set is not ours to read, so every entry of the
// name is moved aside under "<name>.damaged-<UTC time>" (never deleted) and the store starts empty.
// A storage that is unavailable leaves the store running from memory, every commit failing.
#include <string>
#include <string_view>

#include "engine/store/StoreBackend.h"
#include "engine/store/TextStorage.h"

namespace engine {

class TextStorageBackend final : public StoreBackend {
 public:
  static constexpr std::string_view kFormatVersion = "1";

  // `storage` is not owned and must outlive the backend. Problems found are logged.
  TextStorageBackend(ITextStorage& storage, std::string name);

  [[nodiscard]] StoreContents LoadAll() override;
  // Applies the batch; when the storage refuses a write, what this commit had written is put back,
  // so the storage holds the whole batch or none of it.
  [[nodiscard]] StoreCommitResult Commit(const StoreCommit& commit) override;
  [[nodiscard]] std::string Location() const override;

  [[nodiscard]] bool IsAvailable() const { return _unavailableReason.empty(); }
  // The name of the set a foreign-format store was moved to; empty if none was.
  [[nodiscard]] const std::string& MovedAsideName() const { return _movedAside; }

  // The storage key of a store key, and the text of a value, as laid out above.
  [[nodiscard]] std::string EntryKey(std::string_view key) const;
  [[nodiscard]] static std::string EncodeValue(const StoreValue& value);
  // The value a text stands for; false with `problem` saying why it is not one.
  [[nodiscard]] static bool DecodeValue(std::string_view text, StoreValue& value, std::string& problem);

 private:
  [[nodiscard]] std::string FormatKey() const { return _name + ".format"; }
  [[nodiscard]] std::string EntryPrefix() const { return _name + ".key:"; }
  // Moves every key of the name to a fresh "<name>.damaged-<stamp>" name; false with `error` if a
  // write was refused (what was copied so far is removed again, the originals stay).
  bool MoveAside(std::string& error);

  ITextStorage& _storage;
  std::string _name;
  std::string _unavailableReason;
  std::string _movedAside;
  bool _formatWritten = false;
  StoreContents _loaded;
};

}  // namespace engine
