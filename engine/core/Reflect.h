// Field reflection for components: one Reflect() per component names its fields,
// and each Reflector does one job with them (read a template, copy-fix handles,
// write a dump).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

template <class T>
constexpr std::string_view RefTypeName() {
  if constexpr (std::is_same_v<T, GameObject>)
    return "GameObject";
  else
    return T::StaticTypeName();
}

class Reflector {
 public:
  virtual ~Reflector() = default;
  virtual void Field(const char*, bool&) {}
  virtual void Field(const char*, int&) {}
  virtual void Field(const char*, float&) {}
  virtual void Field(const char*, std::string&) {}
  virtual void Field(const char*, Vector2&) {}
  virtual void Field(const char*, Vector3&) {}
  virtual void Field(const char*, Color&) {}
  virtual void Field(const char*, std::vector<std::string>&) {}
  /// An enumeration stored as the text of its enumerator.
  virtual void EnumField(const char*, int&, std::span<const std::string_view>) {}
  /// A handle to an object or component; `typeName` is what it must point at.
  virtual void RefField(const char*, RefBase&, std::string_view /*typeName*/) {}

  template <class T>
  void Field(const char* name, Ref<T>& ref) {
    RefField(name, ref, RefTypeName<T>());
  }
  template <class T>
  void Field(const char* name, std::vector<Ref<T>>& refs) {
    for (auto& ref : refs) RefField(name, ref, RefTypeName<T>());
  }
  template <class E>
    requires std::is_enum_v<E>
  void Enum(const char* name, E& value, std::span<const std::string_view> names) {
    int raw = static_cast<int>(value);
    EnumField(name, raw, names);
    value = static_cast<E>(raw);
  }
};

}  // namespace engine
