/*
 * Forwards preference calls to the key-value store of the current engine context, looked up anew
 * on each call. With no store open, reads quietly give the default, while writes, deletions and
 * Save log an error and do nothing.
 */
#include "engine/store/PlayerPrefs.h"

#include "engine/EngineContext.h"
#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {

// Game code may run before the engine has opened a store, or after it closed it.
void Dropped(std::string_view call) {
  Log::ErrorF("PlayerPrefs.{} was dropped: no store is open", call);
}

}  // namespace

// Null when there is no context and also when the context has no store. The context owns the
// store, so use the pointer at once and do not keep it.
KeyValueStore* PlayerPrefs::Current() {
  EngineContext* context = CurrentContext();
  return context ? context->store.get() : nullptr;
}

bool PlayerPrefs::HasKey(std::string_view key) {
  KeyValueStore* store = Current();
  return store && store->HasKey(key);
}
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  KeyValueStore* store = Current();
  return store ? store->GetInt(key, defaultValue) : defaultValue;
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  KeyValueStore* store = Current();
  return store ? store->GetFloat(key, defaultValue) : defaultValue;
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  KeyValueStore* store = Current();
  return store ? store->GetString(key, defaultValue) : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  KeyValueStore* store = Current();
  // The message names the key but not the value that was lost.
  if (!store) return Dropped(fmt::format("SetInt(\"{}\")", key));
  store->SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
  KeyValueStore* store = Current();
  if (!store) return Dropped(fmt::format("SetFloat(\"{}\")", key));
  store->SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  KeyValueStore* store = Current();
  if (!store) return Dropped(fmt::format("SetString(\"{}\")", key));
  store->SetString(key, value);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
  KeyValueStore* store = Current();
  if (!store) return Dropped(fmt::format("DeleteKey(\"{}\")", key));
  store->DeleteKey(key);
}
// Changes memory and the pending batch only; the disk follows with the next commit.
void PlayerPrefs::DeleteAll() {
  KeyValueStore* store = Current();
  if (!store) return Dropped("DeleteAll()");
  store->DeleteAll();
}
void PlayerPrefs::Save() {
  KeyValueStore* store = Current();
  if (!store) return Dropped("Save()");
  // The result is dropped here, so a failure shows only in the log and in the store's
  // NotSavingReason.
  store->Save();
}

}  // namespace engine
