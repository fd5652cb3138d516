#pragma once
// The physics state of the scene system: registered colliders and bodies, the pairs in contact
// from the last step, and the settings. Steps once per FixedUpdate (see Physics.h).
#include <map>
#include <utility>
#include <vector>

#include "engine/Math/Vector3.h"
#include "engine/Scene/Collider.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/Physics.h"
#include "engine/Scene/Rigidbody.h"

namespace Engine {

class PhysicsWorld {
public:
    void Register(Collider& collider);
    void Register(Rigidbody& body) { bodies_.emplace_back(&body); }
    void Step(float dt);
    void Reset();

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);
    std::vector<Collider*> Overlap(const detail::WorldShape& shape, int layerMask,
                                   QueryTriggerInteraction triggers);

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;

    // The colliders taking part in physics now, in registration order.
    std::vector<Collider*> ActiveColliders();
    size_t ContactCount() const { return contacts_.size(); }

private:
    struct Entry {
        Collider* collider;
        detail::WorldShape shape;
        Bounds aabb;
        Rigidbody* body;  // active attached body or null
    };
    struct PairState {
        Handle<Collider> a, b;
        bool trigger = false;
        detail::Contact contact;
        Vector3 relativeVelocity;  // of b relative to a
    };
    using PairKey = std::pair<uint64_t, uint64_t>;

    static bool IsDynamic(const Rigidbody* body);
    void Integrate(float dt);
    void Resolve(Entry& a, Entry& b, const detail::Contact& contact);
    void Dispatch(const std::map<PairKey, PairState>& previous);
    bool UsesTriggers(QueryTriggerInteraction triggers) const;

    std::vector<Handle<Collider>> colliders_;
    std::vector<Handle<Rigidbody>> bodies_;
    std::map<PairKey, PairState> contacts_;
    uint64_t nextOrder_ = 1;
};

}  // namespace Engine
