#pragma once
// The painted sprites of one art file as a table of named recipes, registered in one loop. A table's
// entry has at least `paint`; `w`, `h`, `ppu`, `pivot` and `border` are read when the entry has them
// (the recipe's defaults otherwise).
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Sprite.h"

template <class Def>
using RecipeTable = std::vector<std::pair<const char*, Def>>;

template <class Def>
void RegisterRecipeTable(const RecipeTable<Def>& table) {
  // The checks name the entry's type, not a structured binding: clang does not take a binding
  // inside a requires-expression.
  for (const auto& [name, def] : table) {
    SpriteRecipe r;
    if constexpr (requires(const Def& d) { d.w; }) r.width = def.w;
    if constexpr (requires(const Def& d) { d.h; }) r.height = def.h;
    if constexpr (requires(const Def& d) { d.ppu; }) r.pixelsPerUnit = def.ppu;
    if constexpr (requires(const Def& d) { d.pivot; }) r.pivot = def.pivot;
    if constexpr (requires(const Def& d) { d.border; }) r.border = def.border;
    r.paint = def.paint;
    Sprites::AddRecipe(name, std::move(r));
  }
}

template <class Def>
std::vector<std::string> RecipeTableNames(const RecipeTable<Def>& table) {
  std::vector<std::string> out;
  out.reserve(table.size());
  for (const auto& entry : table) out.emplace_back(entry.first);
  return out;
}
