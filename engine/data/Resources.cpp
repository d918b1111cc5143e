/*
 * Finds assets by name: each root is searched for a JSON file of that name, which is turned into
 * objects once and kept in the current engine context, and objects added from memory follow. A
 * file is read in passes: assets are created and their ids registered, then their fields are read,
 * then the prefab, and the fixups run last. Resolving a reference by name calls LoadAllObjects
 * again, so loads can nest, and the set of keys being loaded stops a cycle.
 */
#include "engine/data/Resources.h"

#include <map>
#include <set>

#include "engine/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneData.h"
#include "engine/data/JsonFile.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/MessageText.h"
#include "engine/scene/SceneManager.h"

// A resource file is {"assets": [{"id": 1, "type": "ModuleRegistry", "name": "...", "fields": {...}}],
//                     "prefab": { ...an object tree... }}; both keys are optional. Objects of the file
// refer to each other by id and to other resources by name.
namespace engine {
namespace {

using LoadedFile = LoadedResourceFile;

// With no engine running there are no roots and nothing is loaded.
const ResourceState kNoEngine{};

const ResourceState& Read() {
  EngineContext* context = CurrentContext();
  return context ? context->resources : kNoEngine;
}

// Unlike Read, this throws without an engine, since there is no state to change; `call` names the
// public method in the message.
ResourceState& Write(const char* call) {
  EngineContext* context = CurrentContext();
  if (!context) throw std::logic_error(std::string(call) + ": no engine is running; make the Engine first");
  return context->resources;
}

// ".." is compared with whole path parts, so "a..b" passes while "a/../b" is refused.
bool IsSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  std::filesystem::path p(name);
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

// A key the reader learns to use must be added here too, or it is reported as unknown.
const char* const kAssetKeys[] = {"id", "type", "name", "fields"};

Json ParseResourceFile(const std::filesystem::path& file, const std::string& display) {
  return ReadJsonFile(file, display);
}

// Reads every asset and the prefab of a parsed resource file. When `ctx` gathers problems, a bad
// asset is skipped and the rest still read.
Resources::FileContents ReadResourceDocument(Json& doc, const std::string& display, ReadContext& ctx,
                                             SceneData& holder) {
  if (!doc.is_object()) ctx.Fail("expected a resource object with \"assets\" and/or \"prefab\"");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "assets" && it.key() != "prefab") {
      ReadContext::Scope s(ctx, it.key());
      // Wrapped in its own Attempt so that, when gathering, the remaining keys are still checked.
      ctx.Attempt(
          [&] { ctx.Fail(fmt::format("unknown key '{}' of a resource file", CutForMessage(it.key()))); });
    }
  Resources::FileContents out;
  if (doc.contains("assets")) {
    ReadContext::Scope s(ctx, "assets");
    const Json& list = doc["assets"];
    if (!list.is_array()) ctx.Fail("expected an array of assets");
    // The asset made for each entry; null where the entry is broken (only when gathering).
    std::vector<Object*> made(list.size(), nullptr);
    for (size_t i = 0; i < list.size(); ++i) {
      ReadContext::Scope si(ctx, i);
      const Json& a = list[i];
      bool ok = ctx.Attempt([&] {
        if (!a.is_object()) ctx.Fail("expected an asset description");
        for (auto it = a.begin(); it != a.end(); ++it) {
          bool known = false;
          for (const char* k : kAssetKeys) known = known || it.key() == k;
          if (!known) {
            ReadContext::Scope sk(ctx, it.key());
            ctx.Attempt(
                [&] { ctx.Fail(fmt::format("unknown key '{}' of an asset", CutForMessage(it.key()))); });
          }
        }
        if (!a.contains("type") || !a["type"].is_string()) ctx.Fail("an asset needs a \"type\" name");
        const TypeInfo* type = TypeRegistry::Find(a["type"].get<std::string>());
        // The code below uses `type` untested, so it counts on Fail not returning.
        if (!type) ctx.Fail(fmt::format("unknown type '{}'", CutForMessage(a["type"].get<std::string>())));
        if (type->kind != TypeKind::Asset || !type->create)
          ctx.Fail(fmt::format("'{}' is not an asset class that can be created", type->name));
        std::unique_ptr<Object> object = type->create();
        // A missing name, or one that is not a string, falls back to the file's stem:
        // "Items/Sword.json" gives "Sword".
        object->SetName(a.contains("name") && a["name"].is_string()
                            ? a["name"].get<std::string>()
                            : std::filesystem::path(display).stem().string());
        ctx.NotePlace(object.get());
        // Set before the id is checked, so an asset whose id is bad still gets its fields read
        // when gathering. The pointer stays good as `out.assets` grows, because only the
        // unique_ptrs move.
        made[i] = object.get();
        out.assets.push_back(std::move(object));
        if (a.contains("id")) {
          ReadContext::Scope sid(ctx, "id");
          if (!a["id"].is_number_integer()) ctx.Fail("expected an integer id");
          ctx.RegisterId(a["id"].get<int64_t>(), made[i]);
        }
      });
      // Only an entry that failed before its object existed counts as broken: {"id": 7, "type":
      // "Nope"} marks 7, so the context can tell it from an id that was never declared.
      if (!ok && !made[i] && a.is_object() && a.contains("id") && a["id"].is_number_integer())
        ctx.MarkBrokenId(a["id"].get<int64_t>());
    }
    // Fields after every asset of the file exists, so they may refer to each other by id.
    for (size_t i = 0; i < list.size(); ++i) {
      if (!made[i] || !list[i].contains("fields")) continue;
      ReadContext::Scope si(ctx, i);
      ReadContext::Scope sf(ctx, "fields");
      ctx.Attempt(
          [&] { TypeRegistry::ReadFields(*TypeRegistry::Of(*made[i]), made[i], list[i]["fields"], ctx); });
    }
  }
  if (doc.contains("prefab")) {
    ReadContext::Scope s(ctx, "prefab");
    // Read after the assets, whose ids are registered by now.
    out.prefab = SceneLoader::ReadObject(doc["prefab"], ctx, holder);
  }
  try {
    ctx.RunFixups();
  } catch (...) {
    // Unwinding frees the assets through their unique_ptrs, but the prefab was built in `holder`
    // and has to be destroyed explicitly.
    if (out.prefab) DestroyImmediate(out.prefab);
    throw;
  }
  return out;
}

LoadedFile ReadResourceFile(const std::filesystem::path& file, const std::string& display) {
  Json doc = ParseResourceFile(file, display);
  ReadContext ctx(display);
  Resources::FileContents contents = ReadResourceDocument(doc, display, ctx, SceneManager::AssetHolder());
  LoadedFile out;
  for (auto& asset : contents.assets) {
    // The pointer is taken before the move below empties `asset`. The prefab goes in last and gets
    // no owner here, only this weak reference.
    out.objects.push_back(asset.get());
    out.assets.push_back(std::move(asset));
  }
  if (contents.prefab) out.objects.push_back(contents.prefab);
  return out;
}

}  // namespace

// Uses the caller's context and holder, so the caller decides whether problems are gathered, and
// does not enter the file itself in the cache.
Resources::FileContents Resources::ReadFile(const std::filesystem::path& file, const std::string& display,
                                            ReadContext& ctx, SceneData& holder) {
  Json doc = ParseResourceFile(file, display);
  return ReadResourceDocument(doc, display, ctx, holder);
}

// Files already loaded stay cached, but LoadAllObjects walks the current roots, so those under a
// dropped root are no longer returned.
void Resources::SetRoots(std::vector<std::filesystem::path> roots) {
  Write("Resources.SetRoots").roots = std::move(roots);
}
const std::vector<std::filesystem::path>& Resources::Roots() {
  return Read().roots;
}

// Every root holding the file contributes, in root order, not just the first. A refused name or no
// running engine gives an empty list instead of an exception.
std::vector<Object*> Resources::LoadAllObjects(std::string_view name) {
  std::vector<Object*> out;
  if (!IsSafeName(name) || !CurrentContext()) return out;
  ResourceState& state = Write("Resources.LoadAll");
  for (const auto& root : state.roots) {
    // The extension is appended as text, so a name with a dot keeps it: "level.1" looks for
    // "level.1.json".
    std::filesystem::path file = root / (std::string(name) + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    auto normal = state.normalRoots.find(root.native());
    if (normal == state.normalRoots.end())
      normal = state.normalRoots.emplace(root.native(), root.lexically_normal().string()).first;
    std::string key = detail::ResourceFileKey(root, normal->second, std::string(name) + ".json");
    auto it = state.files.find(key);
    if (it == state.files.end()) {
      // If A refers to B and B to A, loading A marks A, loads B, and B's request for A arrives
      // here: A is marked but not yet in `files`. Without this test the two would recurse without
      // end.
      if (state.loading.count(key))
        throw DataError(fmt::format("{}: refers to itself through its references (a cycle of assets)", key));
      state.loading.insert(key);
      try {
        LoadedFile loaded = ReadResourceFile(file, key);
        state.loading.erase(key);
        it = state.files.emplace(key, std::move(loaded)).first;
      } catch (...) {
        // Without this, the next attempt at the file would be reported as a cycle. Nothing was
        // cached, so that attempt reads the file afresh.
        state.loading.erase(key);
        throw;
      }
    }
    // Destroyed objects are skipped; the file stays cached and is not read again to replace them.
    for (const Ref<Object>& o : it->second.objects)
      if (Object* live = o.Get()) out.push_back(live);
  }
  if (auto m = state.memory.find(std::string(name)); m != state.memory.end())
    for (auto& o : m->second)
      if (o->IsAlive()) out.push_back(o.get());
  return out;
}

// The state takes ownership and the caller gets a plain pointer. Look-ups go by `name`, even when
// the object has a different name of its own, and further objects under one name are appended.
Object* Resources::AddInMemory(std::string name, std::unique_ptr<Object> object) {
  ResourceState& state = Write("Resources.AddInMemory");
  Object* raw = object.get();
  if (raw && raw->Name().empty()) raw->SetName(name);
  state.memory[std::move(name)].push_back(std::move(object));
  return raw;
}

size_t Resources::UnloadUnusedAssets() {
  // Configuration assets are small and stay loaded for the process; templates stay cached so a
  // reload of a level costs no parse. Nothing is released.
  return 0;
}

void Resources::Clear() {
  EngineContext* context = CurrentContext();
  if (!context) return;
  ResourceState& state = context->resources;
  // Prefabs go first: the entries own only the assets, so clearing the map would drop the
  // references to the prefabs without destroying them. The roots and their normal forms are kept.
  for (auto& [key, file] : state.files)
    for (const Ref<Object>& o : file.objects)
      if (auto* go = dynamic_cast<GameObject*>(o.Get())) DestroyImmediate(go);
  state.files.clear();
  state.memory.clear();
  state.loading.clear();
}

// Builds the cache key without path work when it can: "data/Resources" and "UI/Menu.json" simply
// join to "data/Resources/UI/Menu.json". A root of "." or one ending in '/' takes the slow way,
// since joining would leave "./" or a double separator.
std::string detail::ResourceFileKey(const std::filesystem::path& root, const std::string& normalRoot,
                                    std::string_view relative) {
  // Normalising never joins a name of `relative` with the root's when neither side has a "." or
  // ".." to fold, so the root's normal form, a separator and `relative` are the whole path's.
  bool plain = !normalRoot.empty() && normalRoot != "." && normalRoot.back() != '/' && !relative.empty();
  // `<=` lets a trailing '/' show up as an empty last part: "UI/" yields "UI" and then "", which
  // is not plain.
  for (size_t start = 0; plain && start <= relative.size();) {
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view part = relative.substr(start, end - start);
    plain = !part.empty() && part != "." && part != "..";
    start = end + 1;
  }
  if (!plain) return (root / relative).lexically_normal().string();
  std::string key;
  key.reserve(normalRoot.size() + 1 + relative.size());
  key.append(normalRoot).push_back('/');
  key.append(relative);
  return key;
}

// The first object `isWanted` accepts wins, so earlier roots come before later ones and files
// before in-memory objects.
Object* ResolveAssetReference(std::string_view name, const std::function<bool(Object*)>& isWanted,
                              ReadContext& ctx) {
  std::vector<Object*> all;
  try {
    all = Resources::LoadAllObjects(name);
  } catch (const DataError& e) {
    // Failing through `ctx` reports the nested file's error at the place of the reference that
    // asked for it.
    ctx.Fail(fmt::format("asset '{}' failed to load: {}", CutForMessage(name), e.what()));
  }
  for (Object* o : all)
    if (isWanted(o)) return o;
  ctx.Fail(
      fmt::format("no asset named '{}' of the wanted type in the resource folders", CutForMessage(name)));
}

}  // namespace engine
