// World and local space through a chain of parents, and the change stamps that caches of world
// poses rely on.
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/Engine.h"

namespace {

// Needs a live Engine, and the members must stay in this order because each object takes the
// transform of the one before it. The turns and the uneven scale of mid make a mistake in the
// order of the inverse steps show up in the result.
struct Chain {
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", &root->transform());
  GameObject* leaf = GameObject::Create("leaf", &mid->transform());
  Chain() {
    root->transform().localPosition = {3, -2, 0};
    root->transform().localRotation = 30;
    root->transform().localScale = {2, 2, 1};
    mid->transform().localPosition = {1, 4, 0};
    mid->transform().localRotation = -75;
    mid->transform().localScale = {0.5f, 1.5f, 1};
  }
};

TEST(Transform, WorldAndLocalSpaceRoundTripThroughTurnedScaledParents) {
  Engine e;
  Chain c;
  Transform& leaf = c.leaf->transform();
  for (Vector3 world : {Vector3{0, 0, 0}, Vector3{7.5f, -3, 0}, Vector3{-12, 40, 0}}) {
    leaf.SetPosition(world);
    Vector3 back = leaf.position();
    EXPECT_NEAR(back.x, world.x, 1e-4f);
    EXPECT_NEAR(back.y, world.y, 1e-4f);
    // The point seen from the parent must equal the local position that SetPosition stored, which
    // ties the two conversions together.
    Vector3 local = c.mid->transform().InverseTransformPoint(world);
    EXPECT_NEAR(local.x, leaf.localPosition.x, 1e-5f);
    EXPECT_NEAR(local.y, leaf.localPosition.y, 1e-5f);
  }
}

struct StampCase {
  const char* name;
  std::function<void(Chain&)> change;
  // pose moves with any change to the leaf's place in the world, lineage only when a link in its
  // line of parents changes. Detaching mid moves both, although the leaf keeps its own parent.
  bool pose, lineage;  // which of the leaf's stamps move
};

TEST(Transform, ChangeStampsMoveWithTheLineOfParents) {
  const StampCase cases[] = {
      {"nothing", [](Chain&) {}, false, false},
      {"same value written again", [](Chain& c) { c.root->transform().localRotation = 30; }, false, false},
      {"own position", [](Chain& c) { c.leaf->transform().localPosition.x += 1; }, true, false},
      {"grandparent's scale", [](Chain& c) { c.root->transform().localScale.y = 3; }, true, false},
      {"parent's turn", [](Chain& c) { c.mid->transform().localRotation = 0; }, true, false},
      {"grandparent re-parented", [](Chain& c) { c.mid->transform().SetParent(nullptr); }, true, true},
      {"re-parented", [](Chain& c) { c.leaf->transform().SetParent(&c.root->transform()); }, true, true},
  };
  // Engine and chain are built anew for each case, so no change carries over into the next.
  for (const StampCase& k : cases) {
    Engine e;
    Chain c;
    const Transform& leaf = c.leaf->transform();
    // The stamps are compared only for being equal or not; their values mean nothing here.
    const Transform::Stamps before = leaf.ChangeStamps(Transform::NewPass());
    k.change(c);
    const Transform::Stamps after = leaf.ChangeStamps(Transform::NewPass());
    EXPECT_EQ(after.pose != before.pose, k.pose) << k.name;
    EXPECT_EQ(after.lineage != before.lineage, k.lineage) << k.name;
  }
}

}  // namespace
