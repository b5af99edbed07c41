#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

// A world position written through a chain of moved, turned and scaled parents reads back the same.
TEST(Transform, WorldPositionRoundTripsThroughADeepChain) {
  Engine e;
  GameObject* root = GameObject::Create("Root");
  root->transform().localPosition = {3, -2, 0};
  root->transform().localRotation = 30;
  root->transform().localScale = {2, 0.5f, 1};
  GameObject* mid = GameObject::Create("Mid", &root->transform());
  mid->transform().localPosition = {-1, 4, 0};
  mid->transform().localRotation = -75;
  mid->transform().localScale = {-1, 3, 1};
  GameObject* leaf = GameObject::Create("Leaf", &mid->transform());
  leaf->transform().localRotation = 12;
  for (Vector3 w : {Vector3{0, 0, 0}, Vector3{5.5f, -7.25f, 0}, Vector3{-100, 40, 0}}) {
    leaf->transform().SetPosition(w);
    Vector3 back = leaf->transform().position();
    EXPECT_NEAR(back.x, w.x, 1e-3f);
    EXPECT_NEAR(back.y, w.y, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(mid->transform().InverseTransformPoint(w), leaf->transform().localPosition), 0, 1e-4f);
  }
}

}  // namespace
