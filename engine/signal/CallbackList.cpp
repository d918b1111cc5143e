/*
 * Stores, runs and serialises the calls that scene data attaches to a callback list. Resolve looks
 * an operation's name up once, when a call is added or loaded, and InvokePersistent then uses the
 * MethodInfo kept with it. Reading has two phases: Read checks the entries and stores their parts,
 * and a deferred step binds each name once its target reference is filled in. Writing saves only
 * target and name, from which the next read binds again.
 */
#include "engine/signal/CallbackList.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"

namespace engine {
namespace {

const MethodInfo* MethodOf(const Object& object, std::string_view method) {
  const TypeInfo* type = TypeRegistry::Of(object);
  return type ? type->FindMethod(method) : nullptr;
}

// Why a call cannot be bound, for the load error.
std::string WhyUnbound(const Object& target, std::string_view method) {
  // Reported by the object's name rather than a class, because Resolve searched all its live
  // components.
  if (auto* go = dynamic_cast<const GameObject*>(&target))
    return fmt::format("no component of object '{}' has an operation '{}' that data can call", go->Name(),
                       method);
  const TypeInfo* type = TypeRegistry::Of(target);
  if (!type) return fmt::format("the target's class is not registered, so it has no operation '{}'", method);
  return fmt::format("{} has no operation '{}' that data can call (register it with f.Method(\"{}\", ...))",
                     type->name, method, method);
}

}  // namespace

Object* PersistentCalls::GetPersistentTarget(size_t index) const {
  return index < _calls.size() ? _calls[index].target.Get() : nullptr;
}

std::string PersistentCalls::GetPersistentMethodName(size_t index) const {
  return index < _calls.size() ? _calls[index].method : std::string();
}

// Tries the target's own class first, then, for a game object, its live components in order. A hit
// on a component redirects target to it, since the method must be called on the object that has
// it: with components A and B and the operation only on B, target becomes B.
const MethodInfo* PersistentCalls::Resolve(Object*& target, std::string_view method) {
  if (!target) return nullptr;
  if (const MethodInfo* m = MethodOf(*target, method)) return m;
  if (auto* go = dynamic_cast<GameObject*>(target))
    for (const auto& c : go->Components())
      if (c->IsAlive())
        if (const MethodInfo* m = MethodOf(*c, method)) {
          target = c.get();
          return m;
        }
  return nullptr;
}

bool PersistentCalls::AddPersistentCall(Object* target, std::string_view method) {
  const MethodInfo* m = Resolve(target, method);
  if (!m) return false;
  // Resolve may have changed target, so this stores the component found, not the game object
  // passed in.
  _calls.push_back(Call{Ref<Object>(target), std::string(method), m});
  return true;
}

void PersistentCalls::InvokePersistent() const {
  // By index with copies: a callback may append calls to this list.
  for (size_t i = 0; i < _calls.size(); ++i) {
    Ref<Object> target = _calls[i].target;
    const MethodInfo* m = _calls[i].resolved;
    if (Object* o = target.Get(); o && m) m->call(o);
  }
}

void Serde<PersistentCalls, void>::Read(const Json& j, PersistentCalls& v, ReadContext& c) {
  if (!j.is_array()) c.Fail("expected an array of calls [{\"target\": {\"ref\": id}, \"method\": \"Name\"}]");
  // Without the clear, resize would keep old entries along with their resolved methods.
  v._calls.clear();
  // Sized once: the reference fixups below keep pointers into the elements.
  v._calls.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    ReadContext::Scope si(c, i);
    const Json& e = j[i];
    if (!e.is_object()) c.Fail("expected a call {\"target\": {\"ref\": id}, \"method\": \"Name\"}");
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "target" && it.key() != "method") {
        ReadContext::Scope sk(c, it.key());
        c.Fail(fmt::format("unknown key '{}' of a call (expected \"target\" and \"method\")", it.key()));
      }
    PersistentCalls::Call& call = v._calls[i];
    {
      ReadContext::Scope sm(c, "method");
      if (!e.contains("method")) c.Fail("a call needs a \"method\" name");
      Serde<std::string>::Read(e["method"], call.method, c);
      if (call.method.empty()) c.Fail("a call needs a non-empty \"method\" name");
    }
    {
      ReadContext::Scope st(c, "target");
      if (!e.contains("target") || e["target"].is_null()) c.Fail("a call needs a \"target\" reference");
      Serde<Ref<Object>>::Read(e["target"], call.target, c);
    }
    // Runs after the target's own fixup, which was queued first.
    std::vector<std::string> place = c.Place();
    // The scopes are closed by the time the deferred step runs, so the place is captured now and
    // "method" added by hand.
    place.push_back("method");
    ReadContext* ctx = &c;
    // Points into v._calls, so v must stay alive and its calls must not be resized until the
    // deferred steps have run.
    PersistentCalls::Call* bound = &call;
    c.Defer([ctx, bound, place = std::move(place)] {
      Object* target = bound->target.Get();
      if (!target) return;  // an asset or external that is gone; the reference read reported it
      bound->resolved = PersistentCalls::Resolve(target, bound->method);
      if (!bound->resolved) ctx->FailAt(place, WhyUnbound(*target, bound->method));
      // Stores the component Resolve may have picked, so that resolved and target belong together
      // when the call is invoked.
      bound->target = Ref<Object>(target);
    });
  }
}

Json Serde<PersistentCalls, void>::Write(const PersistentCalls& v, WriteContext& w) {
  Json out = Json::array();
  for (const auto& call : v._calls) {
    // A call whose target is gone can never run again; dropping it keeps copies loadable.
    if (!call.target) continue;
    // The target is the bound component by now, so a call that was read with a game object is
    // written with the component's reference.
    out.push_back(Json{{"target", w.ReferenceTo(call.target.Get())}, {"method", call.method}});
  }
  return out;
}

}  // namespace engine
