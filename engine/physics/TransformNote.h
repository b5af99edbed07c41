#pragma once
// What the physics world last read of a transform: the local values 2D physics uses (x, y,
// rotation, scale x and y) and its parent's pose stamp (Transform::ChangeStamps), which moves
// whenever anything up the line moves. Comparing a note is the whole per-step cost of a resting
// collider, so it is kept as words, compared with one branch.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/scene/Math.h"
#include "engine/scene/Transform.h"

/// Bit for bit: cheaper than float compares, and a NaN that stays put is no change.
inline uint32_t BitsOf(float f) {
  uint32_t w;
  std::memcpy(&w, &f, sizeof w);
  return w;
}
inline bool SameBits(float a, float b) { return BitsOf(a) == BitsOf(b); }
inline uint64_t WordOf(const Vector2& v) {
  static_assert(sizeof(Vector2) == sizeof(uint64_t));
  uint64_t w;
  std::memcpy(&w, &v, sizeof w);
  return w;
}
inline bool SameBits(const Vector2& a, const Vector2& b) { return WordOf(a) == WordOf(b); }
/// The x and y of a 3D vector as one word, read from the start of its bytes.
inline uint64_t XYWordOf(const Vector3& v) {
  static_assert(offsetof(Vector3, x) == 0 && offsetof(Vector3, y) == sizeof(float));
  uint64_t w;
  std::memcpy(&w, &v, sizeof w);
  return w;
}

struct TransformNote {
  uint64_t parentPose = 0;  // the parent's pose stamp; 0 without a parent (stamps are never 0)
  uint64_t position = 0;    // local x and y, as bits
  uint64_t scale = 0;       // local scale x and y, as bits
  uint32_t rotation = 0;    // local rotation, as bits

  /// The note the transform gives now. A new parent is a new pose stamp (stamps are never
  /// reused, not even by other transforms), so the parent itself need not be kept.
  static TransformNote Of(const Transform& t, uint64_t pass) { return Under(ParentPose(t.parent(), pass), t); }
  /// The same, with the parent's pose stamp already read.
  static TransformNote Under(uint64_t parentPose, const Transform& t) {
    return {parentPose, XYWordOf(t.localPosition), XYWordOf(t.localScale), BitsOf(t.localRotation)};
  }
  static uint64_t ParentPose(const Transform* parent, uint64_t pass) { return parent ? parent->ChangeStamps(pass).pose : 0; }
  /// Zero when nothing the note covers differs between the two.
  uint64_t Diff(const TransformNote& o) const {
    return (o.parentPose ^ parentPose) | (o.position ^ position) | (o.scale ^ scale) | (o.rotation ^ rotation);
  }
  void Take(const Transform& t, uint64_t pass) { *this = Of(t, pass); }
};
