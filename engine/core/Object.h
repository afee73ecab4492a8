// Identity of everything that lives in a scene, and checked handles to it.
//
// Every GameObject and Component registers in one table and gets a small id with
// a generation. A Ref<T> keeps only that id: once the target is gone the handle
// reads as null instead of dangling. Index 0 is never used, so a zero id is null.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;

  constexpr bool IsNull() const { return index == 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

class Object;

/// The table that resolves ids to live objects.
class ObjectTable {
 public:
  static ObjectId Register(Object* object);
  static void Unregister(ObjectId id);
  static Object* Resolve(ObjectId id);
  static size_t LiveCount();
};

/// Base of GameObject and Component: a registered identity, nothing more.
class Object {
 public:
  Object() : id_(ObjectTable::Register(this)) {}
  Object(const Object&) : id_(ObjectTable::Register(this)) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { ObjectTable::Unregister(id_); }

  ObjectId Id() const { return id_; }

 private:
  ObjectId id_;
};

[[noreturn]] void FailNullRef(const char* typeName);

/// Untyped part of a handle; the template copier rewrites these ids.
class RefBase {
 public:
  ObjectId id;
  Object* GetObject() const { return ObjectTable::Resolve(id); }
};

/// A checked handle: `if (!ref)` is true once the target has been destroyed.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { id = target ? target->Id() : ObjectId{}; }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) { id = other.id; }

  T* Get() const { return static_cast<T*>(ObjectTable::Resolve(id)); }
  T* operator->() const {
    T* target = Get();
    if (!target) FailNullRef(typeid(T).name());
    return target;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { id = {}; }
};

}  // namespace engine
