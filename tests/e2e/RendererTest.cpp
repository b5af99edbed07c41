// A frame looks the same however it came to be drawn: map 6 in play (its dark floor and lights,
// loot, bosses, the HUD with its pulsing and fading labels) after the same fixed-step frames, from
// a headless run that draws that frame alone, one that draws every frame (the pictures' caches
// have seen every size and tint of the labels on the way), and a window on SDL's software
// renderer. (An accelerated window draws its light and shapes as layers and triangles; the render
// tests hold those ways to the software one, on the software renderer.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/backend/Platform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Random.h"
#include "engine/scene/Engine.h"
#include "game/core/GameManager.h"
#include "game/data/GameData.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/Paths.h"

namespace {
struct Frame {
  bool ok = false;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

Frame Draw(bool window, bool every) {
  Frame f;
  std::string why;
  EXPECT_TRUE(LoadGameContent(DataDir(), why)) << why;
  PrefsStore prefs;
  Prefs::Use(&prefs);
  Random::InitState(1);
  {
    Engine engine;
    PlatformOptions po;
    po.window = window;
    po.renderer = RendererChoice::Software;
    po.sound = false;
    po.drawEveryFrame = every;
    Platform platform(engine, po);
    if (platform.ok()) {
      engine.RegisterScene("GamePlay", BuildGamePlayScene);
      engine.LoadScene("GamePlay");
      EXPECT_TRUE(StartMapDirect(6, why)) << why;
      GameManager::ins()->ChangeStatePlay(EStateGamePlay::Play);
      for (int i = 0; i < 30; ++i) engine.Tick(1.f / 60);
      platform.render().RenderNow(false);
      f.width = platform.device()->width();
      f.height = platform.device()->height();
      f.ok = platform.device()->ReadPixels(f.pixels);
    }
    engine.Clear();
  }
  Prefs::Use(nullptr);
  return f;
}

int LargestDifference(const Frame& a, const Frame& b) {
  int worst = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i)
    for (int shift = 0; shift < 24; shift += 8)
      worst = std::max(worst, std::abs(static_cast<int>(a.pixels[i] >> shift & 0xff) - static_cast<int>(b.pixels[i] >> shift & 0xff)));
  return worst;
}

TEST(Renderers, AFrameIsTheSameDrawnAloneAfterEveryFrameOrInAWindow) {
  const Frame alone = Draw(false, false);
  ASSERT_TRUE(alone.ok);
  const struct {
    const char* name;
    bool window, every;
  } ways[] = {{"headless, every frame drawn", false, true}, {"a window on the software renderer", true, true}};
  for (const auto& w : ways) {
    const Frame f = Draw(w.window, w.every);
    ASSERT_TRUE(f.ok) << w.name;
    ASSERT_EQ(f.width, alone.width) << w.name;
    ASSERT_EQ(f.height, alone.height) << w.name;
    EXPECT_EQ(LargestDifference(f, alone), 0) << w.name;
  }
}
}  // namespace
