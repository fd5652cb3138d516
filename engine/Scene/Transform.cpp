/*
 * Computes world poses from local values and converts points, vectors and directions between the
 * two spaces. Only local position, rotation and scale are stored: world getters recurse up through
 * Parent(), and world setters convert back into the parent's space before storing. No world value
 * is cached, so a moved parent shows at once in its descendants, at a cost that grows with depth.
 * Changes to the hierarchy itself are passed to the runtime's scene system.
 */
#include "engine/Scene/Transform.h"

#include <cmath>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneSystem.h"

namespace Engine {

namespace {
// A zero divisor gives 0 instead of infinity or NaN, so an axis flattened by zero scale stays
// finite when converted back.
float SafeDivide(float value, float by) {
    return by == 0.0f ? 0.0f : value / by;
}

Vector3 SafeDivide(const Vector3& v, const Vector3& by) {
    return {SafeDivide(v.x, by.x), SafeDivide(v.y, by.y), SafeDivide(v.z, by.z)};
}
}  // namespace

Transform* Transform::Parent() const {
    GameObject* parent = GetGameObject().parent_;
    return parent ? parent->transform_ : nullptr;
}

// Climbs until a transform has no parent; a root returns itself. The const_cast lets a const
// method hand out a mutable reference, as GetChild does.
Transform& Transform::Root() const {
    const Transform* t = this;
    while (Transform* p = t->Parent()) t = p;
    return const_cast<Transform&>(*t);
}

Vector3 Transform::Position() const {
    const Transform* p = Parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

// Stores the world position in the parent's space. If a parent's scale is zero on an unrotated
// axis, that local coordinate becomes 0 whatever was asked for.
void Transform::SetPosition(const Vector3& position) {
    const Transform* p = Parent();
    localPosition_ = p ? p->InverseTransformPoint(position) : position;
}

// The parent's rotation goes on the left, so the local one applies first. Normalising at each
// level keeps rounding errors from building up along the chain.
Quaternion Transform::Rotation() const {
    const Transform* p = Parent();
    return p ? (p->Rotation() * localRotation_).Normalized() : localRotation_;
}

// Solves parent * local = world for local, hence the parent's inverse on the left.
void Transform::SetRotation(const Quaternion& rotation) {
    const Transform* p = Parent();
    localRotation_ = p ? (Quaternion::Inverse(p->Rotation()) * rotation).Normalized() : rotation.Normalized();
}

// The order of the two calls does not matter: each depends on the parent chain, not on this
// object's other values.
void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

// Multiplies the scales axis by axis up the chain: (2, 1, 1) above (3, 1, 1) gives (6, 1, 1).
Vector3 Transform::LossyScale() const {
    const Transform* p = Parent();
    return p ? Vector3::Scale(p->LossyScale(), localScale_) : localScale_;
}

// The local matrix stands on the right, so a point passes through this object's transform before
// its parent's.
Matrix4x4 Transform::LocalToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    const Transform* p = Parent();
    return p ? p->LocalToWorldMatrix() * local : local;
}

Matrix4x4 Transform::WorldToLocalMatrix() const {
    return LocalToWorldMatrix().Inverse();
}

// Scales, rotates, then moves the point into the parent's space, and repeats there. With local
// position (1, 0, 0), scale 2 and no rotation or parent, (3, 0, 0) becomes (7, 0, 0).
Vector3 Transform::TransformPoint(const Vector3& point) const {
    const Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, point);
    const Transform* p = Parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse: the outermost parent first, then at each level the move, the
// rotation and the scale. In the example there, (7 - 1) / 2 gives 3 again.
Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    const Transform* p = Parent();
    const Vector3 inParent = p ? p->InverseTransformPoint(point) : point;
    return SafeDivide(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(Rotation()) * direction;
}

// Follows TransformPoint without adding localPosition_, so the result does not depend on where the
// objects are.
Vector3 Transform::TransformVector(const Vector3& vector) const {
    const Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, vector);
    const Transform* p = Parent();
    return p ? p->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    const Transform* p = Parent();
    const Vector3 inParent = p ? p->InverseTransformVector(vector) : vector;
    return SafeDivide(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

// Self turns the translation by the world rotation but does not scale it: (0, 0, 1) moves one
// world unit forward even under a parent of scale 2.
void Transform::Translate(const Vector3& translation, Space relativeTo) {
    if (relativeTo == Space::World)
        SetPosition(Position() + translation);
    else
        SetPosition(Position() + TransformDirection(translation));
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
// Swapping the operands would swap the two meanings.
void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    const Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * Rotation());
}

// Swings the offset from the point, then turns the object by the same amount. Half a turn about
// the y axis through the origin takes (1, 0, 0) to (-1, 0, 0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - Position();
    // The limit is on the squared length, so targets nearer than about 0.000001 units leave the
    // rotation alone; so short a direction is no basis for a look rotation.
    if (direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.Position(), worldUp);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    Runtime::Current().Scenes().SetParent(GetGameObject(), parent ? &parent->GetGameObject() : nullptr,
                                          worldPositionStays);
}

int Transform::ChildCount() const {
    return static_cast<int>(GetGameObject().children_.size());
}

Transform& Transform::GetChild(int index) const {
    const auto& children = GetGameObject().children_;
    // The sign is checked before the cast to size_t, where a negative index would become a huge
    // one.
    if (index < 0 || index >= static_cast<int>(children.size()))
        throw ArgumentOutOfRangeException("index", std::to_string(index), "Transform child out of bounds.");
    return *children[static_cast<size_t>(index)]->transform_;
}

// Walks down one name per pass: "a/b" looks for "a" among the children, then "b" among the
// children of that one. The first child with a matching name is taken and there is no going back,
// so if only a second "a" holds "b", the result is null.
Transform* Transform::Find(std::string_view path) const {
    const GameObject* current = &GetGameObject();
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string_view name =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // An empty path, or a leading, trailing or doubled slash, yields an empty name and finds
        // nothing.
        if (name.empty()) return nullptr;
        const GameObject* next = nullptr;
        for (auto& child : current->children_)
            if (child->Name() == name) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) return current->transform_;
        start = slash + 1;
    }
}

bool Transform::IsChildOf(const Transform& parent) const {
    // The walk starts at this object, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->Parent())
        if (t == &parent) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    return Runtime::Current().Scenes().GetSiblingIndex(GetGameObject());
}

void Transform::SetSiblingIndex(int index) {
    Runtime::Current().Scenes().SetSiblingIndex(GetGameObject(), index);
}

void Transform::SetAsLastSibling() {
    // Relies on SetSiblingIndex clamping the index to the last place.
    SetSiblingIndex(std::numeric_limits<int>::max());
}

}  // namespace Engine
