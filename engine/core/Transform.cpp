/*
 * Derives world poses from the stored local position, rotation and scale, and maintains the parent
 * and child links. World getters climb the parent chain; world setters convert the value into the
 * parent's space and store it as a local one. Code that writes a pose or a parent must call
 * Changed, because its counter, shared by all transforms, is what tells localToWorldMatrix whether
 * a cached matrix still holds.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Matrix4x4 Transform::localToWorldMatrix() const {
    // The counter starts at 1 and the cached count at 0, so the first call always composes. A
    // change to any transform outdates this cache, so a moved parent needn't notify its children.
    if (worldCacheCount_ == changeCount_) return worldCache_;
    Matrix4x4 local = Matrix::TRS(localPosition_, localRotation_, localScale_);
    worldCache_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldCacheCount_ = changeCount_;
    return worldCache_;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Changed();
}

Quaternion Transform::rotation() const {
    return parent_ ? Quat::Normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    // Solves parent * local = q for the local rotation; normalizing keeps rounding errors from
    // building up over repeated turns.
    localRotation_ = Quat::Normalize(parent_ ? Quat::Inverse(parent_->rotation()) * q : q);
    Changed();
}

Vector3 Transform::lossyScale() const {
    // Scales are multiplied axis by axis without regard to rotation, so under a rotated parent
    // with uneven scale the result is only approximate.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Matrix::MultiplyPoint3x4(localToWorldMatrix(), p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Matrix::MultiplyPoint3x4(worldToLocalMatrix(), p);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quat::Inverse(rotation()) * d;
}

// Goes through the matrix, so scale affects the result, while TransformDirection applies rotation
// alone.
Vector3 Transform::TransformVector(const Vector3& v) const {
    return Matrix::MultiplyVector(localToWorldMatrix(), v);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return Matrix::MultiplyVector(worldToLocalMatrix(), v);
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    if (relativeTo == Space::World)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion q = Quat::Euler(eulers);
    // Multiplying q on the right turns about the transform's own axes; the world case puts it on
    // the left of the world rotation.
    if (relativeTo == Space::Self) {
        localRotation_ = Quat::Normalize(localRotation_ * q);
        Changed();
    } else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        localRotation_ = Quat::Normalize(localRotation_ * q);
        Changed();
    } else
        SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    // The offset from the point is turned and added back: around (1,0,0), a position of (2,0,0)
    // turned 180 degrees about y has its offset (1,0,0) become (-1,0,0) and lands on (0,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 dir = worldPosition - position();
    // A target less than about 1e-6 away gives no usable direction, so the rotation is left alone.
    if (Vec3::SqrMagnitude(dir) < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a loop
    // Read before relinking, since these values are computed through the parent that is about to
    // change.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = gameObject()->activeInHierarchy();

    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    Changed();
    ++hierarchyChanges_;
    gameObject()->RefreshActiveInHierarchy();

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vec3::one;
        // A world scale of 6 under a parent scale of 2 gives a local 3. On an axis where the
        // parent's scale is zero, the world value is used undivided.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        Changed();
    }
    // A child lives in its parent's scene.
    int scene = parent_ ? parent_->gameObject()->scene_ : gameObject()->scene_;
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->scene_ = scene;
        for (Transform* c : t->children_) stack.push_back(c);
    }
    bool nowActive = gameObject()->activeInHierarchy();
    // Comes last, so activation callbacks see the final pose, links and scene, and runs only if
    // the move really changed whether the object is active.
    if (wasActive != nowActive) gameObject()->PropagateActivation(nowActive);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

// Each part is matched against direct children only, and the first match in sibling order is taken
// without going back: if two children are named "a" and only the second has a "b", "a/b" gives
// null. An empty path gives null too.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    std::erase(s, this);
    // Clamped after the removal: the first of three children asking for index 5 finds two left and
    // goes to index 2, the end. SetAsLastSibling relies on this when it passes the full count.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

}  // namespace engine
