/*
 * Feeds lists of frame times to a FixedStepper and checks how many whole steps each frame runs and
 * that the time left over stays below one step.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/time/FixedStep.h"

namespace {

struct StepCase {
  const char* label;
  std::vector<double> frames;  // seconds each real frame took
  std::vector<int> steps;      // steps of 1/60 s each one runs
};

void PrintTo(const StepCase& k, std::ostream* os) { *os << k.label; }

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, TurnRealFramesIntoWholeSteps) {
  // One call runs at most 8 steps. A frame of 0.205 s holds 12.3 steps, so 8 run and the other
  // whole steps are dropped; were they kept, the next frame would run more than its one step.
  FixedStepper stepper(1.0 / 60, 8);
  std::vector<int> got;
  for (double f : GetParam().frames) got.push_back(stepper.Advance(f));
  EXPECT_EQ(got, GetParam().steps);
  EXPECT_GE(stepper.left(), 0);
  EXPECT_LT(stepper.left(), 1.0 / 60);
}

constexpr double kStep = 1.0 / 60;
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedSteps,
    ::testing::Values(StepCase{"a_step_a_frame", {kStep, kStep, kStep}, {1, 1, 1}},
                      StepCase{"short_frames_carry_their_rest_over", {0.01, 0.01, 0.01, 0.01}, {0, 1, 0, 1}},
                      StepCase{"a_slow_frame_catches_up", {0.1, kStep}, {6, 1}},
                      StepCase{"a_frame_beyond_the_cap_drops_the_rest", {0.205, kStep}, {8, 1}},
                      StepCase{"readings_that_are_no_time",
                               {-1, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), kStep},
                               {0, 0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
