#pragma once
// A headless engine with the platform (input, UI events, rendering) and a sandbox inventory given
// as text, for the tests of the SDK stand-ins.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/backend/Platform.h"
#include "engine/platform/Application.h"
#include "engine/scene/Engine.h"
#include "sdk/sandbox/AdSandbox.h"

struct SdkFixture : ::testing::Test {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Platform> platform;

  /// Starts an engine whose sandbox reads `inventory` (JSON text) with `seed`.
  void Start(const std::string& inventory, uint32_t seed = 1) {
    std::string error;
    auto inv = SandboxInventory::Parse(inventory, "test", error);
    ASSERT_TRUE(inv) << error;
    AdSandbox::Configure(std::make_shared<const SandboxInventory>(std::move(*inv)), seed);
    engine = std::make_unique<Engine>();
    platform = std::make_unique<Platform>(*engine, PlatformOptions{});
  }
  void TearDown() override {
    platform.reset();
    engine.reset();
    AdSandbox::Configure(nullptr, 0);
    Application::SetPaused(false);
  }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Tick(1.f / 60.f);
  }
  void RunFor(double seconds) { Tick(static_cast<int>(std::ceil(seconds * 60 - 1e-9))); }
  void Tap(Vector2 screen) {
    platform->scripted()->Press(screen);
    Tick();
    platform->scripted()->Release(screen);
    Tick();
  }
};
