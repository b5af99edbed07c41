#pragma once
// A template is a named factory that builds an object tree (a map, an item, a popup's coin...).
// Instantiating one runs the creation callbacks for the whole tree at once, parents first, exactly
// as for objects created one by one, but only after the whole tree exists.
#include <functional>
#include <string>

#include "engine/scene/Engine.h"

class Template {
 public:
  using Builder = std::function<GameObject*(Transform* parent)>;
  Template() = default;
  Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

  const std::string& name() const { return name_; }
  explicit operator bool() const { return static_cast<bool>(build_); }

  /// Builds the tree under `parent` (or as a root of the active scene); null for an empty template.
  GameObject* Instantiate(Transform* parent = nullptr) const {
    if (!build_) return nullptr;
    GameObject* root = nullptr;
    {
      ConstructionScope scope;
      root = build_(parent);
    }
    return root;
  }

 private:
  std::string name_;
  Builder build_;
};
