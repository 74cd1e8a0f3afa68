#pragma once
// Weak, generation-checked handle to an entity or component. Reads as null once its
// target is destroyed; reaching through a null handle raises NullReferenceError.
#include <string>
#include <typeinfo>

#include "engine/core/object.h"

namespace engine {

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? target->id() : kNullId) {}
  Ref(T& target) : id_(target.id()) {}
  template <typename U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other) : id_(other.id()) {}

  // Handle from a raw id; the caller guarantees the id names a T (or null).
  static Ref fromId(ObjectId id) {
    Ref r;
    r.id_ = id;
    return r;
  }

  T* get() const { return static_cast<T*>(findObject(id_)); }
  T& operator*() const { return checked(); }
  T* operator->() const { return &checked(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  void reset() { id_ = kNullId; }

  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  T& checked() const {
    T* p = get();
    if (!p) throw NullReferenceError(std::string("empty reference to ") + typeid(T).name());
    return *p;
  }

  ObjectId id_ = kNullId;
};

}  // namespace engine
