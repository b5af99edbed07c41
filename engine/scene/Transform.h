#pragma once
// Position, scale and z-rotation of a GameObject relative to its parent, plus the hierarchy.
// Local values are plain fields (write them freely); world values are derived on demand.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"

class GameObject;

class Transform {
 public:
  Vector3 localPosition;              ///< world units, relative to the parent
  Vector3 localScale{1, 1, 1};
  float localRotation = 0;            ///< degrees about z, counter-clockwise

  explicit Transform(GameObject* owner) : owner_(owner), stamps_{NewStamp(), NewStamp()} {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const { return parent_; }
  Transform* root();
  /// Re-parents; with worldPositionStays the world position, rotation and scale are kept.
  /// The child moves to the parent's scene. A null parent makes it a root of its scene.
  /// Refused (an error line, nothing moves) when this object or the new parent is being destroyed.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  /// Finds a descendant by a path of names ("Panel/Button"); null when absent. Inactive ones too.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

  Vector3 position() const;
  void SetPosition(Vector3 world);
  float rotation() const;                 ///< world z rotation in degrees
  void SetRotation(float worldDegrees);
  Vector3 lossyScale() const;
  Vector3 TransformPoint(Vector3 local) const;          ///< this transform's local space → world
  Vector3 InverseTransformPoint(Vector3 world) const;   ///< world → this transform's local space
  Vector3 TransformVector(Vector3 local) const;         ///< rotation and scale only

  /// Change stamps, for caches of world poses. `pose` changes whenever the world position,
  /// rotation or scale may have changed (local values of this transform or of a parent, or a new
  /// parent anywhere up the line); `lineage` whenever a new parent came anywhere up the line.
  /// Stamps are never reused, not even by other transforms.
  struct Stamps {
    uint64_t pose;
    uint64_t lineage;
  };
  /// Local values are plain fields, so the stamps come from comparing them with what the last
  /// look saw. Within one `pass` (a number from NewPass) each transform compares itself once, however
  /// many children ask: a pass is for a sweep over many transforms during which none is written.
  const Stamps& ChangeStamps(uint64_t pass) const { return seenPass_ == pass ? stamps_ : Look(pass); }
  static uint64_t NewPass() { return NewStamp(); }

 private:
  friend class GameObject;
  friend class Engine;
  friend class Scene;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  // What the last look at the stamps saw.
  struct Seen {
    Vector3 position, scale;
    float rotation = 0;
    const Transform* parent = nullptr;
    uint64_t parentPose = 0, parentLineage = 0;
  };
  const Stamps& Look(uint64_t pass) const;
  static uint64_t NewStamp() { return ++clock_; }
  static inline uint64_t clock_ = 0;  // source of passes and stamps (main thread only)
  mutable Stamps stamps_;
  mutable Seen seen_{{0, 0, 0}, {1, 1, 1}};
  mutable uint64_t seenPass_ = 0;
};
