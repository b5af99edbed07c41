// Rigs are built from coloured primitives with a dark outline under each silhouette, so a boss
// reads as one shape at phone size; the kinds differ in colour first (green, black and red,
// white, yellow, orange-red) and in outline second (squat, tall with a blade, floating, beaked).
#include "game/art/BossArt.h"

#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "engine/render/Sprite.h"
#include "game/art/RecipeTable.h"

namespace {
Color H(uint32_t rgb, float a = 1) { return Color::Hex(rgb, a); }
const Color kInk = Color::Hex(0x1b1b1b);
constexpr float kLine = 0.045f;  // outline width, world units

// ---------------------------------------------------------------- rig building

enum class Edge { None, Silhouette, Detail };
constexpr int kSilhouetteOrder = -50;  // every silhouette outline lies behind every fill

// Collects one rig: Circle, Rect and Poly append parts to a single skin, Anim, Motion and Event
// fill in the animations, and Finish packs both into a shared asset. Parts may share a name, and a
// motion addresses the name, so the several pieces called "eyes" move as one.
struct RigMaker {
  SkeletonData data;
  SkinData skin;

  // Appends the part and, when an edge is asked for, an enlarged ink copy ahead of it. A
  // Silhouette copy goes behind every fill, so overlapping parts merge into one outlined shape
  // with no line between them. A Detail copy sits just under its own fill and so stays visible on
  // top of the body. The returned reference holds only until the next Add, which may move the
  // vector's storage.
  RigPart& Add(RigPart p, Edge edge) {
    if (edge != Edge::None) {
      // The copy keeps name, position and rotation, so the outline follows the motions of its
      // part.
      RigPart o = p;
      // Takes the fill's alpha, so a translucent part such as the ghost's sheet gets an equally
      // translucent outline.
      o.color = Color(kInk.r, kInk.g, kInk.b, p.color.a);
      o.order = edge == Edge::Silhouette ? kSilhouetteOrder : p.order - 1;
      switch (p.shape) {
        // Size is the full width and height, so twice the line width adds one line on each side:
        // the frog's body of 1.0 by 0.74 gets an outline of 1.09 by 0.83.
        case RigShape::Circle: o.size = p.size + Vector2{2 * kLine, 2 * kLine}; break;
        case RigShape::RoundedRect:
          o.size = p.size + Vector2{2 * kLine, 2 * kLine};
          // The corner radius grows by the same width, which keeps the ink band even around the
          // bend.
          o.corner = p.corner + kLine;
          break;
        case RigShape::Polygon: {
          // A polygon has no size to enlarge, so each vertex is pushed away from the mean of the
          // vertices. A vertex 0.5 from the mean moves by 0.09 of that distance and ends at 0.545.
          // The band is only roughly even, thinner along edges that run close to the mean. At
          // least one point is needed, because the sum is divided by the count.
          Vector2 c;
          for (Vector2 q : p.points) c += q;
          c = c / static_cast<float>(p.points.size());
          for (Vector2& q : o.points) {
            Vector2 d = q - c;
            float len = d.magnitude();
            // A vertex that sits on the mean has no direction to move in and stays put, which also
            // avoids dividing by zero.
            if (len > 1e-4f) q = q + d * (kLine / len);
          }
          break;
        }
      }
      skin.parts.push_back(o);
    }
    // The fill is moved in last, after the outline has been derived from it.
    skin.parts.push_back(std::move(p));
    return skin.parts.back();
  }
  void Circle(const char* name, Vector2 pos, Vector2 size, Color c, int order, Edge edge = Edge::None) {
    RigPart p;
    p.name = name;
    p.shape = RigShape::Circle;
    p.position = pos;
    p.size = size;
    p.color = c;
    p.order = order;
    Add(std::move(p), edge);
  }
  void Rect(const char* name, Vector2 pos, Vector2 size, float corner, Color c, int order, Edge edge = Edge::None,
            float rotation = 0) {
    RigPart p;
    p.name = name;
    p.shape = RigShape::RoundedRect;
    p.position = pos;
    p.size = size;
    p.corner = corner;
    p.color = c;
    p.order = order;
    p.rotation = rotation;
    Add(std::move(p), edge);
  }
  void Poly(const char* name, Vector2 pos, std::vector<Vector2> pts, Color c, int order, Edge edge = Edge::None) {
    RigPart p;
    p.name = name;
    p.shape = RigShape::Polygon;
    p.position = pos;
    p.points = std::move(pts);
    p.color = c;
    p.order = order;
    Add(std::move(p), edge);
  }
  // Order -100 puts the shadow below even the silhouette outlines at -50.
  void Shadow(Vector2 size) { Circle("shadow", {0, 0.02f}, size, Color(0, 0, 0, 0.28f), -100); }

  // The reference points into a vector that the next Anim call may reallocate, so finish adding
  // motions and events to one animation before starting another, as the rigs below do.
  AnimationData& Anim(const char* name, float duration) {
    AnimationData a;
    a.name = name;
    a.duration = duration;
    data.animations.push_back(std::move(a));
    return data.animations.back();
  }
  // move, rotate and scale are the amounts reached at the wave's peak. Scale is a change from the
  // natural size and not a factor: {0.03, -0.03} makes a part 3% wider and 3% lower, and the
  // default {} leaves it alone. Phase is a fraction of a cycle. A part may have several entries in
  // one animation, each with its own cycles.
  static void Motion(AnimationData& a, const char* part, Vector2 move, float rotate = 0, Vector2 scale = {},
                     float cycles = 1, float phase = 0) {
    a.motions.push_back(PartMotion{part, move, rotate, scale, cycles, phase});
  }
  // The time is in the same unit as the animation's duration. The rigs pass 0.4 for attacks that
  // last 0.8, the moment when a kHalf motion is at its peak; change the duration and this time has
  // to change with it.
  static void Event(AnimationData& a, float time) {
    EventData e;
    e.name = BossRigNames::kAttackEvent;
    e.time = time;
    a.events.push_back(e);
  }

  // Moves the skin and then the data out, so it must be the last call on a maker. The skin's name
  // and defaultSkin have to match, and data.Finish() runs once everything is in place and before
  // the asset becomes const.
  SkeletonDataAsset Finish(const char* name) {
    data.name = name;
    skin.name = "default";
    data.skins.push_back(std::move(skin));
    data.defaultSkin = "default";
    data.Finish();
    return std::make_shared<const SkeletonData>(std::move(data));
  }
};

// A half wave over the animation: 0 at the start and end, 1 in the middle (when the event fires).
constexpr float kHalf = 0.5f;

// ---------------------------------------------------------------- the frog

SkeletonDataAsset MakeFrog() {
  RigMaker r;
  const Color green = H(0x58b947), dark = H(0x2f7d32), belly = H(0xdff0a8), pink = H(0xff7aa2);
  r.Shadow({1.05f, 0.28f});
  r.Circle("legs", {-0.36f, 0.14f}, {0.44f, 0.32f}, dark, 2, Edge::Silhouette);
  r.Circle("legs", {0.34f, 0.14f}, {0.44f, 0.32f}, dark, 2, Edge::Silhouette);
  // At order 4 the tongue lies behind the body at 10 and is hidden at rest: it spans x -0.05 to
  // 0.45, within the body's -0.5 to 0.5.
  r.Rect("tongue", {0.2f, 0.42f}, {0.5f, 0.11f}, 0.05f, pink, 4, Edge::Detail);
  r.Circle("body", {0, 0.4f}, {1.0f, 0.74f}, green, 10, Edge::Silhouette);
  r.Circle("body", {0.06f, 0.3f}, {0.6f, 0.4f}, belly, 11);
  // The eye bumps are body green with a Silhouette edge, so they grow out of the head without a
  // line across the join.
  r.Circle("eyes", {-0.2f, 0.8f}, {0.34f, 0.34f}, green, 12, Edge::Silhouette);
  r.Circle("eyes", {0.24f, 0.8f}, {0.34f, 0.34f}, green, 12, Edge::Silhouette);
  r.Circle("eyes", {-0.18f, 0.82f}, {0.24f, 0.24f}, H(0xffffff), 14);
  r.Circle("eyes", {0.26f, 0.82f}, {0.24f, 0.24f}, H(0xffffff), 14);
  r.Circle("eyes", {-0.14f, 0.81f}, {0.12f, 0.14f}, kInk, 15);
  r.Circle("eyes", {0.3f, 0.81f}, {0.12f, 0.14f}, kInk, 15);
  r.Poly("mouth", {0.12f, 0.55f}, {{-0.3f, 0.02f}, {0.32f, 0.02f}, {0.24f, -0.07f}, {-0.22f, -0.07f}}, H(0x7a1f2b), 13);
  r.Circle("body", {-0.2f, 0.56f}, {0.12f, 0.07f}, H(0xff9fb8, 0.8f), 13);
  r.Circle("body", {0.42f, 0.56f}, {0.12f, 0.07f}, H(0xff9fb8, 0.8f), 13);
  // Detail and not Silhouette: the outlines land at order 15, above the body at 10 and belly at
  // 11, so the feet stand out where they overlap them.
  r.Circle("feet", {-0.18f, 0.05f}, {0.28f, 0.12f}, dark, 16, Edge::Detail);
  r.Circle("feet", {0.26f, 0.05f}, {0.28f, 0.12f}, dark, 16, Edge::Detail);

  AnimationData& idle = r.Anim(BossRigNames::kIdle, 1.4f);
  RigMaker::Motion(idle, "body", {0, 0.015f}, 0, {0.03f, -0.03f});
  RigMaker::Motion(idle, "eyes", {0, 0.03f});
  RigMaker::Motion(idle, "mouth", {0, 0.012f});
  RigMaker::Motion(idle, "tongue", {0, 0.012f});
  AnimationData& move = r.Anim(BossRigNames::kMove, 0.6f);
  // Two cycles in 0.6 make two hops per loop. The four parts share one motion, so the face does
  // not slide on the body.
  for (const char* part : {"body", "eyes", "mouth", "tongue"}) RigMaker::Motion(move, part, {0, 0.09f}, 0, {}, 2);
  RigMaker::Motion(move, "legs", {0.05f, 0.03f}, 12, {}, 2);
  // A quarter cycle behind the legs' phase of 0, so the feet and legs do not peak together.
  RigMaker::Motion(move, "feet", {0.06f, 0}, 0, {}, 2, 0.25f);
  AnimationData& attack = r.Anim(BossRigNames::kAttack, 0.8f);
  for (const char* part : {"body", "eyes", "mouth"}) RigMaker::Motion(attack, part, {0.14f, 0.05f}, 0, {}, kHalf);
  // At the peak the tongue's centre goes from x 0.2 to 0.9, clear of the body's right edge, which
  // has itself lunged from 0.5 to 0.64. The 0.6 stretch along x lengthens it further.
  RigMaker::Motion(attack, "tongue", {0.7f, 0.02f}, 0, {0.6f, 0}, kHalf);
  RigMaker::Event(attack, 0.4f);
  return r.Finish("frog");
}

// ---------------------------------------------------------------- the reaper

SkeletonDataAsset MakeReaper() {
  RigMaker r;
  const Color robe = H(0x2c2440), robeDark = H(0x1b1628), hood = H(0x3b3158), bone = H(0xe8e0cc);
  const Color shaft = H(0x7a5232), blade = H(0xd8dde6), eye = H(0xff3b3b);
  r.Shadow({0.95f, 0.26f});
  // The robe: a tall bell with a ragged hem.
  r.Poly("robe", {0, 0},
         {{-0.46f, 0.02f}, {-0.3f, 0.1f}, {-0.18f, 0.0f}, {-0.04f, 0.1f}, {0.1f, 0.0f}, {0.24f, 0.1f}, {0.44f, 0.02f},
          {0.26f, 0.86f}, {-0.26f, 0.86f}},
         robe, 10, Edge::Silhouette);
  r.Poly("robe", {0, 0}, {{-0.12f, 0.1f}, {0.02f, 0.1f}, {0.08f, 0.8f}, {-0.06f, 0.8f}}, robeDark, 11);
  // This circle and the pointed tip after it have the same colour, order and edge, so they read as
  // one hood.
  r.Circle("hood", {0.02f, 0.98f}, {0.66f, 0.64f}, hood, 12, Edge::Silhouette);
  r.Poly("hood", {0, 0}, {{-0.3f, 1.0f}, {-0.12f, 1.22f}, {-0.46f, 1.2f}}, hood, 12, Edge::Silhouette);
  r.Circle("hood", {0.1f, 0.95f}, {0.42f, 0.38f}, H(0x0b0912), 13);
  r.Circle("eyes", {0.04f, 0.97f}, {0.08f, 0.06f}, eye, 14);
  r.Circle("eyes", {0.18f, 0.97f}, {0.08f, 0.06f}, eye, 14);
  // The glow is twice the eye's size at a quarter of its opacity, and at order 13 it lies under
  // the eye at 14, leaving a soft halo around it.
  r.Circle("eyes", {0.04f, 0.97f}, {0.16f, 0.12f}, H(0xff3b3b, 0.25f), 13);
  r.Circle("eyes", {0.18f, 0.97f}, {0.16f, 0.12f}, H(0xff3b3b, 0.25f), 13);
  // The scythe turns about the hand that holds it: shaft and blade are drawn relative to it.
  const Vector2 hand{0.34f, 0.52f};
  // The scythe's orders leave gaps for Detail outlines, which take the number below their fill:
  // the blade at 22 puts its ink at 21, still above the shaft at 20. A new piece at 21 would share
  // a level with that ink.
  r.Poly("scythe", hand, {{-0.04f, -0.5f}, {0.03f, -0.5f}, {0.05f, 0.78f}, {-0.02f, 0.78f}}, shaft, 20, Edge::Detail);
  r.Poly("scythe", hand, {{0.0f, 0.8f}, {0.34f, 0.76f}, {0.62f, 0.6f}, {0.74f, 0.38f}, {0.5f, 0.52f}, {0.22f, 0.62f}, {0.0f, 0.66f}},
         blade, 22, Edge::Detail);
  r.Poly("scythe", hand, {{0.36f, 0.7f}, {0.6f, 0.56f}, {0.66f, 0.46f}, {0.52f, 0.55f}}, H(0xffffff, 0.7f), 23);
  // The hand is part of the scythe and sits exactly on the turning point, so it stays in place on
  // the shaft while the scythe swings.
  r.Circle("scythe", hand, {0.16f, 0.16f}, bone, 24, Edge::Detail);

  AnimationData& idle = r.Anim(BossRigNames::kIdle, 1.6f);
  for (const char* part : {"robe", "hood", "eyes"}) RigMaker::Motion(idle, part, {0, 0.03f});
  RigMaker::Motion(idle, "scythe", {0, 0.03f}, 4);
  AnimationData& move = r.Anim(BossRigNames::kMove, 0.7f);
  for (const char* part : {"robe", "hood", "eyes"}) RigMaker::Motion(move, part, {0.03f, 0.05f}, 0, {}, 2);
  RigMaker::Motion(move, "robe", {}, 0, {0.04f, -0.03f}, 2);
  // The scythe sways once per loop while the robe bobs twice, which makes it look heavier than its
  // carrier.
  RigMaker::Motion(move, "scythe", {0.03f, 0.05f}, 8, {}, 1);
  AnimationData& attack = r.Anim(BossRigNames::kAttack, 0.8f);
  for (const char* part : {"robe", "hood", "eyes"}) RigMaker::Motion(attack, part, {0.08f, -0.02f}, 0, {}, kHalf);
  // Swings from upright through 105 degrees, reaching the full angle at 0.4 with the event, and
  // returns by 0.8.
  RigMaker::Motion(attack, "scythe", {0.1f, 0}, -105, {}, kHalf);
  RigMaker::Event(attack, 0.4f);
  return r.Finish("reaper");
}

// ---------------------------------------------------------------- the ghost

SkeletonDataAsset MakeGhost() {
  RigMaker r;
  const Color sheet = H(0xf2f6ff, 0.94f), shade = H(0xc3d0f0, 0.94f), ink = H(0x20203a);
  // Drawn by hand instead of through Shadow, to be smaller and fainter. Its top is at y 0.12,
  // below the hem's lowest points at 0.2. It keeps the name "shadow", which the motions below
  // address.
  r.Circle("shadow", {0, 0.02f}, {0.8f, 0.2f}, Color(0, 0, 0, 0.22f), -100);
  // Floats clear of the ground: the sheet's wavy hem stops above the shadow.
  r.Poly("ghost", {0, 0},
         {{-0.42f, 0.82f}, {-0.42f, 0.3f}, {-0.3f, 0.2f}, {-0.18f, 0.3f}, {-0.06f, 0.2f}, {0.06f, 0.3f}, {0.18f, 0.2f},
          {0.3f, 0.3f}, {0.42f, 0.2f}, {0.42f, 0.82f}},
         sheet, 10, Edge::Silhouette);
  // The dome is 0.84 wide, the same as the sheet's -0.42 to 0.42, so the two fills meet without a
  // step.
  r.Circle("ghost", {0, 0.86f}, {0.84f, 0.8f}, sheet, 10, Edge::Silhouette);
  r.Circle("ghost", {-0.22f, 0.5f}, {0.16f, 0.36f}, shade, 11);
  r.Circle("arms", {-0.44f, 0.58f}, {0.2f, 0.28f}, sheet, 9, Edge::Silhouette);
  r.Circle("arms", {0.44f, 0.58f}, {0.2f, 0.28f}, sheet, 9, Edge::Silhouette);
  // The eyes and cheeks carry the name "ghost" and need no motions of their own; the mouth is
  // named separately so that the attack can stretch it.
  r.Circle("ghost", {0.02f, 0.9f}, {0.13f, 0.2f}, ink, 14);
  r.Circle("ghost", {0.24f, 0.9f}, {0.13f, 0.2f}, ink, 14);
  r.Circle("ghost", {0.04f, 0.94f}, {0.04f, 0.05f}, H(0xffffff), 15);
  r.Circle("ghost", {0.26f, 0.94f}, {0.04f, 0.05f}, H(0xffffff), 15);
  r.Circle("ghost", {-0.1f, 0.78f}, {0.11f, 0.06f}, H(0xffb3c6, 0.8f), 14);
  r.Circle("ghost", {0.36f, 0.78f}, {0.11f, 0.06f}, H(0xffb3c6, 0.8f), 14);
  r.Circle("mouth", {0.13f, 0.72f}, {0.13f, 0.1f}, ink, 15);

  AnimationData& idle = r.Anim(BossRigNames::kIdle, 1.6f);
  for (const char* part : {"ghost", "arms", "mouth"}) RigMaker::Motion(idle, part, {0, 0.08f});
  RigMaker::Motion(idle, "arms", {0, 0.03f}, 0, {}, 2);
  // The shadow is left out of the bobbing parts and changes size instead: it shrinks by 12% when
  // the ghost is at its highest, which makes the height readable.
  RigMaker::Motion(idle, "shadow", {}, 0, {-0.12f, -0.12f});
  AnimationData& move = r.Anim(BossRigNames::kMove, 0.8f);
  for (const char* part : {"ghost", "arms", "mouth"}) RigMaker::Motion(move, part, {0.03f, 0.1f});
  RigMaker::Motion(move, "arms", {-0.04f, 0.02f}, 0, {}, 2);
  RigMaker::Motion(move, "shadow", {}, 0, {-0.15f, -0.15f});
  AnimationData& attack = r.Anim(BossRigNames::kAttack, 0.8f);
  for (const char* part : {"ghost", "mouth"}) RigMaker::Motion(attack, part, {0.28f, -0.04f}, 0, {}, kHalf);
  RigMaker::Motion(attack, "arms", {0.32f, 0.18f}, 0, {0.2f, 0.2f}, kHalf);
  // Added to the lunge above: at the peak the mouth is 1.8 times as wide and 2.6 times as high as
  // at rest.
  RigMaker::Motion(attack, "mouth", {}, 0, {0.8f, 1.6f}, kHalf);
  RigMaker::Event(attack, 0.4f);
  return r.Finish("ghost");
}

// ---------------------------------------------------------------- the duck, calm and angry

SkeletonDataAsset MakeDuck(bool angry) {
  RigMaker r;
  // The two phases share geometry and part names and differ in colours and a few extra parts, so a
  // change of shape here alters both.
  const Color body = angry ? H(0xff8a3d) : H(0xffd84a), wing = angry ? H(0xe0612a) : H(0xf0bb2a);
  const Color head = angry ? H(0xff5a36) : H(0xffe066), bill = H(0xff9419), billDark = H(0xd96a00);
  r.Shadow({0.95f, 0.26f});
  r.Circle("footL", {-0.12f, 0.05f}, {0.26f, 0.1f}, bill, 2, Edge::Detail);
  r.Circle("footR", {0.16f, 0.05f}, {0.26f, 0.1f}, bill, 2, Edge::Detail);
  r.Poly("body", {0, 0}, {{-0.38f, 0.46f}, {-0.62f, 0.64f}, {-0.5f, 0.34f}}, body, 10, Edge::Silhouette);
  r.Circle("body", {-0.04f, 0.38f}, {0.9f, 0.62f}, body, 10, Edge::Silhouette);
  r.Circle("head", {0.24f, 0.84f}, {0.5f, 0.5f}, head, 12, Edge::Silhouette);
  // Both halves of the bill are placed at the same point and share their inner corner at (-0.02,
  // -0.01), so they have to be moved together.
  r.Poly("head", {0.44f, 0.82f}, {{-0.02f, 0.07f}, {0.26f, 0.02f}, {0.28f, -0.02f}, {-0.02f, -0.01f}}, bill, 14, Edge::Detail);
  r.Poly("head", {0.44f, 0.82f}, {{-0.02f, -0.01f}, {0.24f, -0.03f}, {-0.02f, -0.08f}}, billDark, 14, Edge::Detail);
  r.Circle("head", {0.3f, 0.9f}, {0.13f, 0.15f}, H(0xffffff), 15);
  r.Circle("head", {0.32f, 0.89f}, {0.07f, 0.09f}, angry ? H(0xb00000) : kInk, 16);
  r.Circle("wing", {-0.1f, 0.42f}, {0.46f, 0.3f}, wing, 18, Edge::Detail);
  if (angry) {
    // Furrowed brow and steam: the second phase is read from across the room.
    r.Rect("head", {0.3f, 1.0f}, {0.2f, 0.05f}, 0.02f, kInk, 17, Edge::None, -24);
    r.Circle("steam", {0.06f, 1.18f}, {0.14f, 0.12f}, H(0xffffff, 0.85f), 19);
    r.Circle("steam", {0.2f, 1.26f}, {0.1f, 0.09f}, H(0xffffff, 0.75f), 19);
    r.Circle("body", {0.28f, 0.78f}, {0.1f, 0.06f}, H(0xc81e1e, 0.6f), 15);
  }

  AnimationData& idle = r.Anim(BossRigNames::kIdle, 1.2f);
  RigMaker::Motion(idle, "head", {0, 0.025f});
  RigMaker::Motion(idle, "wing", {0, 0.015f}, 6);
  RigMaker::Motion(idle, "body", {}, 0, {0.02f, -0.02f});
  // Steam parts exist only in the angry rig, so each motion that names them is behind the same
  // condition.
  if (angry) RigMaker::Motion(idle, "steam", {0.02f, 0.08f}, 0, {0.3f, 0.3f}, 2);
  // A waddle: the feet step in turn and the body rocks from one to the other.
  auto waddle = [](AnimationData& a, float rock, float flap) {
    // Half a cycle apart, one foot is at its peak while the other is at the opposite end. The bob
    // below runs at two cycles, one for each step, and the sideways rock at one.
    RigMaker::Motion(a, "footL", {0.08f, 0.04f}, 0, {}, 1, 0);
    RigMaker::Motion(a, "footR", {0.08f, 0.04f}, 0, {}, 1, 0.5f);
    for (const char* part : {"body", "head", "wing"}) RigMaker::Motion(a, part, {0, 0.04f}, 0, {}, 2);
    RigMaker::Motion(a, "body", {0.02f, 0}, rock, {}, 1);
    RigMaker::Motion(a, "head", {0.03f, 0}, 0, {}, 1);
    RigMaker::Motion(a, "wing", {0.02f, 0}, flap, {}, 2);
  };
  waddle(r.Anim(BossRigNames::kMove, 0.6f), 3, 8);
  AnimationData& move2 = r.Anim(BossRigNames::kMove2, 0.45f);
  // Same gait as Move, but a loop takes 0.45 instead of 0.6, with more rock and a flap of 30
  // instead of 8.
  waddle(move2, 5, 30);
  if (angry) RigMaker::Motion(move2, "steam", {-0.04f, 0.1f}, 0, {0.4f, 0.4f}, 2);
  AnimationData& attack = r.Anim(BossRigNames::kAttack, 0.8f);
  RigMaker::Motion(attack, "head", {0.22f, -0.2f}, 0, {}, kHalf);
  RigMaker::Motion(attack, "body", {0.08f, 0}, 0, {}, kHalf);
  RigMaker::Motion(attack, "wing", {0.06f, 0.06f}, 40, {}, kHalf);
  if (angry) RigMaker::Motion(attack, "steam", {0.2f, -0.1f}, 0, {}, kHalf);
  RigMaker::Event(attack, 0.4f);
  return r.Finish(angry ? "duck_angry" : "duck");
}

// ---------------------------------------------------------------- sprites

Paint F(uint32_t rgb, float a = 1) { return Paint::Flat(H(rgb, a)); }

// One sprite: its size in pixels, its pivot as a fraction of that size, the 9-slice inset (0 for
// none) and the function that paints it. The painters here ignore the size passed in and use fixed
// pixel coordinates, so changing w or h means redrawing the recipe.
struct Def {
  int w, h;
  Vector2 pivot;
  float border;
  std::function<void(Painter&, int, int)> paint;
};

// Built on the first call and shared from then on, so registration and the list of names work from
// the same table.
const std::vector<std::pair<const char*, Def>>& Recipes() {
  static const std::vector<std::pair<const char*, Def>> table = {
      {"boss_bar_frame", {64, 24, {0.5f, 0.5f}, 10, [](Painter& p, int, int) {
         // The corner radius equals the border of 10, so the round corners lie inside the 9-slice
         // inset and keep their shape when the bar is stretched.
         p.RoundedRect(0, 0, 64, 24, 10, F(0x1b1b1b));
         p.RoundedRect(3, 3, 58, 18, 8, F(0x4a2020));
       }}},
      // Drawn from its left edge, so a shorter fill drains towards the left.
      {"boss_bar_fill", {64, 16, {0.f, 0.5f}, 0, [](Painter& p, int, int) {
         p.RoundedRect(0, 0, 64, 16, 7, Paint::Vertical(H(0xff6a5a), H(0xd11f1f), 0, 16));
         p.RoundedRect(4, 2, 56, 4, 2, Paint::Flat(Color(1, 1, 1, 0.4f)));
       }}},
      {"boss_hit_flash", {128, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         // A white-hot burst where a blow landed on the boss.
         std::vector<Vector2> star;
         // Twenty points 18 degrees apart alternate between radius 60 and 26, giving ten spikes.
         // The first lies at x 124, which leaves 4 px for the outline before the sprite's edge.
         for (int i = 0; i < 20; ++i) {
           float a = i * 18.f * Mathf::Deg2Rad;
           float rr = i % 2 ? 26.f : 60.f;
           star.push_back({64 + std::cos(a) * rr, 64 + std::sin(a) * rr});
         }
         p.Polygon(star, F(0xfff3b0, 0.9f), 4, H(0xff9a1f));
         p.Circle({64, 64}, 20, F(0xffffff));
       }}},
      {"boss_strike", {128, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         // Three red claw slashes: the boss's blow landed on the player.
         for (int i = 0; i < 3; ++i) {
           float o = (i - 1) * 26.f;
           p.Line({30 + o, 20}, {84 + o, 108}, 16, H(0x1b1b1b));
           p.Line({30 + o, 20}, {84 + o, 108}, 9, H(0xff3030));
         }
       }}},
      {"boss_gift", {128, 128, {0.5f, 0.3f}, 0, [](Painter& p, int, int) {
         // A wrapped present with a gold bow: what a beaten boss leaves behind.
         for (int i = 0; i < 4; ++i) p.Ellipse({64, 116}, 46 - i * 4.f, 9 - i * 1.5f, Paint::Flat(Color(0, 0, 0, 0.08f)));
         p.RoundedRect(18, 50, 92, 64, 8, Paint::Vertical(H(0xb84cff), H(0x7a1fd1), 50, 114), 4, kInk);
         p.RoundedRect(12, 38, 104, 22, 6, Paint::Vertical(H(0xd07aff), H(0x9b3cf0), 38, 60), 4, kInk);
         p.RoundedRect(56, 38, 16, 76, 3, F(0xffd23c), 3, kInk);
         p.Ellipse({48, 30}, 18, 11, F(0xffd23c), 4, kInk);
         p.Ellipse({80, 30}, 18, 11, F(0xffd23c), 4, kInk);
         // Painted after the two loops, to cover the place where they overlap between x 62 and 66.
         p.Circle({64, 34}, 9, F(0xffe680), 4, kInk);
         p.Ellipse({36, 56}, 10, 4, Paint::Flat(Color(1, 1, 1, 0.5f)));
       }}},
  };
  return table;
}
}  // namespace

void RegisterBossArt() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterRecipeTable(Recipes());
}

std::vector<std::string> BossArtNames() {
  return RecipeTableNames(Recipes());
}

// Returns a shared handle, and the cache keeps one as well, so a rig once built stays alive and
// callers with the same key get the same object. The rig is const and must not be adapted for one
// boss.
SkeletonDataAsset BossRig(TypeBoss kind, bool angry) {
  static std::map<int, SkeletonDataAsset> made;
  // Each kind owns two neighbouring keys, and the odd one is used only by the angry duck. A kind
  // numbered 3 would have 6 and 7. An angry ghost therefore gets the plain ghost's key and no
  // second copy is built.
  const int key = static_cast<int>(kind) * 2 + (kind == TypeBoss::DUCK && angry ? 1 : 0);
  // The lookup inserts an empty handle for a new key, which the test below takes as not built yet.
  SkeletonDataAsset& rig = made[key];
  if (!rig) {
    switch (kind) {
      case TypeBoss::REAPER: rig = MakeReaper(); break;
      case TypeBoss::GHOST: rig = MakeGhost(); break;
      case TypeBoss::DUCK: rig = MakeDuck(angry); break;
      default: rig = MakeFrog(); break;
    }
  }
  return rig;
}
