#pragma once
// A simple rigid body: its object moves under gravity, forces and drag each physics step, and is
// stopped by the colliders it runs into (no bounce, no friction, no rotation). A kinematic body is
// moved only by code (MovePosition or its transform) and pushes dynamic bodies out of its way.
#include <optional>

#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"

namespace Engine {

enum class ForceMode {
    Force,           // mass * distance / time^2, applied over the next step
    Acceleration,    // distance / time^2, ignores mass
    Impulse,         // mass * distance / time, at once
    VelocityChange,  // distance / time, at once, ignores mass
};

class Rigidbody : public Component {
public:
    static constexpr bool kDisallowMultiple = true;

    Rigidbody() = default;
    // A copy keeps the settings, not the motion.
    Rigidbody(const Rigidbody& other);

    float Mass() const { return mass_; }
    // Must be positive and finite (ArgumentOutOfRangeException).
    void SetMass(float mass);
    float Drag() const { return drag_; }
    // Zero or more, finite (ArgumentOutOfRangeException).
    void SetDrag(float drag);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity) { useGravity_ = useGravity; }
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    Vector3 Velocity() const { return velocity_; }
    void SetVelocity(const Vector3& velocity) { velocity_ = velocity; }
    Vector3 Position() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Moves the body there at the next physics step (its velocity meanwhile reflects the move).
    void MovePosition(const Vector3& position) { moveTarget_ = position; }

protected:
    bool WantsFrameCalls() const override { return false; }
    void OnAttached() override;

private:
    friend class PhysicsWorld;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    Vector3 velocity_;
    Vector3 force_;
    Vector3 acceleration_;
    std::optional<Vector3> moveTarget_;
};

}  // namespace Engine
