/*
 * Builds the player's skeleton asset from a table of looks. Each Look becomes one skin: a flat
 * list of parts placed in rig units, to which Headwear appends the hat and face pieces that look
 * asks for. The animations are shared by the skins and refer to parts by name alone, so a name has
 * to agree between the skins and the motion lists. A motion is a sine wave stretched over the
 * length of its animation and applied on top of the part's rest pose. The asset and the list of
 * skin names are each made on first request and then kept.
 */
#include "game/art/PlayerRig.h"

#include <memory>

namespace {
Color H(uint32_t rgb, float a = 1) { return Color::Hex(rgb, a); }

enum class Hat { None, Cap, Beanie, Hood, WideHat, Crown, Bandana };
enum class Face { None, Mask, Scarf, Patch, Shades };

struct Look {
  const char* name;
  uint32_t body, trim, skin, accent;  ///< jumper, sleeves and stripes, face and hands, headwear
  Hat hat;
  Face face;
  // Skin paints one band for 1 and three for 3 or more; 0 and 2 leave the jumper plain.
  int stripes = 1;        ///< across the jumper
  // Read by the hood's band and tails, the scarf and the cape; a look with none of these can leave
  // it at 0.
  uint32_t extra = 0;     ///< a second accent: headband, scarf, crown jewel, cape
  bool cape = false;
  bool belt = false;
  bool earring = false;
};

// Ten robbers told apart at a glance, even as a small icon: each has its own colours and its own
// headwear or face, and the later ones a piece more (a cape, a belt, a headband's tails).
const Look kLooks[] = {
    {"Skin1", 0xe04848, 0x8c1f1f, 0xffd2a6, 0x2b2b2b, Hat::Beanie, Face::Mask},                 // red jumper, black mask, beanie
    {"Skin2", 0x45b556, 0x1f6b2b, 0xf2c18f, 0x2b2b2b, Hat::Cap, Face::None},                    // green with a flat cap
    {"Skin3", 0x8a5ad8, 0x4a2a8c, 0xffd2a6, 0xffd23c, Hat::Beanie, Face::None},                 // purple, yellow beanie
    {"Skin4", 0x4a8cff, 0x2657b8, 0xffd2a6, 0x2657b8, Hat::Cap, Face::None},                    // blue with a cap (the default)
    {"Skin5", 0x3a3a44, 0xf2f2f2, 0xe8b48a, 0x141418, Hat::Beanie, Face::Mask, 3},              // striped black and white, masked
    {"Skin6", 0xf2b400, 0xa87400, 0xffd2a6, 0xff5a8a, Hat::Cap, Face::None},                    // gold with a pink cap
    {"Skin7", 0x2b2b3a, 0x1c1c26, 0xffd2a6, 0x22222e, Hat::Hood, Face::None, 0, 0xe53935},      // ninja: hood and red headband
    {"Skin8", 0x9b6a3c, 0x6e4622, 0xf2c18f, 0x6b3f1d, Hat::WideHat, Face::Scarf, 0, 0xd84343, false, true},  // cowboy, red scarf, belt
    {"Skin9", 0x2f4a8a, 0xe8e0c8, 0xe8b48a, 0xd83a3a, Hat::Bandana, Face::Patch, 1, 0, false, false, true},  // pirate: bandana, patch, earring
    {"Skin10", 0xc0245a, 0xffd23c, 0xffd2a6, 0xffc21a, Hat::Crown, Face::Shades, 1, 0x6a2fb5, true},         // royal: crown, shades, cape
};

// The parts that move with the head, and those that move with the body (the animations below).
const char* const kHeadParts[] = {"head",  "headOutline", "eyeFront", "eyeBack", "pupilFront", "pupilBack", "mask",   "hat",
                                  "brim",  "pompom",      "hood",     "slit",    "band",       "bandTail",  "brimWide", "hatBand",
                                  "crown", "jewel",       "knot",     "scarf",   "scarfTip",   "patch",     "strap",  "shades",
                                  "shine", "earring"};
// Pivots for polygon parts. They equal the rest positions of "head" and "body", so a crown or a
// cape has the same centre as the part it belongs to.
constexpr Vector2 kHeadCentre{0, 0.78f}, kBodyCentre{0, 0.38f};
// The arms, the legs, the front hand and the shadow are in neither list, so an animation that
// moves one of them has to name it itself.
const char* const kBodyParts[] = {"body", "bodyOutline", "stripe", "stripe2", "stripe3", "belt", "buckle", "cape"};

// `pos` is the part's centre and `order` its layer, from 0 for the shadow and cape up to 13 for
// the front hand. The shop icons sort by order and keep list order among equals, so there a part
// pushed later covers an earlier one on the same layer.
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

// A polygon given in rig space, kept relative to `pivot`: the point a motion turns it about.
RigPart Poly(const char* name, Vector2 pivot, std::vector<Vector2> pts, Color c, int order) {
  // The points carry the real extent in rig units, so the size is left at 1.
  RigPart p = Part(name, RigShape::Polygon, pivot, {1, 1}, c, order);
  // With the head pivot {0, 0.78}, a point at {0.2, 0.94} is stored as {0.2, 0.16}; a painter has
  // to add the part's position back.
  for (Vector2& q : pts) q = q - pivot;
  p.points = std::move(pts);
  return p;
}

// A name pushed here must also stand in kHeadParts, or the piece stays in place while the head
// moves. Negative x is the front, because the figure faces left.
void Headwear(std::vector<RigPart>& v, const Look& l) {
  const Color ink = H(0x1b1b1b);
  switch (l.hat) {
    case Hat::None:
      break;
    case Hat::Cap:
      v.push_back(Part("hat", RigShape::RoundedRect, {0.02f, 1.0f}, {0.5f, 0.16f}, H(l.accent), 10, 0.07f));
      // Reaches from x -0.33 to -0.07, past the head's edge at -0.26, so the brim sticks out on
      // the side the figure faces.
      v.push_back(Part("brim", RigShape::RoundedRect, {-0.2f, 0.95f}, {0.26f, 0.06f}, H(l.accent), 10, 0.03f));
      break;
    case Hat::Beanie:
      // With a mask the accent is already the mask's colour, so the beanie takes the trim to stay
      // distinct from it: Skin1 gets a dark red beanie over a black mask.
      v.push_back(Part("hat", RigShape::Circle, {0, 0.98f}, {0.5f, 0.26f}, H(l.face == Face::Mask ? l.trim : l.accent), 10));
      v.push_back(Part("pompom", RigShape::Circle, {0.04f, 1.12f}, {0.1f, 0.1f}, H(0xffffff), 11));
      break;
    case Hat::Hood:
      // The hood covers the head but for a slit the eyes look out of; the headband's tails fly behind.
      v.push_back(Poly("bandTail", kHeadCentre, {{0.2f, 0.94f}, {0.46f, 1.02f}, {0.42f, 0.9f}, {0.5f, 0.84f}, {0.22f, 0.88f}}, H(l.extra), 4));
      // Shares layer 6 with the head and relies on being pushed after it. The slit on 7 then shows
      // skin colour again, below the eyes on 8.
      v.push_back(Part("hood", RigShape::Circle, {0, 0.8f}, {0.56f, 0.58f}, H(l.accent), 6));
      v.push_back(Part("slit", RigShape::RoundedRect, {-0.06f, 0.8f}, {0.4f, 0.17f}, H(l.skin), 7, 0.08f));
      v.push_back(Part("band", RigShape::RoundedRect, {0, 0.93f}, {0.58f, 0.08f}, H(l.extra), 10, 0.03f));
      break;
    case Hat::WideHat:
      v.push_back(Part("hat", RigShape::RoundedRect, {0.02f, 1.06f}, {0.34f, 0.22f}, H(l.accent), 10, 0.08f));
      v.push_back(Part("hatBand", RigShape::RoundedRect, {0.02f, 1.0f}, {0.34f, 0.05f}, H(0x2b1a0c), 11, 0.02f));
      // On the same layer as the hat band and pushed after it, so the brim hides the band's lower
      // edge.
      v.push_back(Part("brimWide", RigShape::RoundedRect, {0, 0.96f}, {0.8f, 0.07f}, H(l.accent), 11, 0.035f));
      break;
    case Hat::Crown:
      v.push_back(Poly("crown", kHeadCentre, {{-0.2f, 0.96f}, {0.2f, 0.96f}, {0.22f, 1.2f}, {0.11f, 1.08f}, {0, 1.24f}, {-0.11f, 1.08f}, {-0.22f, 1.2f}},
                       H(l.accent), 10));
      v.push_back(Part("jewel", RigShape::Circle, {0, 1.02f}, {0.08f, 0.08f}, H(0xe5304a), 11));
      break;
    case Hat::Bandana:
      v.push_back(Part("hat", RigShape::Circle, {0.02f, 0.95f}, {0.56f, 0.3f}, H(l.accent), 10));
      v.push_back(Part("knot", RigShape::Circle, {0.27f, 0.9f}, {0.1f, 0.1f}, H(l.accent), 10));
      v.push_back(Poly("bandTail", kHeadCentre, {{0.27f, 0.9f}, {0.44f, 0.78f}, {0.36f, 0.74f}, {0.26f, 0.86f}}, H(l.accent), 4));
      break;
  }
  switch (l.face) {
    case Face::None:
      break;
    case Face::Mask:
      // Layer 7 lies over the head but under the eyes, which therefore look out of the mask
      // without any holes being cut.
      v.push_back(Part("mask", RigShape::RoundedRect, {-0.02f, 0.8f}, {0.52f, 0.15f}, H(l.accent), 7, 0.07f));
      break;
    case Face::Scarf:
      v.push_back(Part("scarf", RigShape::RoundedRect, {-0.03f, 0.67f}, {0.5f, 0.15f}, H(l.extra), 10, 0.07f));
      v.push_back(Poly("scarfTip", kHeadCentre, {{-0.16f, 0.62f}, {0.04f, 0.62f}, {-0.06f, 0.5f}}, H(l.extra), 10));
      break;
    case Face::Patch:
      v.push_back(Poly("strap", kHeadCentre, {{-0.24f, 0.93f}, {0.2f, 0.74f}, {0.2f, 0.7f}, {-0.24f, 0.89f}}, ink, 10));
      // Centred on the front eye and larger than it, on a layer above eye and pupil, so both
      // vanish behind it. It follows the strap in the list to cover that too.
      v.push_back(Part("patch", RigShape::Circle, {-0.14f, 0.8f}, {0.14f, 0.14f}, ink, 10));
      break;
    case Face::Shades:
      v.push_back(Part("shades", RigShape::RoundedRect, {-0.06f, 0.81f}, {0.38f, 0.12f}, ink, 10, 0.05f));
      v.push_back(Part("shine", RigShape::RoundedRect, {-0.16f, 0.83f}, {0.08f, 0.03f}, H(0xffffff, 0.8f), 11, 0.015f));
      break;
  }
  if (l.earring) v.push_back(Part("earring", RigShape::Circle, {0.14f, 0.68f}, {0.07f, 0.07f}, H(0xffd23c), 9));
}

// Turns one row of kLooks into a full part list. Parts common to the skins are written out here;
// the cape, stripes, belt and headwear depend on the look.
SkinData Skin(const Look& l) {
  SkinData s;
  s.name = l.name;
  auto& v = s.parts;
  const Color ink = H(0x1b1b1b);
  // The shop's icon painter skips this part by its name, so renaming it would put a floor shadow
  // into the icons.
  v.push_back(Part("shadow", RigShape::Circle, {0, 0.03f}, {0.72f, 0.2f}, Color(0, 0, 0, 0.28f), 0));
  if (l.cape) v.push_back(Poly("cape", kBodyCentre, {{0.02f, 0.6f}, {0.26f, 0.6f}, {0.4f, 0.1f}, {0.04f, 0.14f}}, H(l.extra), 0));
  v.push_back(Part("legBack", RigShape::RoundedRect, {0.12f, 0.12f}, {0.15f, 0.22f}, H(0x2b2b33), 1, 0.06f));
  // Same layer as the body but earlier in the list, so the jumper covers the top of the leg where
  // they overlap, between y 0.17 and 0.23.
  v.push_back(Part("legFront", RigShape::RoundedRect, {-0.12f, 0.12f}, {0.15f, 0.22f}, H(0x2b2b33), 3, 0.06f));
  v.push_back(Part("armBack", RigShape::RoundedRect, {0.27f, 0.4f}, {0.13f, 0.3f}, H(l.trim), 1, 0.06f));
  // An outline is a larger dark shape one layer below: 0.56 against 0.5 wide leaves a rim of 0.03
  // on each side. The head does the same with 0.58 against 0.52.
  v.push_back(Part("bodyOutline", RigShape::RoundedRect, {0, 0.38f}, {0.56f, 0.48f}, ink, 2, 0.2f));
  v.push_back(Part("body", RigShape::RoundedRect, {0, 0.38f}, {0.5f, 0.42f}, H(l.body), 3, 0.18f));
  if (l.stripes == 1) {
    v.push_back(Part("stripe", RigShape::RoundedRect, {0, 0.3f}, {0.5f, 0.07f}, H(l.trim), 4, 0.03f));
  } else if (l.stripes >= 3) {
    const char* names[] = {"stripe", "stripe2", "stripe3"};
    // The bands sit at y 0.26, 0.37 and 0.48, inside the body, which spans 0.17 to 0.59.
    for (int i = 0; i < 3; ++i)
      v.push_back(Part(names[i], RigShape::RoundedRect, {0, 0.26f + 0.11f * i}, {0.48f, 0.055f}, H(l.trim), 4, 0.025f));
  }
  if (l.belt) {
    v.push_back(Part("belt", RigShape::RoundedRect, {0, 0.22f}, {0.5f, 0.06f}, H(0x2b1a0c), 4, 0.02f));
    v.push_back(Part("buckle", RigShape::RoundedRect, {-0.08f, 0.22f}, {0.09f, 0.075f}, H(0xffd23c), 4, 0.015f));
  }
  v.push_back(Part("headOutline", RigShape::Circle, {0, 0.78f}, {0.58f, 0.58f}, ink, 5));
  v.push_back(Part("head", RigShape::Circle, {0, 0.78f}, {0.52f, 0.52f}, H(l.skin), 6));
  v.push_back(Part("eyeFront", RigShape::Circle, {-0.14f, 0.8f}, {0.11f, 0.12f}, H(0xffffff), 8));
  v.push_back(Part("eyeBack", RigShape::Circle, {0.03f, 0.8f}, {0.11f, 0.12f}, H(0xffffff), 8));
  v.push_back(Part("pupilFront", RigShape::Circle, {-0.16f, 0.79f}, {0.055f, 0.06f}, ink, 9));
  v.push_back(Part("pupilBack", RigShape::Circle, {0.01f, 0.79f}, {0.055f, 0.06f}, ink, 9));
  Headwear(v, l);
  // The front arm and hand take the top layers, so they stay visible in front of the face when the
  // hands go up.
  v.push_back(Part("armFront", RigShape::RoundedRect, {-0.27f, 0.4f}, {0.13f, 0.3f}, H(l.trim), 12, 0.06f));
  v.push_back(Part("handFront", RigShape::Circle, {-0.27f, 0.24f}, {0.12f, 0.12f}, H(l.skin), 13));
  return s;
}

// `cycles` counts waves over the whole animation and `phase` shifts the start by a fraction of a
// wave. `scale` is a change in size, so the default leaves the part as it is.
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

// Constant offsets that lift the arms beside the head. The front hand goes from y 0.24 to 0.86,
// just above the raised arm's centre at 0.7.
void HandsUp(std::vector<PartMotion>& m) {
  Hold(m, "armFront", {0.02f, 0.3f}, 180);
  Hold(m, "handFront", {0.04f, 0.62f});
  Hold(m, "armBack", {-0.02f, 0.3f}, 180);
}

// Moves the head pieces together so that hat and face stay attached, while the body swells
// slightly. The list covers the pieces of all skins, so it also names parts a given skin lacks.
void Breath(std::vector<PartMotion>& m, float amount) {
  for (const char* p : kHeadParts) m.push_back(Motion(p, {0, amount}));
  m.push_back(Motion("body", {}, 0, {0.02f, amount}));
}

// The legs run half a wave apart: a quarter of the way in, the front leg is at +0.07 and the back
// one at -0.07. Body and head bob twice in that time, once for each step. Whole waves end where
// they began, so the run can loop without a jump.
void Steps(std::vector<PartMotion>& m) {
  m.push_back(Motion("legFront", {0.07f, 0.05f}, 0, {}, 1, 0));
  m.push_back(Motion("legBack", {0.07f, 0.05f}, 0, {}, 1, 0.5f));
  for (const char* p : kBodyParts) m.push_back(Motion(p, {0, 0.03f}, 0, {}, 2, 0));
  for (const char* p : kHeadParts) m.push_back(Motion(p, {0, 0.03f}, 0, {}, 2, 0));
}

AnimationData Anim(const char* name, float duration, std::vector<PartMotion> motions, std::vector<EventData> events = {}) {
  AnimationData a;
  a.name = name;
  a.duration = duration;
  a.motions = std::move(motions);
  a.events = std::move(events);
  return a;
}

// Skins are added in kLooks order, the order PlayerSkinNames reports. The default skin's name has
// to match a row of that table.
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
  // Opposite signs on one wave make the two arms swing against each other. The hand is a separate
  // part and needs its own motion to keep up with its arm.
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
  // Half a wave is 0 at both ends, so the arm leaves the rest pose and returns to it within the
  // one animation.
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
  // A quarter wave ends at its peak, so the full offset applies at the end: the head's centre goes
  // from {0, 0.78} to {-0.55, 0.23}.
  for (const char* p : kHeadParts) die.push_back(Motion(p, {-0.55f, -0.55f}, 0, {}, 0.25f));
  for (const char* p : kBodyParts) die.push_back(Motion(p, {-0.2f, -0.2f}, 80, {}, 0.25f));
  die.push_back(Motion("armFront", {-0.3f, -0.25f}, 90, {}, 0.25f));
  die.push_back(Motion("handFront", {-0.4f, -0.1f}, 0, {}, 0.25f));
  die.push_back(Motion("armBack", {-0.05f, -0.3f}, 90, {}, 0.25f));
  // A second motion for parts the head loop has already moved; it adds only the shrinking of the
  // pupils.
  for (const char* p : {"pupilFront", "pupilBack"}) die.push_back(Motion(p, {0, 0}, 0, {-0.6f, -0.6f}, 0.25f));
  d->animations.push_back(Anim("Die", 1.0f, die));
  // Comes after the last skin and animation, so that it sees the complete data.
  d->Finish();
  return d;
}
}  // namespace

// The function's static runs Build once, on the first call; later calls hand out the same asset.
SkeletonDataAsset PlayerRig() {
  static const SkeletonDataAsset asset = Build();
  return asset;
}

// Read from kLooks, so asking for the names does not build the rig.
const std::vector<std::string>& PlayerSkinNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Look& l : kLooks) n.push_back(l.name);
    return n;
  }();
  return names;
}
