#pragma once
// Easing curves for tweens. The named curves come from tweeny; a custom curve is an AnimationCurve.
#include <vector>

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  InElastic, OutElastic,
  InExpo, OutExpo,
};

/// Eased progress of `t` in [0, 1] (may leave [0, 1] for back and elastic curves).
float Evaluate(Ease ease, float t);

/// A curve through keyframes (time, value) with smooth (Hermite) segments.
/// Tangents default to the slope between the neighbours, as an editor's "auto" keys do.
struct AnimationCurve {
  struct Key {
    float time;
    float value;
  };
  std::vector<Key> keys;

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Key> k) : keys(std::move(k)) {}
  static AnimationCurve Linear01() { return AnimationCurve({{0, 0}, {1, 1}}); }
  float Evaluate(float t) const;
};
