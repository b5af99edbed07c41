#pragma once
// The accumulator of a real-time run: the time real frames take, turned into whole fixed steps,
// so that a window runs the same frames a fixed-step (headless) run of the same length does, however
// uneven its frames are. What is left over waits for the next frame; a frame never runs more than
// maxSteps, and a frame slower than that drops the time beyond them (the game slows down rather
// than falling further behind with every frame).
#include <algorithm>
#include <cmath>

class FixedStepper {
 public:
  /// `step` seconds a step (> 0); at most `maxSteps` (≥ 1) steps a frame.
  FixedStepper(double step, int maxSteps) : step_(step), maxSteps_(std::max(1, maxSteps)) {}

  /// Steps to run for a frame that took `seconds` of real time. Negative or non-finite readings
  /// count as no time.
  int Advance(double seconds) {
    if (std::isfinite(seconds) && seconds > 0) left_ += seconds;
    // A step's worth within a rounding of the step counts: 60 frames of 1/60 s are 60 steps.
    const double slack = step_ * 1e-9;
    int steps = 0;
    while (left_ + slack >= step_ && steps < maxSteps_) {
      left_ -= step_;
      ++steps;
    }
    if (left_ + slack >= step_) left_ = std::fmod(left_, step_);  // beyond the cap: dropped
    left_ = std::max(left_, 0.0);
    return steps;
  }
  /// Real time not yet run as steps, seconds.
  double left() const { return left_; }
  double step() const { return step_; }

 private:
  double step_;
  int maxSteps_;
  double left_ = 0;
};
