#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace {
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transforms, WorldPositionsRoundTripThroughTurnedScaledParents) {
  Engine e;
  GameObject* root = GameObject::Create("Root");
  root->transform().localPosition = {3, -1, 0};
  root->transform().localRotation = 30;
  root->transform().localScale = {2, 2, 1};
  GameObject* mid = GameObject::Create("Mid", &root->transform());
  mid->transform().localPosition = {1, 2, 0};
  mid->transform().localRotation = -75;
  mid->transform().localScale = {-1, 0.5f, 1};  // a mirrored boss
  GameObject* leaf = GameObject::Create("Leaf", &mid->transform());
  for (Vector3 w : {Vector3{0, 0, 0}, Vector3{7.5f, -2, 0}, Vector3{-4, 9, 1}}) {
    leaf->transform().SetPosition(w);
    ExpectNear(leaf->transform().position(), w);
    ExpectNear(mid->transform().InverseTransformPoint(mid->transform().TransformPoint(w)), w);
  }
}
}  // namespace
