// Draws every boss rig in each of its animations (a frame a quarter and halfway through, the
// attack at its hit event) on the game's floor, with the health bar, the hit flash, the strike
// mark and the gift: a quick look at the bosses side by side.
//
//   bosssheet sheet.png
#include <cstdio>
#include <string>

#include "engine/backend/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/rig/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "game/art/BossArt.h"
#include "game/art/GameArt.h"
#include "ToolArgs.h"

namespace {
// One line of the sheet; both fields together pick the rig.
struct Row {
  TypeBoss kind;
  bool angry;
};
struct Pose {
  const char* anim;
  float at;  // fraction of the animation
};
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words;
  if (!ToolWords(argc, argv, "bosssheet [OUT.png]", 0, 1, words)) return 2;
  const std::string out = words.empty() ? "bosssheet.png" : words[0];
  RegisterGameArt();
  RegisterBossArt();
  Engine engine;
  PlatformOptions po;
  po.width = 1600;
  po.height = 1000;
  Platform platform(engine, po);
  auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
  cam->orthographicSize = 5;
  cam->backgroundColor = Color::Hex(0x3a3f4b);
  const Row rows[] = {{TypeBoss::FROG, false}, {TypeBoss::REAPER, false}, {TypeBoss::GHOST, false},
                      {TypeBoss::DUCK, false}, {TypeBoss::DUCK, true}};
  const Pose poses[] = {{"Idle", 0.25f}, {"Idle", 0.75f}, {"Move", 0.25f}, {"Move", 0.75f},
                        {"Attack", 0.5f}, {"Move2", 0.25f}};
  // Tiles are placed by their centres: x = -8 gives a centre of -7, covering -8 to -6. Eight by
  // five of them fill the 16 by 10 units that a half-height of 5 shows at 1600x1000.
  for (float y = -5; y < 5; y += 2)
    for (float x = -8; x < 8; x += 2) {
      GameObject* tile = GameObject::Create("Tile");
      tile->transform().SetPosition({x + 1, y + 1, 0});
      auto* sr = tile->AddComponent<SpriteRenderer>();
      sr->SetSprite("floor");
      sr->size = {2, 2};
      sr->sortingLayer = -10;
    }
  // The bounds 5 and 6 repeat the lengths of `rows` and `poses`, so change them together.
  for (int r = 0; r < 5; ++r) {
    // Rows sit at 3.3, 1.4, -0.5, -2.4 and -4.3, top to bottom.
    const float y = 3.3f - r * 1.9f;
    for (int c = 0; c < 6; ++c) {
      // The last pose, Move2, is drawn for the two DUCK rows only; the others leave that column
      // empty.
      if (c == 5 && rows[r].kind != TypeBoss::DUCK) continue;
      GameObject* g = GameObject::Create("Boss");
      g->transform().SetPosition({-7 + c * 2.0f, y, 0});
      auto* rig = g->AddComponent<SkeletonAnimation>();
      rig->skeletonDataAsset = BossRig(rows[r].kind, rows[r].angry);
      g->AddComponent<SkeletonRenderer>();
      // Needs the asset set above, and comes before the first use of state().
      rig->Initialize(true);
      TrackEntry* e = rig->state().SetAnimation(0, poses[c].anim, true);
      // Moves the track straight to the pose: at 0.25, a 2 s animation advances 0.5 s.
      rig->state().Update(e->Animation()->duration * poses[c].at);
      // Freezes the rig, so the engine tick below does not carry it past the chosen pose.
      rig->timeScale = 0;
    }
    GameObject* bar = GameObject::Create("Bar");
    bar->transform().SetPosition({5.2f, y + 1.2f, 0});
    auto* frame = bar->AddComponent<SpriteRenderer>();
    frame->SetSprite("boss_bar_frame");
    frame->size = {1.1f, 0.24f};
    GameObject* fill = GameObject::Create("Fill", &bar->transform());
    fill->transform().localPosition = {-0.48f, 0, 0};
    fill->transform().localScale = {0.96f, 0.14f, 1};
    auto* f = fill->AddComponent<SpriteRenderer>();
    f->SetSprite("boss_bar_fill");
    // Each row's bar is a fifth shorter, from 1 down to 0.2; the 0.96 scale makes that 0.96 to
    // 0.192 units.
    f->size = {1.f - r * 0.2f, 1};
    // Draws the fill over its frame.
    f->sortingOrder = 1;
  }
  const char* extras[] = {"boss_hit_flash", "boss_strike", "boss_gift"};
  for (int i = 0; i < 3; ++i) {
    GameObject* g = GameObject::Create(extras[i]);
    g->transform().SetPosition({7, 3 - i * 2.5f, 0});
    g->AddComponent<SpriteRenderer>()->SetSprite(extras[i]);
  }
  // One tick runs the scene before the picture is saved.
  engine.Tick(1.f / 60.f);
  bool ok = platform.render().SaveScreenshot(out);
  std::printf("%s %s\n", ok ? "wrote" : "could not write", out.c_str());
  // A failed save exits with 1, bad arguments with 2.
  return ok ? 0 : 1;
}
