/*
 * Derives world positions, rotations and scales by walking the parent chain, and turns world
 * values back into the plain local fields. Points climb from this transform to the root, with one
 * scale, rotate and translate step per level; the inverse starts at the root and comes down. World
 * values are computed afresh on each call, and only the change stamps remember what was last seen.
 * Re-parenting leaves the move itself to the engine, then rewrites the local fields if the world
 * pose is to stay.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Vector3 Transform::TransformVector(Vector3 v) const {
  const Transform* t = this;
  while (t) {
    // Scale acts before rotation at each level: (1, 0) at scale 2 and 90 degrees becomes (0, 2).
    float rad = t->localRotation * Mathf::Deg2Rad;
    float c = std::cos(rad), s = std::sin(rad);
    float x = v.x * t->localScale.x, y = v.y * t->localScale.y;
    v = {x * c - y * s, x * s + y * c, v.z * t->localScale.z};
    t = t->parent_;
  }
  return v;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  const Transform* t = this;
  while (t) {
    float rad = t->localRotation * Mathf::Deg2Rad;
    float c = std::cos(rad), s = std::sin(rad);
    float x = p.x * t->localScale.x, y = p.y * t->localScale.y;
    p = {x * c - y * s + t->localPosition.x, x * s + y * c + t->localPosition.y,
         p.z * t->localScale.z + t->localPosition.z};
    t = t->parent_;
  }
  return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 w) const {
  // Undo the chain from the root down to this transform (recursion: no list to allocate).
  if (parent_) w = parent_->InverseTransformPoint(w);
  // Undoes TransformPoint's step in reverse order: position, then rotation, then scale.
  float x = w.x - localPosition.x, y = w.y - localPosition.y, z = w.z - localPosition.z;
  float rad = -localRotation * Mathf::Deg2Rad;
  float c = std::cos(rad), s = std::sin(rad);
  float rx = x * c - y * s, ry = x * s + y * c;
  // An axis scaled to almost zero cannot be undone; it gives 0 rather than an infinity.
  auto inv = [](float v, float sc) { return std::fabs(sc) > 1e-9f ? v / sc : 0.f; };
  return {inv(rx, localScale.x), inv(ry, localScale.y), inv(z, localScale.z)};
}

namespace {
// Bit-for-bit: a NaN that stays put is no change (and a sign flip of zero is a harmless one).
bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }
}  // namespace

const Transform::Stamps& Transform::Look(uint64_t pass) const {
  seenPass_ = pass;
  // Stamps start at 1, so 0 stands for "no parent" and a root with untouched fields keeps its
  // stamps.
  uint64_t upPose = 0, upLineage = 0;
  if (parent_) {
    const Stamps& up = parent_->ChangeStamps(pass);
    upPose = up.pose;
    upLineage = up.lineage;
  }
  Seen& s = seen_;
  if (s.parent != parent_ || s.parentLineage != upLineage) {
    s.parent = parent_;
    s.parentLineage = upLineage;
    stamps_.lineage = NewStamp();
    // The complement can never equal upPose, so the test below must fire, even for a new root
    // whose upPose is 0.
    s.parentPose = ~upPose;  // a new line of parents is a new pose too
  }
  if (s.parentPose != upPose || !SameBits(s.position, localPosition) || !SameBits(s.scale, localScale) ||
      !SameBits(s.rotation, localRotation)) {
    s.parentPose = upPose;
    s.position = localPosition;
    s.scale = localScale;
    s.rotation = localRotation;
    stamps_.pose = NewStamp();
  }
  return stamps_;
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
  float r = 0;
  // The sum is not wrapped: 270 degrees under a parent at 180 reads 450.
  for (const Transform* t = this; t; t = t->parent_) r += t->localRotation;
  return r;
}

void Transform::SetRotation(float worldDegrees) {
  localRotation = worldDegrees - (parent_ ? parent_->rotation() : 0.f);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale;
  for (const Transform* t = parent_; t; t = t->parent_) {
    s = {s.x * t->localScale.x, s.y * t->localScale.y, s.z * t->localScale.z};
  }
  return s;
}

// A transform counts as its own child here, which is how SetParent also refuses an object as its
// own parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

// Takes the first child that matches each name and never backtracks: with two children "A", "A/B"
// is null if only the second has a "B". An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_) {
      if (c->owner_->name == head) { next = c; break; }
    }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  const auto& sib = parent_ ? parent_->children_ : owner_->scene()->RootTransforms();
  auto it = std::find(sib.begin(), sib.end(), this);
  return it == sib.end() ? 0 : static_cast<int>(it - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& sib = parent_ ? parent_->children_ : owner_->scene()->RootTransformsMutable();
  auto it = std::find(sib.begin(), sib.end(), this);
  if (it == sib.end()) return;
  sib.erase(it);
  // The index counts places after the removal: moving A to 2 in [A, B, C] leaves [B, C], and
  // inserting at 2 gives [B, C, A].
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // Read the world values before Reparent, since they are derived through the old parent.
  Vector3 wp = position();
  float wr = rotation();
  Vector3 ws = lossyScale();
  if (!Engine::Current()->Reparent(owner_, newParent ? newParent->owner_ : nullptr)) return;
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    // World scale 2 under a parent of scale 4 gives a local 0.5; under a parent scale of almost
    // zero the world value is kept as it is.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
    localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
}
