#pragma once
// Base of everything the engine can name and destroy, and the reference type that reads as empty
// once its object is destroyed.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

namespace detail {
// Shared between an object and every reference to it; outlives the object.
struct Liveness {
  bool alive = true;
};
}  // namespace detail

// Thrown when code dereferences a reference whose object is gone (or was never set).
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  [[nodiscard]] const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  [[nodiscard]] uint64_t InstanceId() const { return _instanceId; }
  [[nodiscard]] bool IsAlive() const { return _liveness->alive; }
  [[nodiscard]] const std::shared_ptr<detail::Liveness>& Liveness() const { return _liveness; }

  // From now on every reference to this object reads as empty, and the lists that hold it as a
  // receiver drop it (see ReceiverGoneHook). Memory is freed by the owner.
  void MarkDestroyed();

  // Engine-internal: a delegate was bound to this object (engine/signal/Delegate.h), so its
  // destruction is told to the receiver-gone hooks.
  void NoteBoundAsReceiver() const { _boundAsReceiver = true; }

 private:
  std::string _name;
  uint64_t _instanceId;
  std::shared_ptr<detail::Liveness> _liveness;
  mutable bool _boundAsReceiver = false;
};

// Lists that keep delegates in raw form (the framework's event bus, one list per event type)
// register a hook once; when an object that was bound as a receiver is destroyed, every hook hears
// of it, before the object's memory is freed, and removes the delegates bound to it. Hooks are kept
// for the process (a list per type, like the lists themselves). Main thread only.
using ReceiverGoneHook = void (*)(const Object* destroyed);
void AddReceiverGoneHook(ReceiverGoneHook hook);

// A non-owning reference that reads as empty once its object is destroyed. Copy freely.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* object)          // NOLINT(google-explicit-constructor)
      : _ptr(object), _liveness(object ? object->Liveness() : nullptr) {}
  template <typename U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor)
      : Ref(static_cast<T*>(other.Get())) {}

  [[nodiscard]] T* Get() const { return (_liveness && _liveness->alive) ? _ptr : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }

  // True when a reference was set, even if its object is gone since (engines call this "missing").
  [[nodiscard]] bool WasSet() const { return _ptr != nullptr; }
  void Reset() { *this = Ref(); }

  template <typename U>
  [[nodiscard]] Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T& Checked() const {
    T* p = Get();
    if (!p)
      throw MissingReferenceError(_ptr ? "The object of this reference has been destroyed"
                                       : "The reference is not set");
    return *p;
  }
  T* _ptr = nullptr;
  std::shared_ptr<detail::Liveness> _liveness;
};

// True when `object` is set and still alive; the test engines write as `if (obj)`.
template <typename T>
[[nodiscard]] bool IsAlive(const T* object) {
  return object && object->IsAlive();
}

}  // namespace engine
