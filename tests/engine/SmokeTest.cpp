/*
 * Checks that one created object survives a single engine tick.
 */
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"

TEST(Smoke, EngineTicks) {
  Engine e;
  GameObject::Create("a");
  e.Tick(0.016f);
  EXPECT_EQ(e.ActiveScene()->ObjectCount(), 1u);
}
