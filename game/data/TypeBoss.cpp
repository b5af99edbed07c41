/*
 * Converts boss types to and from names by searching kTypeBosses; NONE is kept out of name lookup
 * and the list.
 */
#include "game/data/TypeBoss.h"

const char* TypeBossName(TypeBoss t) {
  for (const TypeBossRow& r : kTypeBosses)
    if (r.type == t) return r.name;
  return "none";
}

std::optional<TypeBoss> TypeBossFromName(std::string_view name) {
  for (const TypeBossRow& r : kTypeBosses)
    if (r.type != TypeBoss::NONE && name == r.name) return r.type;
  return std::nullopt;
}

std::string TypeBossNameList() {
  std::string out, last;
  for (const TypeBossRow& r : kTypeBosses) {
    if (r.type == TypeBoss::NONE) continue;
    // Holds each name back one turn, so the last can follow "or": a, b, c gives "a, b or c".
    if (!last.empty()) out += (out.empty() ? "" : ", ") + last;
    last = r.name;
  }
  return out.empty() ? last : out + " or " + last;
}
