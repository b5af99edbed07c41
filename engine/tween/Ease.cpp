/*
 * Maps progress to an eased value, either by one of tweeny's named formulas, run from 0 to 1, or
 * by a keyframe curve. The curve holds its end values outside the range of its keys and joins
 * neighbouring keys with cubic segments. Its keys must be in order of time, since nothing here
 * sorts them.
 */
#include "engine/tween/Ease.h"

#include <cstdint>  // tweeny's header needs it first with g++ 12
#include <algorithm>
#include <tweeny/easing.h>

float Evaluate(Ease ease, float t) {
  using namespace tweeny;
  switch (ease) {
    case Ease::Linear: return easing::linear.run(t, 0.f, 1.f);
    case Ease::InQuad: return easing::quadraticIn.run(t, 0.f, 1.f);
    case Ease::OutQuad: return easing::quadraticOut.run(t, 0.f, 1.f);
    case Ease::InOutQuad: return easing::quadraticInOut.run(t, 0.f, 1.f);
    case Ease::InCubic: return easing::cubicIn.run(t, 0.f, 1.f);
    case Ease::OutCubic: return easing::cubicOut.run(t, 0.f, 1.f);
    case Ease::InOutCubic: return easing::cubicInOut.run(t, 0.f, 1.f);
    case Ease::InSine: return easing::sinusoidalIn.run(t, 0.f, 1.f);
    case Ease::OutSine: return easing::sinusoidalOut.run(t, 0.f, 1.f);
    case Ease::InOutSine: return easing::sinusoidalInOut.run(t, 0.f, 1.f);
    case Ease::InBack: return easing::backIn.run(t, 0.f, 1.f);
    case Ease::OutBack: return easing::backOut.run(t, 0.f, 1.f);
    case Ease::InOutBack: return easing::backInOut.run(t, 0.f, 1.f);
    case Ease::InBounce: return easing::bounceIn.run(t, 0.f, 1.f);
    case Ease::OutBounce: return easing::bounceOut.run(t, 0.f, 1.f);
    case Ease::InOutBounce: return easing::bounceInOut.run(t, 0.f, 1.f);
    case Ease::InElastic: return easing::elasticIn.run(t, 0.f, 1.f);
    case Ease::OutElastic: return easing::elasticOut.run(t, 0.f, 1.f);
    case Ease::InExpo: return easing::exponentialIn.run(t, 0.f, 1.f);
    case Ease::OutExpo: return easing::exponentialOut.run(t, 0.f, 1.f);
  }
  return t;
}

float AnimationCurve::Evaluate(float t) const {
  // Without keys the curve is the identity, so progress stays linear.
  if (keys.empty()) return t;
  if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  size_t i = 1;
  while (i < keys.size() && keys[i].time < t) ++i;
  const Key& a = keys[i - 1];
  const Key& b = keys[i];
  // The middle key of (0,0), (1,1), (3,2) gets slope 2/3, the rise between its neighbours over
  // their distance in time. Neighbours at the same time give 0 instead of a division by zero.
  auto slope = [&](size_t k) {
    size_t lo = k == 0 ? 0 : k - 1, hi = k + 1 >= keys.size() ? k : k + 1;  // one-sided at the ends
    float dt = keys[hi].time - keys[lo].time;
    return dt > 0 ? (keys[hi].value - keys[lo].value) / dt : 0.f;
  };
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  float u = (t - a.time) / span;
  // Slopes are per unit of time while u runs from 0 to 1 across the segment, hence the factor
  // span.
  float m0 = slope(i - 1) * span, m1 = slope(i) * span;
  float u2 = u * u, u3 = u2 * u;
  return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * b.value + (u3 - u2) * m1;
}
