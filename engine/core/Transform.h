#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of an object in its parent's space, and the hierarchy.
class Transform : public Component {
  public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Changed();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = Quat::Normalize(q);
        Changed();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Changed();
    }
    Vector3 localEulerAngles() const { return Quat::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& e) {
        localRotation_ = Quat::Euler(e);
        Changed();
    }

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return Quat::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quat::Euler(e)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vec3::forward; }
    Vector3 right() const { return rotation() * Vec3::right; }
    Vector3 up() const { return rotation() * Vec3::up; }

    // Kept from the last call while no transform anywhere has changed: a burst of ray casts
    // against a still hierarchy composes each matrix once.
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vec3::up);

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A child by name or slash-separated path ("a/b/c"), inactive children included.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;  // true for itself too
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Counts every change of any object's parent, for caches of what lies above an object.
    static unsigned long long hierarchyChanges() { return hierarchyChanges_; }

    // Grows whenever any transform's local pose or parent changes; a value kept from an
    // earlier call still being current means no world matrix has moved since.
    static uint64_t changeCount() { return changeCount_; }

  private:
    friend class GameObject;
    friend struct World;
    static void Changed() { ++changeCount_; }
    static inline uint64_t changeCount_ = 1;
    mutable Matrix4x4 worldCache_{1.0f};
    mutable uint64_t worldCacheCount_ = 0;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_ = Quat::identity;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    static inline unsigned long long hierarchyChanges_ = 0;
};

}  // namespace engine

// Component's member templates are defined with GameObject; make them visible here too.
#include "engine/core/GameObject.h"
