/*
 * Loads the JSON files under an assets folder's Scenes and Resources with the engine's own
 * readers, collects what is wrong and prints it with a matching exit code. ValidateAssets checks
 * the folder and the scene list, starts an Engine, then runs one FileCheck per file: Run reads it,
 * and Report turns read errors and rule findings into problems. Scenes go before resources,
 * because a splash screen found in a scene sets a fact that the module registry's rules read
 * later. A folder that cannot be read ends the run; a faulty file does not stop the others.
 */
#include "app/tools/DataValidator.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "app/Registration.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneData.h"
#include "engine/core/Transform.h"
#include "engine/data/DataError.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "framework/modules/ModuleRegistry.h"
#include "framework/splash/SplashScreenController.h"

namespace digest::app::tools {
namespace {

namespace fs = std::filesystem;
using engine::Json;

constexpr const char* kSceneList = "Scenes/SceneList.json";

struct FileList {
  std::vector<std::string> scenes;     // relative paths, sorted
  std::vector<std::string> resources;  // relative paths, sorted
};

// Works on the path text alone: "/game/assets/Scenes/A.json" under "/game/assets" gives
// "Scenes/A.json", with forward slashes on every platform.
std::string Relative(const fs::path& file, const fs::path& dir) {
  return file.lexically_relative(dir).generic_string();
}

// Every .json file under dir/sub; false with `error` when the folder cannot be walked.
bool ListJson(const fs::path& dir, const char* sub, std::vector<std::string>& out, std::string& error) {
  std::error_code ec;
  fs::path root = dir / sub;
  // An absent folder is no error here and leaves the list empty; the callers report what its
  // absence means.
  if (!fs::is_directory(root, ec)) return true;
  fs::recursive_directory_iterator it(root, ec), end;
  // A failed step sets `ec` and ends the walk, to be reported below. The type query has its own
  // error code, so one odd entry is passed over without ending it.
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError) && it->path().extension() == ".json")
      out.push_back(Relative(it->path(), dir));
  }
  if (ec) {
    error = fmt::format("cannot read the folder {}: {}", root.string(), ec.message());
    return false;
  }
  // Directory order is unspecified; sorting gives the same report on every run.
  std::sort(out.begin(), out.end());
  return true;
}

DataProblem ProblemOf(const engine::DataError& e, const std::string& file) {
  if (!e.File().empty()) return {e.File(), e.Place(), e.What()};
  // Raised without a place ("Scenes/Game.json: not valid JSON: ..."): the file as a whole.
  std::string what = e.what();
  // The file is printed in front of each problem anyway, so "Scenes/A.json: cannot open the file"
  // is cut to "cannot open the file".
  if (what.rfind(file + ": ", 0) == 0) what = what.substr(file.size() + 2);
  return {file, "", what};
}

// Throws DataError with the name in front of the text, the form ProblemOf takes apart again.
Json ParseFile(const fs::path& path, const std::string& name) {
  std::ifstream in(path);
  if (!in) throw engine::DataError(name + ": cannot open the file");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return Json::parse(text.str());
  } catch (const Json::exception& e) {
    throw engine::DataError(fmt::format("{}: not valid JSON: {}", name, e.what()));
  }
}

// The build order, with a problem for each entry that is not a scene file.
std::vector<std::string> CheckSceneList(const fs::path& dir, std::vector<DataProblem>& out) {
  std::vector<std::string> list;
  std::error_code ec;
  if (!fs::is_regular_file(dir / kSceneList, ec)) {
    out.push_back({kSceneList, "", "missing: the game would load no scene"});
    return list;
  }
  Json doc;
  try {
    doc = ParseFile(dir / kSceneList, kSceneList);
  } catch (const engine::DataError& e) {
    out.push_back(ProblemOf(e, kSceneList));
    return list;
  }
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    out.push_back({kSceneList, "/", "expected {\"scenes\": [\"Scenes/Name.json\", ...]}"});
    return list;
  }
  // An unknown key is reported, but the scenes are still read.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "scenes")
      out.push_back({kSceneList, "/" + it.key(), "unknown key '" + it.key() + "' of the scene list"});
  const Json& scenes = doc["scenes"];
  for (size_t i = 0; i < scenes.size(); ++i) {
    std::string place = fmt::format("/scenes/{}", i);
    if (!scenes[i].is_string()) {
      out.push_back({kSceneList, place, "expected a scene path"});
      continue;
    }
    std::string path = scenes[i].get<std::string>();
    if (!fs::is_regular_file(dir / path, ec))
      out.push_back({kSceneList, place, fmt::format("the scene '{}' does not exist", path)});
    // A path whose file is absent stays in the list, so it still counts when the splash rule asks
    // for two scenes. Entries that are not strings are left out.
    list.push_back(path);
  }
  if (scenes.empty())
    out.push_back({kSceneList, "/scenes", "the scene list is empty: the game would load no scene"});
  return list;
}

// One place holds the other: "/a/b" and "/a/b/0", but not "/a/bc".
bool SamePath(const std::string& a, const std::string& b) {
  // An empty place stands for the whole file and would otherwise count as the start of every path.
  if (a.empty() || b.empty()) return false;
  const std::string& shorter = a.size() <= b.size() ? a : b;
  const std::string& longer = a.size() <= b.size() ? b : a;
  // "/a/b" also begins "/a/bc"; the character after the shared part must be a slash, and there it
  // is 'c'.
  return longer.compare(0, shorter.size(), shorter) == 0 &&
         (longer.size() == shorter.size() || longer[shorter.size()] == '/');
}

// Reads one file into a holder of its own and checks what was made; everything is destroyed after.
class FileCheck {
 public:
  explicit FileCheck(std::string name) : _name(std::move(name)), _ctx(_name) {
    _holder.name = _name;
    _holder.assetHolder = true;  // never updated, never found by searches
    _ctx.GatherProblems(&_errors);
    _ctx.places = &_places;
  }
  // Runs before the members are destroyed, so the assets still exist while the objects go. The
  // roots are collected first and held by Ref, then asked for again one by one, since destroying
  // one may have ended another.
  ~FileCheck() {
    std::vector<engine::Ref<engine::GameObject>> roots;
    for (auto& go : _holder.objects)
      if (go->IsAlive() && !go->transform()->parent()) roots.emplace_back(go.get());
    for (auto& root : roots)
      if (engine::GameObject* go = root.Get()) engine::DestroyImmediate(go);
  }
  FileCheck(const FileCheck&) = delete;
  FileCheck& operator=(const FileCheck&) = delete;

  template <typename Read>
  void Run(Read&& read) {
    // Whatever was made before an exception stays in the holder and is still checked by Report.
    try {
      read(_ctx, _holder);
    } catch (const engine::DataError& e) {
      _errors.push_back(e);
    } catch (const std::exception& e) {
      // A reader that fails some other way still fails this file only.
      _errors.push_back(engine::DataError(_name, "/", e.what()));
    }
  }

  void Report(const AssetsFacts& facts, std::vector<DataProblem>& out) {
    for (const engine::DataError& e : _errors) out.push_back(ProblemOf(e, _name));
    LoadedFile loaded{_name, {}, &_places};
    for (const auto& asset : _assets) loaded.objects.push_back(asset.get());
    for (const auto& go : _holder.objects) {
      if (!go->IsAlive()) continue;
      loaded.objects.push_back(go.get());
      for (const auto& c : go->Components())
        if (c->IsAlive()) loaded.objects.push_back(c.get());
    }
    // Kept apart from `out` so that the findings can be compared with this file's read errors
    // first.
    std::vector<DataProblem> findings;
    CheckRules(loaded, facts, findings);
    // A value the reader refused is left at its default; what the rules say of it, or of the list
    // or record holding it, follows from that problem and would only repeat it.
    for (DataProblem& finding : findings) {
      // A read error at "/a/fields/Levels/0/prefab" drops a finding at that place and one at
      // "/a/fields/Levels", but not one at "/a/fields/Levels/1/prefab".
      bool follows = std::any_of(_errors.begin(), _errors.end(), [&](const engine::DataError& e) {
        return SamePath(e.Place(), finding.place);
      });
      if (!follows) out.push_back(std::move(finding));
    }
  }

  template <typename T>
  bool HasComponent() const {
    for (const auto& go : _holder.objects)
      for (const auto& c : go->Components())
        if (dynamic_cast<const T*>(c.get())) return true;
    return false;
  }

  std::vector<std::unique_ptr<engine::Object>>& Assets() { return _assets; }

 private:
  // Members are initialised in this order, so _name must stay ahead of _ctx, which is constructed
  // from it.
  std::string _name;
  std::vector<engine::DataError> _errors;
  std::unordered_map<const engine::Object*, std::string> _places;
  engine::ReadContext _ctx;
  engine::SceneData _holder;
  std::vector<std::unique_ptr<engine::Object>> _assets;
};

void CheckScene(const fs::path& dir, const std::string& name, AssetsFacts& facts,
                std::vector<DataProblem>& out) {
  FileCheck check(name);
  check.Run([&](engine::ReadContext& ctx, engine::SceneData& holder) {
    Json doc = ParseFile(dir / name, name);
    engine::SceneLoader::ReadScene(doc, ctx, holder);
  });
  using Vantro::Keldra::Common::SplashScreen::SplashScreenController;
  // Asked after Run, when the components exist, and also for a scene with read errors, as far as
  // it was built.
  if (check.HasComponent<SplashScreenController>()) facts.splashSceneUsed = true;
  check.Report(facts, out);
}

void CheckResource(const fs::path& dir, const std::string& name, const AssetsFacts& facts,
                   std::vector<DataProblem>& out) {
  FileCheck check(name);
  check.Run([&](engine::ReadContext& ctx, engine::SceneData& holder) {
    engine::Resources::FileContents contents = engine::Resources::ReadFile(dir / name, name, ctx, holder);
    // Moved into the check because `contents` ends with this lambda, while Report still needs the
    // assets.
    check.Assets() = std::move(contents.assets);
  });
  check.Report(facts, out);
}

// The start-up loads the registry by name and insists on exactly one.
void CheckRegistryResource(std::vector<DataProblem>& out) {
  using Vantro::Keldra::Common::ModuleManagement::ModuleRegistry;
  const std::string file = "Resources/ModuleRegistry.json";
  size_t count = 0;
  try {
    count = engine::Resources::LoadAll<ModuleRegistry>("ModuleRegistry").size();
  } catch (const engine::DataError&) {
    return;  // the file's own problems are listed already
  }
  if (count == 0)
    out.push_back(
        {file, "", "no ModuleRegistry asset under this name: the start-up loads it and stops without it"});
  else if (count > 1)
    out.push_back(
        {file, "",
         fmt::format("{} ModuleRegistry assets under this name; the start-up needs exactly one", count)});
}

}  // namespace

ValidationReport ValidateAssets(const fs::path& assetsDir) {
  ValidationReport report;
  std::error_code ec;
  if (!fs::is_directory(assetsDir, ec)) {
    report.unreadable = fmt::format("{} is not a folder", assetsDir.string());
    return report;
  }
  // Opened only to learn whether the folder can be listed; being a folder does not mean that it
  // may be read.
  fs::directory_iterator probe(assetsDir, ec);
  if (ec) {
    report.unreadable = fmt::format("cannot read the folder {}: {}", assetsDir.string(), ec.message());
    return report;
  }
  FileList files;
  std::string error;
  if (!ListJson(assetsDir, "Scenes", files.scenes, error) ||
      !ListJson(assetsDir, "Resources", files.resources, error)) {
    report.unreadable = error;
    return report;
  }
  if (!fs::is_directory(assetsDir / "Resources", ec))
    report.problems.push_back(
        {"Resources", "", "missing: the module registry and every asset are loaded from there"});

  AssetsFacts facts;
  facts.dir = assetsDir;
  facts.sceneList = CheckSceneList(assetsDir, report.problems);
  engine::EngineOptions options;
  options.assetsDir = assetsDir;
  // Given, so the engine does not read the scene list again (its problems are listed already).
  options.buildScenes = facts.sceneList.empty() ? std::vector<std::string>{""} : facts.sceneList;
  // Created before any file is read and declared outside the loops, so each FileCheck is gone
  // before the engine is.
  engine::Engine engine(std::move(options));
  RegisterAllTypes();

  // The scene list lies in the Scenes folder too but is no scene; CheckSceneList has dealt with
  // it. It still counts in filesChecked.
  for (const std::string& scene : files.scenes)
    if (scene != kSceneList) CheckScene(assetsDir, scene, facts, report.problems);
  for (const std::string& resource : files.resources)
    CheckResource(assetsDir, resource, facts, report.problems);
  CheckRegistryResource(report.problems);
  report.filesChecked = files.scenes.size() + files.resources.size();
  return report;
}

// Returns 0 without problems, 1 with some and 2 when the folder could not be read. Problems go to
// standard output, the unreadable folder to standard error.
int RunValidate(const fs::path& assetsDir) {
  ValidationReport report = ValidateAssets(assetsDir);
  if (report.unreadable) {
    fmt::print(stderr, "digest: {}\n", *report.unreadable);
    return 2;
  }
  for (const DataProblem& p : report.problems) {
    if (p.place.empty())
      fmt::print("{}: {}\n", p.file, p.what);
    else
      fmt::print("{}: {}: {}\n", p.file, p.place, p.what);
  }
  // The distinct files for the closing line: three problems, two of them in one file, give "3
  // problem(s) in 2 file(s)".
  std::vector<std::string> files;
  for (const DataProblem& p : report.problems)
    if (std::find(files.begin(), files.end(), p.file) == files.end()) files.push_back(p.file);
  if (report.problems.empty()) {
    fmt::print("digest: {} files under {}: no problems\n", report.filesChecked, assetsDir.string());
    return 0;
  }
  fmt::print("digest: {} problem(s) in {} file(s) under {}\n", report.problems.size(), files.size(),
             assetsDir.string());
  return 1;
}

}  // namespace digest::app::tools
