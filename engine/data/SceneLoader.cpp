/*
 * Turns JSON descriptions into live game-object trees, and live trees back into JSON. Reading has
 * two phases: Builder makes the objects depth first with lifecycle callbacks held back, while the
 * ReadContext collects ids and deferred references; RunFixups then resolves those references.
 * ReadScene runs both phases itself, whereas callers of ReadObjects and ReadObject must run the
 * fix-ups afterwards. Clone chains the two directions, passing the list of external objects from
 * the write context to the read context. The SceneData owns the objects, so the raw pointers
 * handed around here own nothing.
 */
#include "engine/data/SceneLoader.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneData.h"
#include "engine/data/JsonFile.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/MessageText.h"

namespace engine {
namespace {

// A new key must be listed here as well as read in MakeObject, or CheckKeys reports it as unknown.
const char* const kObjectKeys[] = {"id",    "name",      "active",     "tag",
                                   "layer", "transform", "components", "children"};
const char* const kComponentKeys[] = {"type", "id", "enabled", "fields"};

// When gathering, each unknown key is reported separately and the scan goes on; otherwise the
// first one throws. The scope adds the key to the path, so the message points at the key itself.
template <size_t N>
void CheckKeys(const Json& j, const char* const (&allowed)[N], ReadContext& c, std::string_view what) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (!ok) {
      ReadContext::Scope s(c, it.key());
      c.Attempt([&] { c.Fail(fmt::format("unknown key '{}' of {}", CutForMessage(it.key()), what)); });
    }
  }
}

// An object without an id loads normally but cannot be the target of a "ref".
void RegisterOptionalId(const Json& j, Object* object, ReadContext& c) {
  if (!j.contains("id")) return;
  ReadContext::Scope s(c, "id");
  if (!j["id"].is_number_integer()) c.Fail("expected an integer id");
  c.RegisterId(j["id"].get<int64_t>(), object);
}

// Deeper trees are refused: objects are read (and later walked) recursively, and a damaged or
// hostile file must fail with a message, not exhaust the stack.
constexpr int kMaxHierarchyDepth = 1000;

struct Builder {
  ReadContext& ctx;
  SceneData& scene;
  std::vector<GameObject*> made;  // every object made, for clean-up on failure
  // Number of "children" lists open above the current object; 0 for a root.
  int depth = 0;

  GameObject* MakeObject(const Json& j, Transform* parent);
  void ReadTransform(const Json& t, GameObject* go);
  void ReadComponent(const Json& cj, GameObject* go);
};

}  // namespace

// Creates objects directly in a scene record; GameObject's constructor is private to the model.
class SceneLoaderAccess {
 public:
  static GameObject* NewObjectIn(SceneData& scene, std::string name) {
    std::unique_ptr<GameObject> go(new GameObject());
    go->SetName(std::move(name));
    go->_scene = &scene;
    GameObject* raw = go.get();
    scene.objects.push_back(std::move(go));
    GameObject::NoteHierarchyChanged();
    return raw;
  }
  // Writes both flags directly, so no callback runs from here and the children's activeInHierarchy
  // stays as it was. Callers therefore have to work from parents down to children.
  static void SetActiveSilently(GameObject* go, bool active, bool parentActive) {
    go->_activeSelf = active;
    go->_activeInHierarchy = active && parentActive;
  }
  static void SetEnabledSilently(Behaviour* b, bool enabled) { b->_enabled = enabled; }
};

// Reads name, active, tag and layer into locals that start at their defaults, so when gathering, a
// bad value is recorded and a usable one still reaches the object. The object is then made and
// parented before its components and children are read.
GameObject* Builder::MakeObject(const Json& j, Transform* parent) {
  if (!j.is_object()) ctx.Fail("expected an object description");
  CheckKeys(j, kObjectKeys, ctx, "an object");
  std::string name = "GameObject";
  if (j.contains("name")) {
    ReadContext::Scope s(ctx, "name");
    ctx.Attempt([&] { Serde<std::string>::Read(j["name"], name, ctx); });
  }
  bool active = true;
  if (j.contains("active")) {
    ReadContext::Scope s(ctx, "active");
    ctx.Attempt([&] { Serde<bool>::Read(j["active"], active, ctx); });
  }
  std::string tag = "Untagged";
  if (j.contains("tag")) {
    ReadContext::Scope s(ctx, "tag");
    ctx.Attempt([&] {
      Serde<std::string>::Read(j["tag"], tag, ctx);
      if (tag.empty()) ctx.Fail("a tag cannot be empty");
    });
    if (tag.empty()) tag = "Untagged";
  }
  int layer = 0;
  if (j.contains("layer")) {
    ReadContext::Scope s(ctx, "layer");
    ctx.Attempt([&] {
      Serde<int>::Read(j["layer"], layer, ctx);
      if (layer < 0 || layer >= GameObject::kLayerCount)
        ctx.Fail(fmt::format("layer {} is not one of 0..{}", layer, GameObject::kLayerCount - 1));
    });
    // A gathered failure leaves the bad number in place: -1 is read, reported, and still in
    // `layer` here, so it is put back to 0 before SetLayer sees it.
    if (layer < 0 || layer >= GameObject::kLayerCount) layer = 0;
  }
  GameObject* go = SceneLoaderAccess::NewObjectIn(scene, name);
  // Recorded before any later step can fail, so that BuildObjects can destroy the object if one
  // does.
  made.push_back(go);
  go->SetTag(std::move(tag));
  go->SetLayer(layer);
  ctx.NotePlace(go);
  ctx.Attempt([&] { RegisterOptionalId(j, go, ctx); });
  if (parent) go->transform()->SetParent(parent, false);
  // A root counts as having an active parent. For a child, the parent's flag is already final,
  // because this line runs for the parent before its children are read.
  SceneLoaderAccess::SetActiveSilently(go, active, !parent || parent->gameObject()->activeInHierarchy());

  if (j.contains("transform")) {
    ReadContext::Scope s(ctx, "transform");
    ctx.Attempt([&] { ReadTransform(j["transform"], go); });
  }

  if (j.contains("components")) {
    ReadContext::Scope s(ctx, "components");
    const Json& list = j["components"];
    if (!list.is_array()) {
      ctx.Attempt([&] { ctx.Fail("expected an array of components"); });
    } else {
      for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope si(ctx, i);
        // Attempt returns false only when gathering. The id is then marked broken, so references
        // to this component do not add a "no object with id" problem to the one already reported.
        if (!ctx.Attempt([&] { ReadComponent(list[i], go); }) && list[i].is_object() &&
            list[i].contains("id") && list[i]["id"].is_number_integer())
          ctx.MarkBrokenId(list[i]["id"].get<int64_t>());
      }
    }
  }

  if (j.contains("children")) {
    ReadContext::Scope s(ctx, "children");
    const Json& list = j["children"];
    if (!list.is_array()) ctx.Fail("expected an array of objects");
    // The root is at depth 0, so an object at depth 999 is the 1000th level and may not have
    // children: 999 + 1 >= 1000. Both checks come before the increment, so a gathered failure
    // leaves the count balanced.
    if (!list.empty() && depth + 1 >= kMaxHierarchyDepth)
      ctx.Fail(fmt::format("objects nested deeper than {} levels", kMaxHierarchyDepth));
    ++depth;
    for (size_t i = 0; i < list.size(); ++i) {
      ReadContext::Scope si(ctx, i);
      ctx.Attempt([&] { MakeObject(list[i], go->transform()); });
    }
    --depth;
  }
  return go;
}

// Works on the Transform the object already has, so fields missing from the JSON keep their
// present values. Each field has its own Attempt, so one bad field does not hide problems in the
// others.
void Builder::ReadTransform(const Json& t, GameObject* go) {
  if (!t.is_object()) ctx.Fail("expected an object");
  ctx.Attempt([&] { RegisterOptionalId(t, go->transform(), ctx); });
  ctx.NotePlace(go->transform());
  // Field by field rather than through a copy without "id": copying a document is recursive.
  const TypeInfo& transformType = *TypeRegistry::Find(typeid(Transform));
  for (auto it = t.begin(); it != t.end(); ++it) {
    if (it.key() == "id") continue;
    ReadContext::Scope sf(ctx, it.key());
    ctx.Attempt([&] {
      const FieldInfo* field = transformType.FindField(it.key());
      if (!field)
        ctx.Fail(fmt::format("unknown field '{}' of {}", CutForMessage(it.key()), transformType.name));
      field->read(static_cast<Object*>(go->transform()), it.value(), ctx);
    });
  }
}

// Checks the type, creates the component, attaches it and only then reads its fields. From the
// attachment on, the game object owns it, so a failing field needs no clean-up here.
void Builder::ReadComponent(const Json& cj, GameObject* go) {
  if (!cj.is_object()) ctx.Fail("expected a component description");
  CheckKeys(cj, kComponentKeys, ctx, "a component");
  if (!cj.contains("type") || !cj["type"].is_string()) ctx.Fail("a component needs a \"type\" name");
  std::string typeName = cj["type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Find(typeName);
  if (!type) ctx.Fail(fmt::format("unknown type '{}'", CutForMessage(typeName)));
  // Every object has its Transform already; a second one would split the object's place in two.
  if (type->type == std::type_index(typeid(Transform)))
    ctx.Fail("'Transform' is part of every object; give its fields under \"transform\" instead");
  if (type->kind != TypeKind::Component || !type->create)
    ctx.Fail(fmt::format("'{}' is not a component class that can be created", CutForMessage(typeName)));
  std::unique_ptr<Object> made = type->create();
  // Ownership moves from an Object pointer to a Component pointer. Nothing between the release and
  // the new owner can throw.
  auto* component = dynamic_cast<Component*>(made.get());
  made.release();
  std::unique_ptr<Component> owned(component);
  // "enabled" is accepted on every component but has an effect only on a Behaviour. It is set
  // before Attach, so the component joins its object already in the right state.
  if (auto* b = dynamic_cast<Behaviour*>(component); b && cj.contains("enabled")) {
    ReadContext::Scope se(ctx, "enabled");
    bool enabled = true;
    ctx.Attempt([&] { Serde<bool>::Read(cj["enabled"], enabled, ctx); });
    SceneLoaderAccess::SetEnabledSilently(b, enabled);
  }
  go->Attach(std::move(owned));
  ctx.NotePlace(component);
  ctx.Attempt([&] { RegisterOptionalId(cj, component, ctx); });
  if (cj.contains("fields")) {
    ReadContext::Scope sf(ctx, "fields");
    // Fields are read in place because a deferred reference keeps the address of its field until
    // RunFixups.
    TypeRegistry::ReadFields(*type, static_cast<Object*>(component), cj["fields"], ctx);
  }
}

namespace {

// Runs `build` with creation callbacks held back; on failure destroys every object it made.
template <typename Build>
void BuildObjects(ReadContext& ctx, SceneData& scene, Build&& build) {
  // When gathering, DataErrors caught by Attempt never reach the catch below, so partly read
  // objects stay in the scene for the caller to discard.
  Builder builder{ctx, scene, {}};
  Engine* engine = Engine::Current();
  if (engine) engine->SuspendLifecycle();
  try {
    build(builder);
  } catch (...) {
    // Parents are recorded before their children, so the reverse order destroys children first and
    // no pointer is used after its parent has gone. Callbacks are resumed only after that, and on
    // both paths, to keep suspend and resume paired.
    for (auto it = builder.made.rbegin(); it != builder.made.rend(); ++it) DestroyImmediate(*it);
    if (engine) engine->ResumeLifecycle();
    throw;
  }
  if (engine) engine->ResumeLifecycle();
}

}  // namespace

// When gathering, a root whose read failed is missing from the result.
std::vector<GameObject*> SceneLoader::ReadObjects(const Json& objects, ReadContext& ctx, SceneData& scene) {
  std::vector<GameObject*> roots;
  BuildObjects(ctx, scene, [&](Builder& builder) {
    if (!objects.is_array()) ctx.Fail("expected an array of objects");
    for (size_t i = 0; i < objects.size(); ++i) {
      ReadContext::Scope s(ctx, i);
      ctx.Attempt([&] { roots.push_back(builder.MakeObject(objects[i], nullptr)); });
    }
  });
  return roots;
}

// Returns null only when gathering and the root itself failed; otherwise the failure propagates.
GameObject* SceneLoader::ReadObject(const Json& object, ReadContext& ctx, SceneData& scene) {
  GameObject* root = nullptr;
  BuildObjects(ctx, scene,
               [&](Builder& builder) { ctx.Attempt([&] { root = builder.MakeObject(object, nullptr); }); });
  return root;
}

void SceneLoader::ReadScene(const Json& document, ReadContext& ctx, SceneData& scene) {
  if (!document.is_object()) ctx.Fail("expected a scene object {\"objects\": [...]}");
  for (auto it = document.begin(); it != document.end(); ++it)
    if (it.key() != "objects") {
      ReadContext::Scope s(ctx, it.key());
      ctx.Attempt([&] { ctx.Fail(fmt::format("unknown key '{}' of a scene", CutForMessage(it.key()))); });
    }
  std::vector<GameObject*> roots;
  {
    ReadContext::Scope s(ctx, "objects");
    // A scene without "objects" is read as an empty one.
    static const Json kNone = Json::array();
    auto objects = document.find("objects");
    roots = ReadObjects(objects == document.end() ? kNone : *objects, ctx, scene);
  }
  // BuildObjects has finished by now and its clean-up no longer applies, so a failing fix-up must
  // remove the roots here.
  try {
    ctx.RunFixups();
  } catch (...) {
    for (GameObject* root : roots) DestroyImmediate(root);
    throw;
  }
}

void SceneLoader::ReadSceneFile(const std::filesystem::path& file, const std::string& displayName,
                                SceneData& scene) {
  Json document = ReadJsonFile(file, displayName);
  ReadContext ctx(displayName);
  ReadScene(document, ctx, scene);
}

namespace {

// Numbers the object, then its components including the Transform, then each child's subtree. A
// root with a Transform and one more component takes 1 to 3, and its first child starts at 4. The
// whole tree is numbered before writing, because a reference to an object without an id would be
// written as external.
void AssignIds(GameObject* go, WriteContext& w, int64_t& next) {
  w.ids[go] = next++;
  for (auto& c : go->Components()) w.ids[c.get()] = next++;
  for (Transform* child : go->transform()->Children()) AssignIds(child->gameObject(), w, next);
}

Json WriteObject(GameObject* go, WriteContext& w) {
  Json j;
  j["id"] = w.ids.at(go);
  j["name"] = go->Name();
  j["active"] = go->activeSelf();
  // Tag and layer are left out at the values MakeObject assumes when the keys are absent.
  if (!go->CompareTag("Untagged")) j["tag"] = go->tag();
  if (go->layer() != 0) j["layer"] = go->layer();
  Json t = TypeRegistry::WriteFields(*TypeRegistry::Find(typeid(Transform)),
                                     static_cast<Object*>(go->transform()), w);
  t["id"] = w.ids.at(go->transform());
  j["transform"] = t;
  Json components = Json::array();
  for (auto& c : go->Components()) {
    // The Transform is written under "transform" above, and ReadComponent refuses it in this list.
    if (!c->IsAlive() || dynamic_cast<Transform*>(c.get())) continue;
    const TypeInfo* type = TypeRegistry::Of(*c);
    if (!type) throw DataError("cannot copy '" + go->Name() + "': a component's class is not registered");
    Json cj;
    cj["type"] = type->name;
    cj["id"] = w.ids.at(c.get());
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) cj["enabled"] = b->enabled();
    cj["fields"] = TypeRegistry::WriteFields(*type, static_cast<Object*>(c.get()), w);
    components.push_back(std::move(cj));
  }
  j["components"] = std::move(components);
  Json children = Json::array();
  for (Transform* child : go->transform()->Children())
    if (child->IsAlive()) children.push_back(WriteObject(child->gameObject(), w));
  j["children"] = std::move(children);
  return j;
}

}  // namespace

// Numbering restarts at 1 on each call, so `w` should be fresh: ids left from another hierarchy
// would clash.
Json SceneLoader::WriteHierarchy(GameObject* root, WriteContext& w) {
  int64_t next = 1;
  AssignIds(root, w, next);
  return WriteObject(root, w);
}

GameObject* SceneLoader::Clone(GameObject* original, SceneData& scene, Transform* parent) {
  if (!original || !original->IsAlive()) return nullptr;
  WriteContext w;
  Json description = WriteHierarchy(original, w);
  description["name"] = original->Name() + "(Clone)";
  ReadContext ctx("copy of '" + original->Name() + "'");
  // {"ext": 0} means externals[0] of the writer, so the list must be passed on in the same order.
  // Assets travel this way too, as assetName is not set, and the copy refers to the same asset
  // objects.
  ctx.externals = w.externals;
  ctx.copyingLiveObjects = true;
  GameObject* clone = ReadObject(description, ctx, scene);
  ctx.RunFixups();
  // A template stored inactive makes an inactive copy, as engines do.
  if (parent) {
    Engine* engine = Engine::Current();
    if (engine) engine->SuspendLifecycle();
    clone->transform()->SetParent(parent, false);
    SceneLoaderAccess::SetActiveSilently(clone, clone->activeSelf(),
                                         parent->gameObject()->activeInHierarchy());
    if (engine) engine->ResumeLifecycle();
  }
  if (Engine* engine = Engine::Current()) {
    // The list grows while it is walked, giving breadth-first order: A with children B and C, and
    // D under B, becomes A, B, C, D. Parents come first, so the refresh below reads an up-to-date
    // parent flag.
    std::vector<GameObject*> order{clone};
    for (size_t i = 0; i < order.size(); ++i)
      for (Transform* c : order[i]->transform()->Children()) order.push_back(c->gameObject());
    // Activation callbacks may destroy objects later in the list; a Ref then yields null and the
    // object is skipped.
    std::vector<Ref<GameObject>> refs(order.begin(), order.end());
    for (auto& ref : refs) {
      GameObject* go = ref.Get();
      if (!go) continue;
      // Children whose active state was read before the parent's fix-up need a refresh.
      SceneLoaderAccess::SetActiveSilently(
          go, go->activeSelf(),
          !go->transform()->parent() || go->transform()->parent()->gameObject()->activeInHierarchy());
      if (!go->activeInHierarchy()) continue;
      // The size and liveness are checked again on each pass, since a callback may change the
      // component list or destroy the object.
      for (size_t i = 0; i < go->Components().size() && go->IsAlive(); ++i)
        if (auto* mb = dynamic_cast<MonoBehaviour*>(go->Components()[i].get()))
          if (mb->IsAlive()) engine->NotifyActivated(mb);
    }
  }
  return clone;
}

}  // namespace engine

namespace engine {
// Returns the first live match in component order, or null when `object` is not a game object.
Object* WantedComponentOn(Object* object, const std::function<bool(Object*)>& isWanted) {
  auto* go = dynamic_cast<GameObject*>(object);
  if (!go) return nullptr;
  for (auto& c : go->Components())
    if (c->IsAlive() && isWanted(c.get())) return c.get();
  return nullptr;
}
}  // namespace engine
