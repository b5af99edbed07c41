/*
 * Draws a two-skin rig through a camera and reads pixels back to check that skin and tint changes
 * reach the picture. The rig is built from JSON, attached to an object and ticked once; from then
 * on the test only changes the skeleton and draws again. Each drawing is judged by the pixel at
 * the frame's centre.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/rig/SkeletonAnimation.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

// A rig whose skins are one big disc each, so the frame's centre shows the skin's colour.
SkeletonDataAsset DiscRig() {
  nlohmann::json j = {
      {"animations", nlohmann::json::array({{{"name", "Idle"}, {"duration", 1}}})},
      {"skins", nlohmann::json::array(
                    {{{"name", "Blue"}, {"parts", {{{"name", "body"}, {"shape", "circle"}, {"size", {3, 3}}, {"color", "#0000ff"}}}}},
                     {{"name", "Green"}, {"parts", {{{"name", "body"}, {"shape", "rect"}, {"size", {3, 3}}, {"color", "#00ff00"}}}}}})}};
  return SkeletonData::FromJson(j, "disc");
}

// Compares red, green and blue and leaves alpha out; the default tolerance of 0.06 is about 15
// steps of a 0 to 255 channel.
bool Near(Color a, Color b, float eps = 0.06f) {
  return std::fabs(a.r - b.r) < eps && std::fabs(a.g - b.g) < eps && std::fabs(a.b - b.b) < eps;
}

struct RigRender : RenderFixture {};

TEST_F(RigRender, SkinChangeAndTintShowInTheFrame) {
  GameObject* camObj = GameObject::Create("Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 5;
  cam->backgroundColor = Color::black();
  GameObject* g = GameObject::Create("boss");
  auto* sk = g->AddComponent<SkeletonAnimation>();
  sk->skeletonDataAsset = DiscRig();
  sk->Initialize();
  g->AddComponent<SkeletonRenderer>();
  Tick();

  Draw();
  EXPECT_TRUE(Near(At(640, 360), Color(0, 0, 1))) << "default skin";
  EXPECT_TRUE(Near(At(5, 5), Color::black())) << "background around the rig";

  // No Tick comes between this change and the next Draw, so the new skin has to show without
  // another frame of updates.
  sk->skeleton().SetSkin("Green");
  Draw();
  EXPECT_TRUE(Near(At(640, 360), Color(0, 1, 0))) << "the new skin";

  sk->skeleton().SetColor({1, 0, 0, 0.5f});  // green times red is black, at half alpha over black
  Draw();
  EXPECT_TRUE(Near(At(640, 360), Color::black()));
  // Black looks the same as bare background, so this white tint is what shows the part is still
  // drawn. It must also replace the red tint, since multiplying by both would leave no green.
  sk->skeleton().SetColor({1, 1, 1, 0.5f});
  Draw();
  EXPECT_TRUE(Near(At(640, 360), Color(0, 0.5f, 0), 0.1f)) << "half-transparent tint blends with the background";
}

}  // namespace
