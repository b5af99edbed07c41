#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "engine/platform/Context.h"
#include "engine/time/Clock.h"

namespace {

struct Service {
  int id = 0;
};
int Shown() {
  const Service* s = Context::Get().Find<Service>();
  return s ? s->id : 0;
}

// Three guards of one slot, made in order and ended in every order: after each end the slot shows
// the newest guard still alive, else what was there before the first.
class GuardsEndInAnyOrder : public ::testing::TestWithParam<std::array<int, 3>> {};

TEST_P(GuardsEndInAnyOrder, TheSlotShowsTheNewestStillAlive) {
  Service a{1}, b{2}, c{3};
  std::array<std::optional<Context::Use<Service>>, 3> guards;
  guards[0].emplace(&a);
  guards[1].emplace(&b);
  guards[2].emplace(&c);
  ASSERT_EQ(Shown(), 3);
  std::array<bool, 3> alive{true, true, true};
  for (int i : GetParam()) {
    guards[static_cast<size_t>(i)].reset();
    alive[static_cast<size_t>(i)] = false;
    int expect = 0;
    for (int j = 0; j < 3; ++j)
      if (alive[static_cast<size_t>(j)]) expect = j + 1;
    EXPECT_EQ(Shown(), expect) << "after ending guard " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, GuardsEndInAnyOrder,
                         ::testing::Values(std::array{2, 1, 0}, std::array{0, 1, 2}, std::array{1, 0, 2},
                                           std::array{1, 2, 0}, std::array{0, 2, 1}, std::array{2, 0, 1}),
                         [](const auto& info) {
                           std::string name = "end";
                           for (int i : info.param) name += "_" + std::to_string(i);
                           return name;
                         });

// What the context keeps (loaded settings, content) sits under the guards: a test's guard stays on
// top of a value kept while it lives, and the kept value shows again when the guard goes.
TEST(Context, AKeptValueSitsUnderTheGuards) {
  Context& ctx = Context::Get();
  ctx.Keep(Service{7});
  EXPECT_EQ(Shown(), 7);
  {
    Service spy{9};
    Context::Use<Service> use(&spy);
    ctx.Keep(Service{8});
    EXPECT_EQ(Shown(), 9) << "the guard stays on top";
  }
  EXPECT_EQ(Shown(), 8) << "the value kept last shows when the guard goes";
  ctx.Drop<Service>();
  EXPECT_EQ(Shown(), 0);
}

void UseAFakeClockAndStopEarly() {
  FakeClock clock(123 * Clock::kTicksPerSecond);
  ClockScope use(&clock);
  ASSERT_EQ(Clock::UtcNowTicks(), 123 * Clock::kTicksPerSecond);
  ASSERT_TRUE(false) << "stopped early";
}

TEST(Context, AClockGuardPutsTheClockBackWhenAnAssertionEndsATestEarly) {
  IClock* const before = &Clock::Get();
  EXPECT_FATAL_FAILURE(UseAFakeClockAndStopEarly(), "stopped early");
  EXPECT_EQ(&Clock::Get(), before);
}

}  // namespace
