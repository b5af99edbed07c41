/*
 * Awake settles which instance stays registered; Start, which only that instance gets past, moves
 * the marker first and then reads its anchored height to size the panel.
 */
#include "game/ads/max/CollapFake.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "sdk/max/MaxSdk.h"

void CollapFake::Awake() {
  if (ins_ && ins_.get() != this) {
    Destroy(gameObject());
    return;
  }
  ins_ = this;
  Transform* root = &transform();
  while (root->parent()) root = root->parent();
  DontDestroyOnLoad(root->gameObject());
}

void CollapFake::Start() {
  if (ins_.get() != this) return;
  float d = maxsdk::MaxSdkUtils::GetScreenDensity();
  if (!std::isfinite(d) || d <= 0) d = 1;  // a driver's bad answer must not put the panel off the screen
  Camera* cam = Camera::main();
  if (!cam || !point || !popup) return;
  // At density 2 this is the world height of pixel row 500.
  const float y = cam->ScreenToWorldPoint({0, 250 * d, 0}).y;
  if (!std::isfinite(y)) return;
  const Vector3 at = point->transform().position();
  point->transform().SetPosition({at.x, y, at.z});
  popup->SetSize({720, point->anchoredPosition().y + 50});
}

// The guard keeps a destroyed duplicate from unregistering the kept instance.
void CollapFake::OnDestroy() {
  if (ins_.get() == this) ins_.reset();
}
