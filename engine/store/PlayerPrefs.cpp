#include "engine/store/PlayerPrefs.h"

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {

KeyValueStore* g_current = nullptr;

// Game code may run before the engine has opened a store, or after it closed it.
void Dropped(std::string_view call) {
  Log::ErrorF("PlayerPrefs.{} was dropped: no store is open", call);
}

}  // namespace

void PlayerPrefs::SetCurrent(KeyValueStore* store) {
  g_current = store;
}
KeyValueStore* PlayerPrefs::Current() {
  return g_current;
}

bool PlayerPrefs::HasKey(std::string_view key) {
  return g_current && g_current->HasKey(key);
}
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return g_current ? g_current->GetInt(key, defaultValue) : defaultValue;
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return g_current ? g_current->GetFloat(key, defaultValue) : defaultValue;
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return g_current ? g_current->GetString(key, defaultValue) : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  if (!g_current) return Dropped(fmt::format("SetInt(\"{}\")", key));
  g_current->SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
  if (!g_current) return Dropped(fmt::format("SetFloat(\"{}\")", key));
  g_current->SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (!g_current) return Dropped(fmt::format("SetString(\"{}\")", key));
  g_current->SetString(key, value);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
  if (!g_current) return Dropped(fmt::format("DeleteKey(\"{}\")", key));
  g_current->DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
  if (!g_current) return Dropped("DeleteAll()");
  g_current->DeleteAll();
}
void PlayerPrefs::Save() {
  if (!g_current) return Dropped("Save()");
  g_current->Save();
}

}  // namespace engine
