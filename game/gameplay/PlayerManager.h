#pragma once
// The map's player. This holds what the map and the items need of it; movement, carrying, combat
// and looks build on it.
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/gameplay/ItemInGame.h"

class PlayerManager : public Component {
 public:
  std::vector<Ref<ItemInGame>> itemPick;  ///< carried, in order of pick-up; a cart first
  Ref<GameObject> posOutPlayer;           ///< map-level parent of dropped items
  Ref<GameObject> posReceiver;            ///< the receiver's drop area

  bool Carries(const ItemInGame* item) const {
    for (auto& r : itemPick)
      if (r.get() == item) return true;
    return false;
  }
  void DumpState(nlohmann::json& out) const override;
};
