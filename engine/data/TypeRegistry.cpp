/*
 * Keeps the classes of the running engine findable by name and by C++ type, and moves their fields
 * to and from JSON. Add fills two lookup maps and the list that owns each TypeInfo, all held by
 * the current engine's context. ReadFields, WriteFields and InvokeMethod then work from a TypeInfo
 * and its chain of bases. The detail functions do the same for plain records, which have one flat
 * field list and no registry entry. A base has to be registered before its derived class, since
 * the base pointer is looked up when the derived class is described.
 */
#include "engine/data/TypeRegistry.h"

#include <typeinfo>

#include "engine/EngineContext.h"

namespace engine {
namespace {

// With no engine running nothing is registered: lookups find nothing.
TypeRegistryState* Registry() {
  EngineContext* context = CurrentContext();
  return context ? &context->types : nullptr;
}

}  // namespace

// A run registers some 150 classes: room for them from the start spares the maps their rehashes,
// each of which hashed every type's mangled name again.
TypeRegistryState::TypeRegistryState() {
  byName.reserve(256);
  byType.reserve(256);
}
TypeRegistryState::~TypeRegistryState() = default;

// The search goes from this class up to its root, so a field of a derived class hides a base field
// of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == field) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& m : t->methods)
      if (m.name == method) return &m;
  return nullptr;
}

// Comparing addresses is enough, because Add keeps one TypeInfo per class. A type counts as its
// own kind: the first step compares `this`.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

// Takes ownership of `info`. The checks that throw come before the first insertion, so a refused
// registration leaves the maps and the list as they were.
TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
  TypeRegistryState* registry = Registry();
  if (!registry)
    throw std::logic_error("TypeRegistry.Register('" + info->name +
                           "'): no engine is running; make the Engine first");
  auto& r = *registry;
  // A registration function may run again and keeps the first registration; one class under two
  // names would make data name it two ways, and is refused.
  if (auto it = r.byType.find(info->type); it != r.byType.end()) {
    if (it->second->name != info->name)
      throw std::logic_error("A class registered as '" + it->second->name + "' is registered again as '" +
                             info->name + "'");
    return *it->second;
  }
  if (r.byName.count(info->name))
    throw std::logic_error("Two classes are registered under the type name '" + info->name + "'");
  // The maps hold plain pointers to what `types` owns. The TypeInfo sits on the heap, so these
  // pointers and the returned reference stay good when the vector grows.
  TypeInfo* raw = info.get();
  r.byName[raw->name] = raw;
  r.byType.emplace(raw->type, raw);
  r.types.push_back(std::move(info));
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  TypeRegistryState* r = Registry();
  if (!r) return nullptr;
  auto it = r->byName.find(std::string(name));
  return it == r->byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  TypeRegistryState* r = Registry();
  if (!r) return nullptr;
  auto it = r->byType.find(type);
  return it == r->byType.end() ? nullptr : it->second;
}

// typeid gives the object's exact class. An instance of an unregistered subclass therefore yields
// null, not its registered base.
const TypeInfo* TypeRegistry::Of(const Object& object) {
  return Find(std::type_index(typeid(object)));
}

void detail::ReadFieldList(const std::vector<FieldInfo>& fields, void* self, const Json& j, ReadContext& c,
                           std::string_view typeName) {
  if (!j.is_object()) c.Fail(fmt::format("expected an object of fields of {}", typeName));
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* field = nullptr;
    for (const auto& f : fields)
      if (f.name == it.key()) field = &f;
    // The scope opens before the attempt, so an unknown field fails with its own key already
    // entered in the context.
    ReadContext::Scope s(c, it.key());
    c.Attempt([&] {
      if (!field) c.Fail(fmt::format("unknown field '{}' of {}", CutForMessage(it.key()), typeName));
      field->read(self, it.value(), c);
    });
  }
}

Json detail::WriteFieldList(const std::vector<FieldInfo>& fields, const void* self, WriteContext& w) {
  Json out = Json::object();
  for (const auto& f : fields) out[f.name] = f.write(self, w);
  return out;
}

// Walks the JSON keys, not the declared fields: a field that the JSON leaves out keeps the value
// it has in `self`.
void TypeRegistry::ReadFields(const TypeInfo& type, void* self, const Json& fields, ReadContext& ctx) {
  if (!fields.is_object()) ctx.Fail(fmt::format("expected an object of fields of {}", type.name));
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    ReadContext::Scope s(ctx, it.key());
    ctx.Attempt([&] {
      const FieldInfo* field = type.FindField(it.key());
      if (!field) ctx.Fail(fmt::format("unknown field '{}' of {}", CutForMessage(it.key()), type.name));
      field->read(self, it.value(), ctx);
    });
  }
}

Json TypeRegistry::WriteFields(const TypeInfo& type, const void* self, WriteContext& ctx) {
  // The chain is collected from derived to base and written in reverse, so base fields go in
  // first. Where two classes share a field name the derived value overwrites the base one, the
  // same choice FindField makes when reading.
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = &type; t; t = t->base) chain.push_back(t);
  Json out = Json::object();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const auto& f : (*it)->fields) out[f.name] = f.write(self, ctx);
  return out;
}

// True means that the operation was found and its stored call was made; whatever the method
// returns is dropped.
bool TypeRegistry::InvokeMethod(Object& object, std::string_view method) {
  const TypeInfo* type = Of(object);
  if (!type) return false;
  const MethodInfo* m = type->FindMethod(method);
  if (!m) return false;
  m->call(&object);
  return true;
}

}  // namespace engine
