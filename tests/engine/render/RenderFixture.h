#pragma once
// A headless engine with the platform services and helpers to read pixels of the drawn frame.
#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/Platform.h"
#include "engine/scene/Engine.h"

struct RenderFixture : ::testing::Test {
  Engine engine;
  std::unique_ptr<Platform> platform;
  std::vector<uint32_t> pixels;

  void SetUp() override { platform = std::make_unique<Platform>(engine, PlatformOptions{}); }
  void TearDown() override { platform.reset(); }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(1.f / 60.f);
  }
  /// Draws the current state and keeps its pixels.
  void Draw() {
    platform->render().RenderNow(false);
    ASSERT_TRUE(platform->device()->ReadPixels(pixels));
  }
  /// Colour at a screen point (pixels from the lower-left corner, as the UI counts them).
  Color At(float x, float y) const {
    int w = platform->device()->width(), h = platform->device()->height();
    int px = static_cast<int>(x), py = h - 1 - static_cast<int>(y);
    return Bitmap::Unpack(pixels[static_cast<size_t>(py) * w + px]);
  }
};
