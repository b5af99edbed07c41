#include "game/art/PlayerRig.h"

#include <memory>

namespace {
Color H(uint32_t rgb, float a = 1) { return Color::Hex(rgb, a); }

struct Look {
  const char* name;
  uint32_t body, trim, skin, accent;
  bool mask, hat, beanie;
};

// Six robbers told apart by colour and headwear at a glance.
const Look kLooks[] = {
    {"Skin1", 0xe04848, 0x8c1f1f, 0xffd2a6, 0x2b2b2b, true, false, true},    // red jumper, black mask, beanie
    {"Skin2", 0x45b556, 0x1f6b2b, 0xf2c18f, 0x2b2b2b, false, true, false},   // green with a flat cap
    {"Skin3", 0x8a5ad8, 0x4a2a8c, 0xffd2a6, 0xffd23c, false, false, true},   // purple, yellow beanie
    {"Skin4", 0x4a8cff, 0x2657b8, 0xffd2a6, 0x2657b8, false, true, false},   // blue with a cap (the default)
    {"Skin5", 0x3a3a44, 0xf2f2f2, 0xe8b48a, 0x141418, true, false, true},    // striped black and white, masked
    {"Skin6", 0xf2b400, 0xa87400, 0xffd2a6, 0xff5a8a, false, true, false},   // gold with a pink cap
};

RigPart Part(const char* name, RigShape shape, Vector2 pos, Vector2 size, Color c, int order, float corner = 0) {
  RigPart p;
  p.name = name;
  p.shape = shape;
  p.position = pos;
  p.size = size;
  p.color = c;
  p.order = order;
  p.corner = corner;
  return p;
}

SkinData Skin(const Look& l) {
  SkinData s;
  s.name = l.name;
  auto& v = s.parts;
  const Color ink = H(0x1b1b1b);
  v.push_back(Part("shadow", RigShape::Circle, {0, 0.03f}, {0.72f, 0.2f}, Color(0, 0, 0, 0.28f), 0));
  v.push_back(Part("legBack", RigShape::RoundedRect, {0.12f, 0.12f}, {0.15f, 0.22f}, H(0x2b2b33), 1, 0.06f));
  v.push_back(Part("legFront", RigShape::RoundedRect, {-0.12f, 0.12f}, {0.15f, 0.22f}, H(0x2b2b33), 3, 0.06f));
  v.push_back(Part("armBack", RigShape::RoundedRect, {0.27f, 0.4f}, {0.13f, 0.3f}, H(l.trim), 1, 0.06f));
  v.push_back(Part("bodyOutline", RigShape::RoundedRect, {0, 0.38f}, {0.56f, 0.48f}, ink, 2, 0.2f));
  v.push_back(Part("body", RigShape::RoundedRect, {0, 0.38f}, {0.5f, 0.42f}, H(l.body), 3, 0.18f));
  v.push_back(Part("stripe", RigShape::RoundedRect, {0, 0.3f}, {0.5f, 0.07f}, H(l.trim), 4, 0.03f));
  v.push_back(Part("headOutline", RigShape::Circle, {0, 0.78f}, {0.58f, 0.58f}, ink, 5));
  v.push_back(Part("head", RigShape::Circle, {0, 0.78f}, {0.52f, 0.52f}, H(l.skin), 6));
  if (l.mask) v.push_back(Part("mask", RigShape::RoundedRect, {-0.02f, 0.8f}, {0.52f, 0.15f}, H(l.accent), 7, 0.07f));
  v.push_back(Part("eyeFront", RigShape::Circle, {-0.14f, 0.8f}, {0.11f, 0.12f}, H(0xffffff), 8));
  v.push_back(Part("eyeBack", RigShape::Circle, {0.03f, 0.8f}, {0.11f, 0.12f}, H(0xffffff), 8));
  v.push_back(Part("pupilFront", RigShape::Circle, {-0.16f, 0.79f}, {0.055f, 0.06f}, ink, 9));
  v.push_back(Part("pupilBack", RigShape::Circle, {0.01f, 0.79f}, {0.055f, 0.06f}, ink, 9));
  if (l.hat) {
    v.push_back(Part("hat", RigShape::RoundedRect, {0.02f, 1.0f}, {0.5f, 0.16f}, H(l.accent), 10, 0.07f));
    v.push_back(Part("brim", RigShape::RoundedRect, {-0.2f, 0.95f}, {0.26f, 0.06f}, H(l.accent), 10, 0.03f));
  }
  if (l.beanie) {
    v.push_back(Part("hat", RigShape::Circle, {0, 0.98f}, {0.5f, 0.26f}, H(l.mask ? l.trim : l.accent), 10));
    v.push_back(Part("pompom", RigShape::Circle, {0.04f, 1.12f}, {0.1f, 0.1f}, H(0xffffff), 11));
  }
  v.push_back(Part("armFront", RigShape::RoundedRect, {-0.27f, 0.4f}, {0.13f, 0.3f}, H(l.trim), 12, 0.06f));
  v.push_back(Part("handFront", RigShape::Circle, {-0.27f, 0.24f}, {0.12f, 0.12f}, H(l.skin), 13));
  return s;
}

PartMotion Motion(const char* part, Vector2 move, float rotate = 0, Vector2 scale = {}, float cycles = 1, float phase = 0) {
  PartMotion m;
  m.part = part;
  m.move = move;
  m.rotate = rotate;
  m.scale = scale;
  m.cycles = cycles;
  m.phase = phase;
  return m;
}

// cycles 0 with phase 0.25 holds sin at 1: a constant offset for the whole animation.
void Hold(std::vector<PartMotion>& m, const char* part, Vector2 move, float rotate = 0) {
  m.push_back(Motion(part, move, rotate, {}, 0, 0.25f));
}

void HandsUp(std::vector<PartMotion>& m) {
  Hold(m, "armFront", {0.02f, 0.3f}, 180);
  Hold(m, "handFront", {0.04f, 0.62f});
  Hold(m, "armBack", {-0.02f, 0.3f}, 180);
}

void Breath(std::vector<PartMotion>& m, float amount) {
  for (const char* p : {"head", "headOutline", "eyeFront", "eyeBack", "pupilFront", "pupilBack", "mask", "hat", "brim", "pompom"})
    m.push_back(Motion(p, {0, amount}));
  m.push_back(Motion("body", {}, 0, {0.02f, amount}));
}

void Steps(std::vector<PartMotion>& m) {
  m.push_back(Motion("legFront", {0.07f, 0.05f}, 0, {}, 1, 0));
  m.push_back(Motion("legBack", {0.07f, 0.05f}, 0, {}, 1, 0.5f));
  for (const char* p : {"body", "bodyOutline", "stripe", "head", "headOutline", "eyeFront", "eyeBack", "pupilFront", "pupilBack", "mask",
                        "hat", "brim", "pompom"})
    m.push_back(Motion(p, {0, 0.03f}, 0, {}, 2, 0));
}

AnimationData Anim(const char* name, float duration, std::vector<PartMotion> motions, std::vector<EventData> events = {}) {
  AnimationData a;
  a.name = name;
  a.duration = duration;
  a.motions = std::move(motions);
  a.events = std::move(events);
  return a;
}

std::shared_ptr<SkeletonData> Build() {
  auto d = std::make_shared<SkeletonData>();
  d->name = "player";
  for (const Look& l : kLooks) d->skins.push_back(Skin(l));
  d->defaultSkin = "Skin4";

  std::vector<PartMotion> idle1;
  Breath(idle1, 0.015f);
  idle1.push_back(Motion("armFront", {0, 0.01f}, 4));
  d->animations.push_back(Anim("Idle1", 1.4f, idle1));

  std::vector<PartMotion> idle2;
  Breath(idle2, 0.012f);
  HandsUp(idle2);
  d->animations.push_back(Anim("Idle2", 1.2f, idle2));

  std::vector<PartMotion> run2;
  Steps(run2);
  run2.push_back(Motion("armFront", {0.05f, 0}, 30));
  run2.push_back(Motion("handFront", {0.1f, 0.02f}));
  run2.push_back(Motion("armBack", {-0.05f, 0}, -30));
  d->animations.push_back(Anim("Run2", 0.5f, run2));

  std::vector<PartMotion> run1;
  Steps(run1);
  HandsUp(run1);
  d->animations.push_back(Anim("Run1", 0.5f, run1));

  // A swing: the front arm goes up and over in half a wave; the hit lands at the top of it.
  std::vector<PartMotion> attack;
  attack.push_back(Motion("armFront", {-0.12f, 0.2f}, 150, {}, 0.5f));
  attack.push_back(Motion("handFront", {-0.2f, 0.38f}, 0, {}, 0.5f));
  attack.push_back(Motion("body", {-0.04f, 0}, 0, {0.05f, -0.04f}, 0.5f));
  EventData hit;
  hit.name = "Hit";
  hit.time = 0.3f;
  d->animations.push_back(Anim("Attack", 0.9f, attack, {hit}));

  // Falling over: everything sinks and slides left over the whole animation (a quarter wave rises
  // from 0 to 1 once).
  std::vector<PartMotion> die;
  for (const char* p : {"head", "headOutline", "eyeFront", "eyeBack", "pupilFront", "pupilBack", "mask", "hat", "brim", "pompom"})
    die.push_back(Motion(p, {-0.55f, -0.55f}, 0, {}, 0.25f));
  die.push_back(Motion("body", {-0.2f, -0.2f}, 80, {}, 0.25f));
  die.push_back(Motion("bodyOutline", {-0.2f, -0.2f}, 80, {}, 0.25f));
  die.push_back(Motion("stripe", {-0.2f, -0.2f}, 80, {}, 0.25f));
  die.push_back(Motion("armFront", {-0.3f, -0.25f}, 90, {}, 0.25f));
  die.push_back(Motion("handFront", {-0.4f, -0.1f}, 0, {}, 0.25f));
  die.push_back(Motion("armBack", {-0.05f, -0.3f}, 90, {}, 0.25f));
  for (const char* p : {"pupilFront", "pupilBack"}) die.push_back(Motion(p, {0, 0}, 0, {-0.6f, -0.6f}, 0.25f));
  d->animations.push_back(Anim("Die", 1.0f, die));
  d->Finish();
  return d;
}
}  // namespace

SkeletonDataAsset PlayerRig() {
  static const SkeletonDataAsset asset = Build();
  return asset;
}

const std::vector<std::string>& PlayerSkinNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Look& l : kLooks) n.push_back(l.name);
    return n;
  }();
  return names;
}
