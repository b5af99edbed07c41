/*
 * Plays repeating bursts from a fixed pool of sparks. Awake makes the sparks invisible, and each
 * time the object is enabled a routine starts that fires a burst, waits and repeats. A burst takes
 * the next sparks in turn, places them at one random centre in one random colour, and lets tweens
 * move them outwards and fade them.
 */
#include "game/gameplay/Fireworks.h"

#include <cmath>

#include "engine/platform/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace {
const Color kColours[] = {Color::Hex(0xff5a5a), Color::Hex(0xffe14d), Color::Hex(0x5ad1ff), Color::Hex(0x7dff7a),
                          Color::Hex(0xff8ae0)};
constexpr int kPool = 48;
constexpr int kOrder = 32000;  // above everything on the map
}  // namespace

void Fireworks::Awake() {
  for (int i = 0; i < kPool; ++i) {
    GameObject* g = GameObject::Create("Spark", &transform());
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->SetSprite("spark");
    sr->size = {0.28f, 0.28f};
    sr->sortingOrder = kOrder;
    sr->color.a = 0;
    sparks_.push_back(sr);
  }
}

void Fireworks::OnEnable() { StartCoroutine(Show()); }

Routine Fireworks::Show() {
  while (true) {
    Burst();
    co_await WaitForSeconds(burstEvery);
  }
}

void Fireworks::Burst() {
  ++bursts_;
  Vector3 centre{Random::Range(-spread, spread), Random::Range(-spread * 0.4f, spread * 0.6f), 0};
  Color c = kColours[Random::Range(0, static_cast<int>(std::size(kColours)))];
  for (int i = 0; i < sparksPerBurst && !sparks_.empty(); ++i) {
    // The pool is used as a ring. With 48 sparks and 12 a burst, a spark returns after four
    // bursts, about 1.4 s at the default pace, when its 0.8 s flight is over.
    SpriteRenderer* sr = sparks_[next_++ % sparks_.size()].get();
    if (!sr) continue;
    // Spreads the burst evenly round a circle: spark 3 of 12 gets a quarter turn and flies
    // straight up.
    float a = (static_cast<float>(i) / static_cast<float>(sparksPerBurst)) * 2 * Mathf::PI;
    Transform& t = sr->transform();
    // Old tweens are stopped before the reset, or one still running could go on changing the
    // spark.
    Tweens::Kill(sr);
    Tweens::Kill(sr->gameObject());
    t.localPosition = centre;
    t.localScale = {1, 1, 1};
    sr->color = c;
    Vector3 out = centre + Vector3{std::cos(a), std::sin(a), 0} * 1.1f;
    Tweens::LocalMove(t, out, 0.8f).SetEase(Ease::OutCubic);
    Tweens::Fade(sr, 0, 0.8f).SetEase(Ease::InQuad);
  }
}
