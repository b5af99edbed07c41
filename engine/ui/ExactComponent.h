#pragma once
// The UI's own lookups, many a frame: a component of exactly a final class found by comparing
// types, not by a cast that searches the class hierarchy.
#include <type_traits>
#include <typeinfo>

#include "engine/scene/GameObject.h"

/// The first component of type T (a final class) on `g`, or null.
template <class T>
T* ExactComponent(const GameObject* g) {
  static_assert(std::is_final_v<T>, "only a final class can be matched by its type alone");
  for (const auto& c : g->components())
    if (typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
  return nullptr;
}

/// Calls fn(T&) for each component of type T (a final class) on `g`, in order.
template <class T, class Fn>
void ForEachExact(const GameObject* g, Fn&& fn) {
  static_assert(std::is_final_v<T>, "only a final class can be matched by its type alone");
  for (const auto& c : g->components())
    if (typeid(*c) == typeid(T)) fn(*static_cast<T*>(c.get()));
}
