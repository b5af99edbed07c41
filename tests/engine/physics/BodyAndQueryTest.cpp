// Walls stopping dynamic bodies, and ray and overlap queries by layer mask and distance.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Engine.h"

namespace {

// Builds a box with no rigidbody, centred on pos, so each face lies half of size away. The layer
// name must be in the current table, because NameToLayer gives -1 for an unknown one.
GameObject* Wall(const char* name, Vector2 pos, Vector2 size, const char* layer = "wall") {
  auto* w = GameObject::Create(name);
  w->layer = LayerMask::NameToLayer(layer);
  w->transform().localPosition = pos;
  w->AddComponent<BoxCollider2D>()->size = size;
  return w;
}

// The default radius of 0.25 is part of the expected numbers below: a body resting against a face
// at x = -1 has its centre at -1.25.
GameObject* Body(Vector2 pos, float radius = 0.25f) {
  auto* b = GameObject::Create("body");
  b->transform().localPosition = pos;
  b->AddComponent<Rigidbody2D>();
  b->AddComponent<CircleCollider2D>()->radius = radius;
  return b;
}

TEST(PhysicsBody, TeleportedIntoWallEndsOutside) {
  Engine e;
  Wall("wall", {0, 0}, {2, 2});  // spans -1..1
  struct Case {
    Vector2 start, into, expectSide;
  } cases[] = {
      {{-3, 0}, {-0.9f, 0.1f}, {-1, 0}},  // from the left, shallow
      {{0, 3}, {0.2f, 0.6f}, {0, 1}},     // from above, deep
      {{3, -3}, {0.95f, -0.95f}, {1, -1}},  // at a corner
  };
  for (const Case& c : cases) {
    auto* b = Body(c.start);
    // This tick lets the body settle outside the wall first, so the next write is a jump into the
    // wall and not a starting position.
    e.Tick(1 / 60.f);
    b->transform().localPosition = c.into;  // the game writes the position
    e.Tick(1 / 60.f);
    Vector2 p = b->transform().position();
    // Distance of the centre beyond the wall's faces on each axis, negative between them. The
    // larger one decides: at (-1.25, 0.1) they are 0.25 and -0.9, so the centre is outside.
    float outX = std::fabs(p.x) - 1, outY = std::fabs(p.y) - 1;
    EXPECT_GE(std::max(outX, outY) + 0.25f, 0.25f - 0.011f) << "ended inside at " << p.x << "," << p.y;
    // A zero in expectSide leaves that axis unchecked.
    if (c.expectSide.x != 0) {
      EXPECT_EQ(p.x > 0, c.expectSide.x > 0);
    }
    if (c.expectSide.y != 0) {
      EXPECT_EQ(p.y > 0, c.expectSide.y > 0);
    }
    Destroy(b);
    // Destroy takes effect at the end of a frame, so this tick clears the body away before the
    // next case creates its own.
    e.Tick(1 / 60.f);
  }
}

TEST(PhysicsBody, WalkingIntoWallSlidesAlongIt) {
  Engine e;
  Wall("wall", {0, 0}, {2, 10});
  auto* b = Body({-2, 0});
  for (int i = 0; i < 120; ++i) {
    // Unhindered, 120 steps would carry x from -2 to 4, right through the wall. Contact comes
    // after about 15 steps, at -1.25, while y climbs to 2.4 and stays well short of the wall's end
    // at 5.
    b->transform().localPosition += Vector3(0.05f, 0.02f, 0);  // into the wall and along it
    e.Tick(1 / 60.f);
    // Checked in every frame, since a body that passed through and came back would look fine at
    // the end. The 0.011 allows for a slight overlap with the wall.
    ASSERT_LE(b->transform().position().x, -1.25f + 0.011f) << "frame " << i;
  }
  EXPECT_NEAR(b->transform().position().y, 120 * 0.02f, 0.05f);
}

TEST(PhysicsBody, KinematicBodyIsNeverPushed) {
  Engine e;
  Wall("wall", {0, 0}, {2, 2});
  auto* b = Body({-3, 0});
  // The type is changed while the component is off, so the body is already kinematic when it is
  // enabled again.
  b->GetComponent<Rigidbody2D>()->SetEnabled(false);
  b->GetComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
  b->GetComponent<Rigidbody2D>()->SetEnabled(true);
  // This is inside the wall, where a dynamic body would be pushed out; the exact comparison below
  // allows no such push.
  b->transform().localPosition = {-0.5f, 0};
  e.Tick(1 / 60.f);
  EXPECT_FLOAT_EQ(b->transform().position().x, -0.5f);
}

// The body sits where its transform says, through whatever happens to the levels above it; a
// pose that is not a finite number leaves the body where it was.
TEST(PhysicsBody, FollowsTheLevelsAboveIt) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Levels {
    GameObject* map;
    GameObject* group;
    GameObject* body;
  };
  struct Case {
    const char* name;
    std::function<void(Levels&, Engine&)> change;  // after a first tick; a tick follows it
    Vector2 expect;
  } cases[] = {
      {"group moved", [](Levels& l, Engine&) { l.group->transform().localPosition = {3, 0}; }, {4, 2}},
      {"map scaled", [](Levels& l, Engine&) { l.map->transform().localScale = {2, 2, 1}; }, {2, 4}},
      {"group turned", [](Levels& l, Engine&) { l.group->transform().localRotation = 90; }, {-2, 1}},
      {"group moved and back",
       [](Levels& l, Engine& e) {
         l.group->transform().localPosition = {3, 0};
         e.Tick(1 / 60.f);
         l.group->transform().localPosition = {0, 0};
       },
       {1, 2}},
      {"body and group moved together",
       [](Levels& l, Engine&) {
         l.group->transform().localPosition = {0, -1};
         l.body->transform().localPosition = {5, 5};
       },
       {5, 4}},
      {"body moved under an object that is not at the origin",
       [](Levels& l, Engine&) {
         auto* holder = GameObject::Create("holder");
         holder->transform().localPosition = {5, 5};
         // With false the local position (1, 2) is kept, so the body lands at (5, 5) + (1, 2) =
         // (6, 7).
         l.body->transform().SetParent(&holder->transform(), false);
       },
       {6, 7}},
      {"position not a number", [nan](Levels& l, Engine&) { l.body->transform().localPosition = {nan, 0}; }, {1, 2}},
      {"scale above infinite", [inf](Levels& l, Engine&) { l.map->transform().localScale = {inf, 1, 1}; }, {1, 2}},
      {"position a number again",
       [nan](Levels& l, Engine& e) {
         l.body->transform().localPosition = {nan, 0};
         // The body is stepped once with the bad pose, so the case shows that it takes up valid
         // positions again afterwards.
         e.Tick(1 / 60.f);
         l.body->transform().localPosition = {-1, 0.5f};
       },
       {-1, 0.5f}},
  };
  for (const Case& c : cases) {
    Engine e;
    Levels l;
    l.map = GameObject::Create("map");
    l.group = GameObject::Create("group", &l.map->transform());
    l.body = GameObject::Create("body", &l.group->transform());
    l.body->transform().localPosition = {1, 2};
    auto* rb = l.body->AddComponent<Rigidbody2D>();
    l.body->AddComponent<CircleCollider2D>()->isTrigger = true;
    // Places the body at (1, 2), the position that the cases with a pose that is not finite must
    // keep.
    e.Tick(1 / 60.f);
    c.change(l, e);
    e.Tick(1 / 60.f);
    // Reads the rigidbody's own position, not the transform's, which may hold a NaN at this point.
    EXPECT_NEAR(rb->position().x, c.expect.x, 1e-5f) << c.name;
    EXPECT_NEAR(rb->position().y, c.expect.y, 1e-5f) << c.name;
  }
}

struct RayCase {
  const char* name;
  Vector2 origin, dir;
  float distance;
  const char* mask;  // layer names ("" = all)
  const char* expect;  // name of the collider hit, "" for none
  float expectDistance;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class Raycasts : public ::testing::TestWithParam<RayCase> {};

TEST_P(Raycasts, FirstHitByMaskAndDistance) {
  const RayCase& c = GetParam();
  Engine e;
  Wall("near", {2, 0}, {1, 1}, "wall");     // faces x = 1.5
  Wall("far", {5, 0}, {1, 1}, "wallA1");    // faces x = 4.5
  auto* trig = Wall("zone", {0, 3}, {1, 1}, "Default");
  trig->GetComponent<BoxCollider2D>()->isTrigger = true;
  // An empty mask string means all layers; anything else goes through GetMask, where "wallA*"
  // takes wallA1 but not wall.
  int mask = *c.mask ? LayerMask::GetMask(c.mask) : Layers::AllLayers;
  RaycastHit2D hit = Physics2D::Raycast(c.origin, c.dir, c.distance, mask);
  if (!*c.expect) {
    EXPECT_FALSE(hit) << c.name;
    return;
  }
  ASSERT_TRUE(hit) << c.name;
  EXPECT_EQ(hit.collider->gameObject()->name, c.expect) << c.name;
  EXPECT_NEAR(hit.distance, c.expectDistance, 1e-3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Raycasts,
    ::testing::Values(RayCase{"nearest first", {0, 0}, {1, 0}, 10, "", "near", 1.5f},
                      RayCase{"mask skips near", {0, 0}, {1, 0}, 10, "wallA*", "far", 4.5f},
                      RayCase{"too short", {0, 0}, {1, 0}, 1.4f, "", "", 0},
                      RayCase{"just long enough", {0, 0}, {2, 0}, 1.6f, "", "near", 1.5f},
                      RayCase{"wrong way", {0, 0}, {-1, 0}, 10, "", "", 0},
                      RayCase{"mask with no walls", {0, 0}, {1, 0}, 10, "Player", "", 0},
                      RayCase{"hits a trigger", {0, 0}, {0, 1}, 10, "", "zone", 2.5f},
                      RayCase{"starts inside", {2, 0}, {1, 0}, 10, "wall", "near", 0},
                      RayCase{"zero direction", {0, 0}, {0, 0}, 10, "", "", 0}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores here, so "too short" becomes
      // "too_short". The cast matters because isalnum is undefined for negative char values.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(PhysicsQuery, RaySeesWallsMovedThisFrameAndWorksInsideCallbacks) {
  Engine e;
  auto* w = Wall("wall", {2, 0}, {1, 1});
  w->transform().localPosition = {0, 5};  // moved after creation, no step since
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10));
  EXPECT_TRUE(Physics2D::Raycast({0, 0}, {0, 1}, 10));

  struct LineOfSight : Component {
    // Stays -1 until the callback runs, so a missing callback is told apart from a clear view,
    // which gives 0.
    int blocked = -1;
    void OnTriggerEnter2D(Collider2D* o) override {
      Vector2 a = transform().position(), b = o->transform().position();
      // The ray covers just the gap between the two centres, from y = 3 to y = 7, and the wall
      // spans 4.5 to 5.5. The mask matters because a ray that starts inside a collider hits it at
      // distance 0.
      blocked = Physics2D::Raycast(a, b - a, Vector2::Distance(a, b), LayerMask::GetMask("wall")) ? 1 : 0;
    }
  };
  auto* p = Body({0, 3});
  auto* los = p->AddComponent<LineOfSight>();
  auto* item = GameObject::Create("item");
  item->transform().localPosition = {0, 7};
  auto* ic = item->AddComponent<CircleCollider2D>();
  ic->isTrigger = true;
  // A radius of 4 around (0, 7) reaches down to y = 3, so the circle overlaps the body and the
  // first tick raises the enter.
  ic->radius = 4;
  e.Tick(1 / 60.f);
  EXPECT_EQ(los->blocked, 1);
}

TEST(PhysicsQuery, OverlapByMask) {
  Engine e;
  Wall("w", {0, 0}, {1, 1}, "wall");
  EXPECT_NE(Physics2D::OverlapBox({0.4f, 0.4f}, {0.4f, 0.4f}, 0, LayerMask::GetMask("wall")), nullptr);
  EXPECT_EQ(Physics2D::OverlapBox({0.8f, 0}, {0.2f, 0.2f}, 0, LayerMask::GetMask("wall")), nullptr);
  EXPECT_EQ(Physics2D::OverlapBox({0, 0}, {0.2f, 0.2f}, 0, LayerMask::GetMask("wallA*")), nullptr);
  // The circle's left edge is at 0.7 - 0.25 = 0.45, just inside the wall's face at 0.5.
  EXPECT_NE(Physics2D::OverlapCircle({0.7f, 0}, 0.25f, Layers::AllLayers), nullptr);
  EXPECT_NE(Physics2D::OverlapPoint({0.1f, -0.1f}), nullptr);
  EXPECT_EQ(Physics2D::OverlapBoxAll({0, 0}, {3, 3}, 0).size(), 1u);
}

}  // namespace
