#pragma once
// An engine with the waterfall manager over a sandbox inventory, for the tests of one network's
// adapter: Begin installs the stores, the clock and the inventory and makes the engine and the
// manager's object inside an open construction scope, so the test wires its adapters before
// anything wakes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Engine.h"
#include "engine/time/Clock.h"
#include "game/ads/Mng.h"
#include "sdk/sandbox/AdSandbox.h"

struct AdapterFixture : ::testing::Test {
  PrefsStore prefs;
  FakeClock clock;
  ClockScope useClock{&clock};  // restored when the test ends, however it ends
  std::unique_ptr<Engine> engine;
  std::optional<ConstructionScope> building;  ///< open from Begin until the test ends it
  Mng* mng = nullptr;

  /// `inventory`: the sandbox inventory's text ("" for the built-in defaults).
  void Begin(const std::string& inventory) {
    if (inventory.empty()) {
      AdSandbox::Configure(nullptr, 0);
    } else {
      std::string error;
      auto inv = SandboxInventory::Parse(inventory, "test", error);
      ASSERT_TRUE(inv) << error;
      AdSandbox::Configure(std::make_shared<const SandboxInventory>(std::move(*inv)), 5);
    }
    Prefs::Use(&prefs);
    engine = std::make_unique<Engine>();
    building.emplace();
    mng = GameObject::Create("Mng")->AddComponent<Mng>();
  }
  /// The manager's object, under which adapters go.
  Transform* Root() const { return &mng->transform(); }
  /// Ends the construction scope: everything made wakes now.
  void Built() { building.reset(); }
  void TearDown() override {
    building.reset();
    engine.reset();
    AdSandbox::Configure(nullptr, 0);
    Prefs::Use(nullptr);
    Application::SetPaused(false);
  }
  void RunFor(double seconds) {
    for (int i = 0, n = static_cast<int>(std::ceil(seconds * 60 - 1e-9)); i < n; ++i) engine->Tick(1.f / 60.f);
  }
};
