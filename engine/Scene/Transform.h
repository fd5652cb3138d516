#pragma once
// Position, rotation and scale of an object, local to its parent and in the world, and the
// object's place among its siblings. Every object has exactly one.
//
// World values are computed from the parent chain on demand. Rotations are quaternions; Euler
// angles are in degrees (see Quaternion.h for the order).
#include <string_view>

#include "engine/Math/Matrix4x4.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"

namespace Engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& position) { localPosition_ = position; }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation) { localRotation_ = rotation.Normalized(); }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& euler) { localRotation_ = Quaternion::Euler(euler); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale) { localScale_ = scale; }

    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& euler) { SetRotation(Quaternion::Euler(euler)); }
    // The world scale, ignoring any skew that rotated parents with uneven scale would add.
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;
    // Local point to world, and back; a zero scale maps its axis to 0 on the way back.
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    // Local direction to world and back: rotation only.
    Vector3 TransformDirection(const Vector3& direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    // Local vector to world and back: rotation and scale, no translation.
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    // Turns forward toward the point (nothing when it is at the position), up toward worldUp.
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::Up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::Up());

    // --- hierarchy ------------------------------------------------------------------------
    Transform* Parent() const;
    Transform& Root() const;
    // Makes this a child of `parent` (none: a root of its scene), as the last child. With
    // `worldPositionStays` the world pose is kept, else the local values. A parent inside this
    // object's own subtree throws ArgumentException.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    // The child at `index`; out of range throws ArgumentOutOfRangeException.
    Transform& GetChild(int index) const;
    // The descendant at a path of child names ("a/b"); inactive children count; none when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& parent) const;
    // The place among the siblings (or among the scene's roots); SetSiblingIndex clamps.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    friend class GameObject;
    friend class SceneSystem;
    Transform() = default;
    Transform(const Transform&) = default;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
};

}  // namespace Engine
