#include "game/gameplay/PlayerManager.h"

#include <nlohmann/json.hpp>

void PlayerManager::DumpState(nlohmann::json& out) const {
  out["carrying"] = static_cast<int>(itemPick.size());
}
