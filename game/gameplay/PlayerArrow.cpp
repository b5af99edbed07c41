/*
 * Chooses what the guide arrow points at and turns it there. Turn follows targetObjInMap, while
 * MoveArrowTarget starts a loop that holds the arrow on one fixed point.
 */
#include "game/gameplay/PlayerArrow.h"

#include <cmath>

#include "game/core/GameManager.h"
#include "game/gameplay/ItemInGame.h"
#include "game/gameplay/MapController.h"
#include "game/gameplay/PlayerCarry.h"
#include "game/gameplay/PlayerManager.h"

namespace {
// Turns `arrow`, drawn pointing up, toward `point`.
void PointAt(GameObject& arrow, Vector2 point) {
  Vector2 d = point - Vector2(arrow.transform().position());
  // The angle is measured from the x axis but the picture points up, so a point straight to the
  // right gives 0 - 90 = -90.
  if (d.sqrMagnitude() > 0) arrow.transform().SetRotation(std::atan2(d.y, d.x) * Mathf::Rad2Deg - 90);
}
}  // namespace

void PlayerArrow::Awake() { player_ = GetComponent<PlayerManager>(); }

void PlayerArrow::SetTargetObjInMap(bool toReceiver) {
  if (player_ && player_->InTutorial()) return;
  GameManager* gm = GameManager::ins();
  MapController* map = gm ? gm->MapControllerActive() : nullptr;
  if (!map) map = GetComponentInParent<MapController>();
  ItemInGame* nearest = map ? map->GetItemNearest() : nullptr;
  GameObject* receiver = player_ && player_->carry ? player_->carry->posReceiver.get() : nullptr;
  targetObjInMap = (!nearest || toReceiver) ? receiver : nearest->gameObject();
}

void PlayerArrow::Turn() {
  if (arrowTarget && arrowTarget->activeSelf() && targetObjInMap) PointAt(*arrowTarget, targetObjInMap->transform().position());
}

void PlayerArrow::MoveArrowTarget(Vector3 point) {
  if (!arrowTarget) return;
  arrowTarget->SetActive(true);
  // An earlier loop would otherwise go on turning the arrow to its old point.
  StopCoroutine(arrowRoutine_);
  Ref<GameObject> arrow = arrowTarget;
  // Passed as parameters, not captured, so the coroutine keeps its own copies.
  arrowRoutine_ = StartCoroutine([](Ref<GameObject> arrow, Vector3 point) -> Routine {
    while (arrow) {
      PointAt(*arrow, point);
      co_await NextFrame();
    }
  }(arrow, point));
}
