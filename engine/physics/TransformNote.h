#pragma once
// What the physics world last read of a transform: the local values 2D physics uses (x, y,
// rotation, scale x and y) and its parent's pose stamp (Transform::ChangeStamps), which moves
// whenever anything up the line moves. Comparing a note is the whole per-step cost of a resting
// collider.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/scene/Math.h"
#include "engine/scene/Transform.h"

/// Bit for bit: cheaper than float compares, and a NaN that stays put is no change. The bytes
/// are compared as whole words, which is what keeps it cheap.
inline bool SameBits(float a, float b) {
  uint32_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}
inline uint64_t WordOf(const Vector2& v) {
  static_assert(sizeof(Vector2) == sizeof(uint64_t));
  uint64_t w;
  std::memcpy(&w, &v, sizeof w);
  return w;
}
inline bool SameBits(const Vector2& a, const Vector2& b) { return WordOf(a) == WordOf(b); }
/// The x and y of a 3D vector, read as one word from the start of its bytes.
inline bool SameXY(const Vector3& a, const Vector2& b) {
  static_assert(offsetof(Vector3, x) == 0 && offsetof(Vector3, y) == sizeof(float));
  uint64_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

struct TransformNote {
  const Transform* parent = nullptr;
  uint64_t parentPose = 0;
  Vector2 position, scale;
  float rotation = 0;

  /// Nothing the note covers has changed since Take.
  bool Same(const Transform& t, uint64_t pass) const {
    const Transform* up = t.parent();
    if (up != parent || (up && up->ChangeStamps(pass).pose != parentPose)) return false;
    return SameXY(t.localPosition, position) && SameBits(t.localRotation, rotation) && SameXY(t.localScale, scale);
  }
  void Take(const Transform& t, uint64_t pass) {
    parent = t.parent();
    parentPose = parent ? parent->ChangeStamps(pass).pose : 0;
    position = {t.localPosition.x, t.localPosition.y};
    scale = {t.localScale.x, t.localScale.y};
    rotation = t.localRotation;
  }
};
