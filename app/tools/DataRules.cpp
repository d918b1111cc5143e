/*
 * Checks loaded game objects for values the game cannot work with and words each one as a
 * DataProblem. CheckRules tries every object of a file against the type of each rule with
 * dynamic_cast and gives the matching check a Findings, which knows the object's place in the
 * file. The checks read the objects and append to the caller's list, going on after a problem
 * where the remaining values still mean something. Most look at one object plus the facts about
 * the assets folder; upgrade names are also compared across the whole file.
 */
#include "app/tools/DataRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <typeindex>

#include "analytics/settings/WaveloSDKSettings.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "framework/configuration/StartupConfigurator.h"
#include "framework/core/EnumName.h"
#include "framework/event_bus/EventBusConfigModule.h"
#include "framework/modules/ModuleRegistry.h"
#include "framework/splash/SplashScreenConfigModule.h"
#include "framework/splash/SplashScreenController.h"
#include "game/digestion/Bowel.h"
#include "game/payout/SplineNumberSpawner.h"
#include "game/rewarded/RewardedManager.h"
#include "game/rewarded/RewardedPopUp.h"
#include "game/screen/GameConfig.h"
#include "game/upgrades/UpgradeButton.h"
#include "levels/databases/PrefabLevelDatabase.h"
#include "levels/databases/SceneLevelDatabase.h"
#include "levels/interfaces/ILevelDatabase.h"
#include "levels/interfaces/ILevelLoader.h"
#include "levels/progression/LevelServiceLocator.h"
#include "levels/progression/ProgressionManager.h"

namespace digest::app::tools {
namespace {

namespace Common = Vantro::Keldra::Common;
namespace Levels = Common::LevelManagement;
using Common::ModuleManagement::Module;
using Common::ModuleManagement::ModuleRegistry;
using Common::SplashScreen::SplashSceneLoadBehaviour;
using Common::SplashScreen::SplashScreenConfigModule;

// Where the problems of one object go: its place in the file, then the field and deeper.
class Findings {
 public:
  // Keeps references to the file and the output list, so both must outlive it. The object's place
  // is looked up once and goes in front of whatever is reported; an object without an entry keeps
  // "/".
  Findings(const LoadedFile& file, const engine::Object& object, std::vector<DataProblem>& out)
      : _file(file), _out(out) {
    if (file.places)
      if (auto it = file.places->find(&object); it != file.places->end()) _place = it->second;
  }
  // `path` is below the object's fields: "startCost", "Levels/2/prefab".
  void Field(std::string_view path, std::string what) {
    // For an object at "/a/0", the path "startCost" is reported as "/a/0/fields/startCost". The
    // validator compares these places with those of read errors, so `path` has to follow the
    // JSON's own keys and indices.
    _out.push_back({_file.name, _place + "/fields/" + std::string(path), std::move(what)});
  }
  void Object(std::string what) { _out.push_back({_file.name, _place, std::move(what)}); }

 private:
  const LoadedFile& _file;
  std::vector<DataProblem>& _out;
  std::string _place = "/";
};

std::string TypeNameOf(const engine::Object& object) {
  const engine::TypeInfo* type = engine::TypeRegistry::Of(object);
  return type ? type->name : std::string("an unregistered class");
}

// Zero passes. `what` completes the sentence, as in "startCost is -5; a price cannot be negative".
void NotNegative(Findings& f, std::string_view field, double value, std::string_view what) {
  if (value < 0) f.Field(field, fmt::format("{} is {}; {} cannot be negative", field, value, what));
}

// Enumerations the framework names: a value without a name is outside the enumeration.
template <typename E>
void NamedValue(Findings& f, std::string_view field, E value) {
  // Relies on the name lookup giving an empty string for values it does not know. The number is
  // printed, since there is no name to show.
  if (Common::Core::EnumName<E>::Of(value).empty())
    f.Field(field, fmt::format("{} is {}, which is not a value of its enumeration", field,
                               static_cast<std::underlying_type_t<E>>(value)));
}

// Valid values run from 0 to kEaseCount - 1, so the count itself is already outside.
void CheckEase(Findings& f, std::string_view field, engine::Ease ease) {
  int value = static_cast<int>(ease);
  if (value < 0 || value >= engine::kEaseCount)
    f.Field(field, fmt::format("{} is {}, which is not an easing curve (0..{})", field, value,
                               engine::kEaseCount - 1));
}

// An empty path is turned away first, because joined to the folder it would name the folder
// itself. The error code makes a path that cannot be examined count as missing instead of
// throwing.
bool SceneFileExists(const AssetsFacts& facts, const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(facts.dir / path, ec);
}

void CheckSplashConfig(const SplashScreenConfigModule& m, Findings& f, const AssetsFacts& facts) {
  NotNegative(f, "FadeInDuration", m.FadeInDuration(), "a duration");
  NotNegative(f, "WaitDuration", m.WaitDuration(), "a duration");
  NotNegative(f, "FadeOutDuration", m.FadeOutDuration(), "a duration");
  CheckEase(f, "FadeInEase", m.FadeInEase());
  CheckEase(f, "FadeOutEase", m.FadeOutEase());
  NamedValue(f, "SceneLoadBehaviour", m.SceneLoadBehaviour());
  // Pairs each list with its field name, so that an empty slot can be reported by index: the third
  // of the first list becomes "PrefabsToInstantiateBeforeFadeIn/2".
  const std::pair<const char*, const SplashScreenConfigModule::Templates*> stages[] = {
      {"PrefabsToInstantiateBeforeFadeIn", &m.PrefabsToInstantiateBeforeFadeIn()},
      {"PrefabsToInstantiateAfterFadeIn", &m.PrefabsToInstantiateAfterFadeIn()},
      {"PrefabsToInstantiateBeforeFadeOut", &m.PrefabsToInstantiateBeforeFadeOut()},
      {"PrefabsToInstantiateAfterFadeOut", &m.PrefabsToInstantiateAfterFadeOut()}};
  for (const auto& [field, templates] : stages)
    for (size_t i = 0; i < templates->size(); ++i)
      if (!(*templates)[i]) f.Field(fmt::format("{}/{}", field, i), "names no object template");
  // The scene is checked only for the behaviour that uses it, so a stale SceneToLoad under another
  // behaviour is no problem. A value outside the enumeration matches no case here; NamedValue has
  // reported it above.
  switch (m.SceneLoadBehaviour()) {
    case SplashSceneLoadBehaviour::CustomScene: {
      const std::string& path = m.SceneToLoad().ScenePath();
      if (path.empty())
        f.Field("SceneToLoad", "the splash loads a custom scene but SceneToLoad names no scene");
      else if (!SceneFileExists(facts, path))
        f.Field("SceneToLoad", fmt::format("the splash's scene '{}' does not exist", path));
      break;
    }
    case SplashSceneLoadBehaviour::SceneWithBuildIndexOne:
      // Position 1 is the second entry, so the list needs at least two.
      if (facts.sceneList.size() < 2)
        f.Field(
            "SceneLoadBehaviour",
            fmt::format("the splash loads the scene at position 1 of the scene list, which has {} scene(s)",
                        facts.sceneList.size()));
      break;
    case SplashSceneLoadBehaviour::Disabled:
      break;
  }
}

// The registry is walked in two passes at start-up; see the module registry's own checks.
void CheckRegistry(const ModuleRegistry& r, Findings& f, const AssetsFacts& facts) {
  // `seen` finds the same object listed twice, `seenClass` two different objects of one class.
  // Both keep the index of the first, which the messages quote.
  std::map<const Module*, size_t> seen;
  std::map<std::type_index, size_t> seenClass;
  std::optional<size_t> locatorAt;
  for (size_t i = 0; i < r.modules.size(); ++i) {
    std::string field = fmt::format("modules/{}", i);
    const Module* m = r.modules[i].Get();
    if (!m) {
      f.Field(field, "refers to no module");
      continue;
    }
    // A repeated object is reported once and skipped; going on would report it again as a second
    // module of its class.
    if (auto [it, added] = seen.emplace(m, i); !added) {
      f.Field(field, fmt::format("lists the module '{}' a second time (first at modules/{})", m->Name(),
                                 it->second));
      continue;
    }
    // Every module of this game is a singleton module: a second one of a class fails the bootstrap.
    if (auto [it, added] = seenClass.emplace(typeid(*m), i); !added)
      f.Field(field, fmt::format("a second {} (the first is modules/{}); only one may be registered",
                                 TypeNameOf(*m), it->second));
    // The casts accept derived classes, while seenClass above compares the exact class.
    if (dynamic_cast<const Levels::LevelServiceLocator*>(m)) locatorAt = i;
    bool needsLocator = dynamic_cast<const Levels::ProgressionManager*>(m) ||
                        dynamic_cast<const Levels::Loaders::ILevelLoader*>(m);
    // locatorAt holds only what the loop has passed so far, which makes this a test of order: with
    // a ProgressionManager at 1 and the locator at 3, it is still empty at 1 and the problem is
    // reported. With no locator at all, each module that needs one is reported here, and the list
    // below adds the missing locator itself.
    if (needsLocator && !locatorAt)
      f.Field(field, fmt::format("{} registers with the LevelServiceLocator in its first pass, so the "
                                 "LevelServiceLocator must be listed before it",
                                 TypeNameOf(*m)));
  }
  // Empty slots are skipped before the predicate runs, so the predicates may take their pointer as
  // valid.
  auto has = [&](auto predicate) {
    return std::any_of(r.modules.begin(), r.modules.end(),
                       [&](const auto& m) { return m && predicate(m.Get()); });
  };
  struct Needed {
    const char* what;
    bool present;
  };
  // The kinds of module that must be present at least once, each with the result of its search.
  // The splash entry counts as present when no scene holds a splash screen; splashSceneUsed must
  // therefore be settled before the registry is checked.
  const Needed needed[] = {
      {"EventBusConfigModule (every event needs it)",
       has([](const Module* m) { return dynamic_cast<const Common::EventBus::EventBusConfigModule*>(m); })},
      {"StartupConfigurator", has([](const Module* m) {
         return dynamic_cast<const Common::Configuration::StartupConfigurator*>(m);
       })},
      {"GameConfig",
       has([](const Module* m) { return dynamic_cast<const Vantro::Game::Core::GameConfig*>(m); })},
      {"LevelServiceLocator", locatorAt.has_value()},
      {"level database",
       has([](const Module* m) { return dynamic_cast<const Levels::Databases::ILevelDatabase*>(m); })},
      {"level loader",
       has([](const Module* m) { return dynamic_cast<const Levels::Loaders::ILevelLoader*>(m); })},
      {"SplashScreenConfigModule (a scene has a splash screen)",
       !facts.splashSceneUsed ||
           has([](const Module* m) { return dynamic_cast<const SplashScreenConfigModule*>(m); })},
  };
  for (const Needed& n : needed)
    if (!n.present) f.Field("modules", fmt::format("lists no {}", n.what));
}

// Reads the presets from the JSON that the type registry writes for the object, not from the
// object's members. The keys used here must therefore match the registered field names; a renamed
// field would go unnoticed by the compiler.
void CheckStartupConfigurator(const Common::Configuration::StartupConfigurator& s, Findings& f) {
  const engine::TypeInfo* type = engine::TypeRegistry::Of(s);
  if (!type) return;
  engine::WriteContext w;
  engine::Json fields = engine::TypeRegistry::WriteFields(*type, static_cast<const engine::Object*>(&s), w);
  // A null default makes an absent key and a null value the same case.
  if (fields.value("fallbackPreset", engine::Json()).is_null())
    f.Field("fallbackPreset", "names no preset; a platform without an entry of its own has none to use");
  const engine::Json& presets = fields["platformPresets"];
  // The array test comes first, so a value of another kind ends the loop before its size or
  // entries are used.
  for (size_t i = 0; presets.is_array() && i < presets.size(); ++i)
    if (presets[i].value("value", engine::Json()).is_null())
      f.Field("platformPresets", fmt::format("the entry for {} names no preset",
                                             presets[i].value("key", engine::Json()).dump()));
}

template <typename Database>
void CheckLevels(const Database& db, Findings& f, const AssetsFacts& facts) {
  // An empty database gives one problem on the list as a whole, as there are no entries to go
  // through.
  if (db.Levels().empty()) {
    f.Field("Levels", "the level database has no level");
    return;
  }
  for (size_t i = 0; i < db.Levels().size(); ++i) {
    const auto& level = db.Levels()[i];
    NamedValue(f, fmt::format("Levels/{}/levelType", i), level.LevelType());
    // The entries of the two databases have different accessors. `if constexpr` drops the other
    // branch, which would not compile for this database if a plain `if` were used.
    if constexpr (std::is_same_v<Database, Levels::Databases::PrefabLevelDatabase>) {
      if (!level.Prefab()) f.Field(fmt::format("Levels/{}/prefab", i), "names no level template");
    } else {
      const std::string& path = level.SceneReference().ScenePath();
      // An empty path fails this test as well; the message then tells an unset scene from one
      // whose file is absent.
      if (!SceneFileExists(facts, path))
        f.Field(fmt::format("Levels/{}/sceneReference", i),
                path.empty() ? std::string("names no scene")
                             : fmt::format("the scene '{}' does not exist", path));
    }
  }
}

void CheckLoader(const Levels::Loaders::ILevelLoader& l, Findings& f) {
  NamedValue(f, "LevelLoadMethodAfterCompletion", l.LevelLoadMethodAfterCompletion());
  NamedValue(f, "VirtualLevelIndexPersistence", l.VirtualLevelIndexPersistence());
}

void CheckBowel(const Bowel& b, Findings& f) {
  NotNegative(f, "bowelFoodSpeed", b.bowelFoodSpeed, "a speed");
  // The interval matters only while the track generates food itself. Zero is refused too, unlike
  // in the fields checked with NotNegative.
  if (b.generateFood && b.foodAddingTimeInterval <= 0)
    f.Field("foodAddingTimeInterval",
            fmt::format("foodAddingTimeInterval is {}; food would arrive in every frame; "
                        "the interval between foods must be above 0",
                        b.foodAddingTimeInterval));
  NotNegative(f, "foodAddingTimeIntervalChange", b.foodAddingTimeIntervalChange, "an interval change");
  NotNegative(f, "digestionSpeedTimer", b.digestionSpeedTimer, "a duration");
  if (b.startPercent < 0 || b.startPercent > 1)
    f.Field("startPercent", fmt::format("startPercent is {}, not a track position (0 to 1)", b.startPercent));
  // Each checkpoint is tested for its range first, and only one in range is compared with its
  // predecessor. Equal neighbours pass. For 0.2, 0.6, 0.4 the entry at 2 is reported, because 0.4
  // is below 0.6. For 0.2, 1.5, 0.7 the entry at 1 is out of range, and the one at 2 is reported
  // as well, being below 1.5.
  for (size_t i = 0; i < b.checkPointArrays.size(); ++i) {
    float p = b.checkPointArrays[i];
    std::string field = fmt::format("checkPointArrays/{}", i);
    if (p < 0 || p > 1)
      f.Field(field, fmt::format("checkpoint {} is not a track position (0 to 1)", p));
    else if (i > 0 && p < b.checkPointArrays[i - 1])
      f.Field(field, fmt::format("checkpoint {} comes after {}; checkpoints must ascend", p,
                                 b.checkPointArrays[i - 1]));
  }
  if (!b.digestionBulbMaterialToAdd)
    f.Field("digestionBulbMaterialToAdd", "names no material for the food's bulbs");
  // Compares identity, so this matches only a track that names itself directly.
  if (b.bowelBefore.Get() == &b) f.Field("bowelBefore", "the track feeds itself");
}

// `names` maps each upgrade name to the place of the first button using it. The caller passes the
// same map for all objects of a file, so the result depends on earlier calls.
void CheckUpgrade(const UpgradeButton& u, Findings& f, std::map<std::string, std::string>& names,
                  const LoadedFile& file) {
  NotNegative(f, "startCost", u.startCost, "a price");
  NotNegative(f, "costMultiplier", u.costMultiplier, "a price factor");
  if (u.maxUpgradeLevel < 1)
    f.Field("maxUpgradeLevel", fmt::format("maxUpgradeLevel is {}; levels start at 1", u.maxUpgradeLevel));
  // Empty names stay out of the map; two unnamed buttons are each reported as empty, not as
  // duplicates of one another.
  if (u.upgradeName.empty()) {
    f.Field("upgradeName", "is empty; it is the key the upgrade's level is stored under");
  } else {
    // Stored for the message about a later button of the same name. emplace leaves an existing
    // entry alone, so a third button also points to the first.
    std::string place;
    if (file.places)
      if (auto it = file.places->find(&u); it != file.places->end()) place = it->second;
    // Two buttons of one name would share their stored level and price.
    if (auto [it, added] = names.emplace(u.upgradeName, place); !added)
      f.Field("upgradeName",
              fmt::format("the upgrade name '{}' is used by {} too", u.upgradeName, it->second));
  }
  if (!u.upgradeButton) f.Field("upgradeButton", "names no button");
}

// Each remote value reads its own key: two settings on one key would change together.
void CheckRemoteKeys(const WaveloSDK::WaveloSDKSettings& s, Findings& f) {
  // Holds pointers to the keys inside `s`, not copies; they are used only within this call.
  const std::pair<const char*, const std::string*> keys[] = {
      {"m_MaxSettings/EnableBannersRemoteConfig", &s.m_MaxSettings.EnableBannersRemoteConfig.Key()},
      {"m_MaxSettings/InterstitialCooldownRemoteConfig",
       &s.m_MaxSettings.InterstitialCooldownRemoteConfig.Key()},
      {"m_MaxSettings/InitialInterstitialCooldownRemoteConfig",
       &s.m_MaxSettings.InitialInterstitialCooldownRemoteConfig.Key()}};
  // Maps a key to the first field that reads it. If all three fields share one key, the second and
  // the third are reported, both naming the first.
  std::map<std::string, const char*> seen;
  for (const auto& [field, key] : keys) {
    if (key->empty()) continue;  // an empty key asks nothing of the service
    if (auto [it, added] = seen.emplace(*key, field); !added)
      f.Field(std::string(field) + "/key",
              fmt::format("the remote key '{}' is read by {} too", *key, it->second));
  }
}

void CheckRewarded(const RewardedManager& r, Findings& f) {
  if (r.rewardedShowTimeInterval <= 0)
    f.Field("rewardedShowTimeInterval",
            fmt::format("rewardedShowTimeInterval is {}; the time between offers must be above 0",
                        r.rewardedShowTimeInterval));
  // An empty list is one problem on the field; slots without an offer are reported one by one by
  // index.
  if (r.rewardedList.empty()) f.Field("rewardedList", "lists no offer");
  for (size_t i = 0; i < r.rewardedList.size(); ++i)
    if (!r.rewardedList[i]) f.Field(fmt::format("rewardedList/{}", i), "names no offer");
}

}  // namespace

// Expects non-null objects, since each is dereferenced before any cast. Problems come out in the
// order of the file's objects, and for one object in the order of the tests below.
void CheckRules(const LoadedFile& file, const AssetsFacts& facts, std::vector<DataProblem>& out) {
  std::map<std::string, std::string> upgradeNames;  // per file: a scene or a template
  for (const engine::Object* object : file.objects) {
    // Made anew for each object, because it carries that object's place.
    Findings f(file, *object, out);
    // The tests are separate and not an else chain, so an object that fits several types, such as
    // a class implementing an interface, meets each rule that applies.
    if (auto* m = dynamic_cast<const SplashScreenConfigModule*>(object)) CheckSplashConfig(*m, f, facts);
    if (auto* r = dynamic_cast<const ModuleRegistry*>(object)) CheckRegistry(*r, f, facts);
    if (auto* s = dynamic_cast<const Common::Configuration::StartupConfigurator*>(object))
      CheckStartupConfigurator(*s, f);
    if (auto* d = dynamic_cast<const Levels::Databases::PrefabLevelDatabase*>(object))
      CheckLevels(*d, f, facts);
    if (auto* d = dynamic_cast<const Levels::Databases::SceneLevelDatabase*>(object))
      CheckLevels(*d, f, facts);
    // Casts to the interface, so a new loader class is covered without a change here.
    if (auto* l = dynamic_cast<const Levels::Loaders::ILevelLoader*>(object)) CheckLoader(*l, f);
    if (auto* b = dynamic_cast<const Bowel*>(object)) CheckBowel(*b, f);
    if (auto* u = dynamic_cast<const UpgradeButton*>(object)) CheckUpgrade(*u, f, upgradeNames, file);
    if (auto* r = dynamic_cast<const RewardedManager*>(object)) CheckRewarded(*r, f);
    if (auto* w = dynamic_cast<const WaveloSDK::WaveloSDKSettings*>(object)) CheckRemoteKeys(*w, f);
    if (auto* p = dynamic_cast<const RewardedPopUp*>(object))
      NotNegative(f, "PopUpClosingTime", p->PopUpClosingTime, "a duration");
    if (auto* s = dynamic_cast<const SplineNumberSpawner*>(object); s && !s->spline)
      f.Field("spline", "names no spline; the payouts have no place to show");
  }
}

}  // namespace digest::app::tools
