// rig: one skeleton (a body, a head, two arms and two feet drawn as primitives) on two characters,
// each playing its own looping animation: a walk on the left (the feet and arms swing in turn), a
// wave on the right (one arm turns above the head). The picture is taken a quarter way into both.
#include <nlohmann/json.hpp>

#include "engine/render/SkeletonRenderer.h"
#include "engine/rig/SkeletonAnimation.h"
#include "examples/Example.h"

namespace {
const char* kRig = R"({
  "defaultSkin": "plain",
  "animations": [
    {"name": "walk", "duration": 1.0, "motions": [
      {"part": "footL", "move": [0.25, 0.08], "cycles": 1, "phase": 0},
      {"part": "footR", "move": [0.25, 0.08], "cycles": 1, "phase": 0.5},
      {"part": "armL", "rotate": 35, "cycles": 1, "phase": 0.5},
      {"part": "armR", "rotate": 35, "cycles": 1, "phase": 0},
      {"part": "body", "move": [0, 0.05], "cycles": 2}]},
    {"name": "wave", "duration": 1.0, "motions": [
      {"part": "armR", "rotate": 50, "move": [0.1, 0.45], "cycles": 1},
      {"part": "head", "rotate": 10, "cycles": 1, "phase": 0.25}]}],
  "skins": [{"name": "plain", "parts": [
    {"name": "footL", "shape": "rect", "position": [-0.3, -1.05], "size": [0.45, 0.22], "corner": 0.1, "color": "#3b3f4a", "order": 0},
    {"name": "footR", "shape": "rect", "position": [0.3, -1.05], "size": [0.45, 0.22], "corner": 0.1, "color": "#3b3f4a", "order": 0},
    {"name": "armL", "shape": "rect", "position": [-0.7, -0.1], "size": [0.22, 0.8], "corner": 0.1, "color": "#e0a878", "order": 1},
    {"name": "armR", "shape": "rect", "position": [0.7, -0.1], "size": [0.22, 0.8], "corner": 0.1, "color": "#e0a878", "order": 1},
    {"name": "body", "shape": "rect", "position": [0, -0.2], "size": [1.1, 1.3], "corner": 0.3, "color": "#5fb0ff", "order": 2},
    {"name": "head", "shape": "circle", "position": [0, 0.85], "size": [0.9, 0.9], "color": "#f2c49b", "order": 3},
    {"name": "cap", "shape": "polygon", "position": [0, 1.15], "points": [[-0.45, 0], [0.45, 0], [0, 0.4]], "color": "#ff5fa2", "order": 4}]}]
})";
}  // namespace

int main(int argc, char** argv) {
  return example::Run(argc, argv, 15, [](Platform&) {
    example::MainCamera(2.2f, Color::Hex(0x20242c));
    SkeletonDataAsset data = SkeletonData::FromJson(nlohmann::json::parse(kRig), "example");
    const char* plays[] = {"walk", "wave"};
    for (int i = 0; i < 2; ++i) {
      GameObject* g = GameObject::Create(plays[i]);
      g->transform().localPosition = {i == 0 ? -1.8f : 1.8f, 0, 0};
      auto* rig = g->AddComponent<SkeletonAnimation>();
      rig->skeletonDataAsset = data;
      rig->Initialize();
      rig->state().SetAnimation(0, plays[i], true);
      g->AddComponent<SkeletonRenderer>();
    }
    return std::function<void(int)>();
  });
}
