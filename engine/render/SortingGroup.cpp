/*
 * Writes the group's order and layer into the JSON dump.
 */
#include "engine/render/SortingGroup.h"

#include <nlohmann/json.hpp>

void SortingGroup::DumpState(nlohmann::json& out) const {
  out["sortingOrder"] = sortingOrder;
  out["sortingLayer"] = sortingLayer;
}
