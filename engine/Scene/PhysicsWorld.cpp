/*
 * Moves rigidbodies, finds and separates overlapping colliders, sends collision and trigger
 * callbacks, and answers ray and overlap queries. Step runs its stages in a fixed order: Integrate
 * moves bodies, a sweep along X tests collider pairs, Resolve pushes solid pairs apart, and
 * Dispatch compares the new pairs with the previous step's to choose Enter, Stay or Exit.
 * Colliders and bodies are held by handle, so dead ones are skipped or dropped. Queries ask
 * colliders for their shape at the time of the call and don't reuse the step's entries. The
 * Physics functions at the end forward to the current Runtime's world.
 */
#include "engine/Scene/PhysicsWorld.h"

#include <algorithm>
#include <numeric>

#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Scene/Transform.h"

namespace Engine {

namespace {

// Overlap depth that Resolve leaves uncorrected: a contact 0.011 deep is pushed apart by 0.010,
// and one of 0.0005 is not moved.
constexpr float kSlop = 0.001f;

// The cast makes the shift logical, so a mask of -1 accepts all 32 layers; a mask of 5 accepts
// layers 0 and 2. The layer must be 0 to 31, as a shift outside that range is undefined.
bool InMask(int layerMask, int layer) {
    return ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

enum class Stage { Enter, Stay, Exit };

}  // namespace

// The order number identifies the collider in pair keys, so it must stay unique among the
// registered colliders.
void PhysicsWorld::Register(Collider& collider) {
    collider.physicsOrder_ = nextOrder_++;
    colliders_.emplace_back(&collider);
}

bool PhysicsWorld::IsDynamic(const Rigidbody* body) {
    return body && !body->isKinematic_;
}

// An explicit Collide wins over the world setting, which counts only for UseGlobal.
bool PhysicsWorld::UsesTriggers(QueryTriggerInteraction triggers) const {
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
}

// Dead handles are erased for good, while disabled colliders are only left out of the result and
// return once enabled again.
std::vector<Collider*> PhysicsWorld::ActiveColliders() {
    std::erase_if(colliders_, [](const Handle<Collider>& h) { return !h.IsAlive(); });
    std::vector<Collider*> active;
    active.reserve(colliders_.size());
    for (auto& h : colliders_)
        if (Collider* c = h.Get(); c && c->IsActiveAndEnabled()) active.push_back(c);
    return active;
}

void PhysicsWorld::Integrate(float dt) {
    std::erase_if(bodies_, [](const Handle<Rigidbody>& h) { return !h.IsAlive(); });
    for (auto& h : bodies_) {
        Rigidbody* body = h.Get();
        if (!body || !body->IsActiveAndEnabled()) continue;
        Transform& t = body->GetTransform();
        if (body->isKinematic_) {
            if (body->moveTarget_) {
                const Vector3 from = t.Position();
                t.SetPosition(*body->moveTarget_);
                // A kinematic body gets its velocity from the distance moved, so that Resolve and
                // the callbacks see how fast it hits things. Moving 0.1 in a step of 0.02 gives 5.
                body->velocity_ = dt > 0.0f ? (*body->moveTarget_ - from) / dt : Vector3::Zero();
                body->moveTarget_.reset();
            }
            continue;
        }
        // For a dynamic body the target only shifts the position; its velocity is kept and still
        // moves it further below.
        if (body->moveTarget_) {
            t.SetPosition(*body->moveTarget_);
            body->moveTarget_.reset();
        }
        const Vector3 acceleration = body->acceleration_ + body->force_ / body->mass_ +
                                     (body->useGravity_ ? gravity : Vector3::Zero());
        // Velocity is updated before position, so the move below already uses this step's
        // acceleration.
        body->velocity_ += acceleration * dt;
        // Dividing by 1 + drag * dt can't reverse the motion, however large a positive drag is:
        // drag 2 with dt 0.5 halves the velocity.
        body->velocity_ *= 1.0f / (1.0f + body->drag_ * dt);
        t.SetPosition(t.Position() + body->velocity_ * dt);
        // Forces last for one step and have to be added again for the next.
        body->force_ = body->acceleration_ = Vector3::Zero();
    }
}

// Separates a solid pair and removes its approaching velocity, sharing both by inverse mass. The
// contact normal must point from a to b.
void PhysicsWorld::Resolve(Entry& a, Entry& b, const detail::Contact& contact) {
    Rigidbody* ra = IsDynamic(a.body) ? a.body : nullptr;
    Rigidbody* rb = IsDynamic(b.body) ? b.body : nullptr;
    // Static and kinematic sides get an inverse mass of zero, so the other side takes the whole
    // correction.
    const float invA = ra ? 1.0f / ra->mass_ : 0.0f, invB = rb ? 1.0f / rb->mass_ : 0.0f;
    const float total = invA + invB;
    if (total <= 0.0f) return;
    const Vector3& n = contact.normal;
    // Leave a sliver of overlap so that resting contacts stay in contact.
    const float push = std::max(contact.depth - kSlop, 0.0f) / total;
    // With masses 1 and 3 and a depth of 0.101, total is 1.333 and push is 0.075: a moves back
    // 0.075 and b forward 0.025, together 0.1.
    if (ra) ra->GetTransform().SetPosition(ra->GetTransform().Position() - n * (push * invA));
    if (rb) rb->GetTransform().SetPosition(rb->GetTransform().Position() + n * (push * invB));
    const Vector3 va = a.body ? a.body->velocity_ : Vector3::Zero();
    const Vector3 vb = b.body ? b.body->velocity_ : Vector3::Zero();
    // Negative when the two are closing in. Pairs already moving apart keep their velocities,
    // otherwise the contact would hold them together.
    const float approach = Vector3::Dot(vb - va, n);
    if (approach < 0.0f) {
        // This impulse brings the approach speed to zero without any bounce. With masses 1 and 3
        // and an approach of -4, j is 3: a changes by 3 and b by 1.
        const float j = -approach / total;
        if (ra) ra->velocity_ -= n * (j * invA);
        if (rb) rb->velocity_ += n * (j * invB);
    }
    // Later pairs in the same sweep must test against the moved positions, so both entries are
    // rebuilt.
    a.shape = a.collider->WorldShape();
    a.aabb = a.shape.Aabb();
    b.shape = b.collider->WorldShape();
    b.aabb = b.shape.Aabb();
}

void PhysicsWorld::Step(float dt) {
    Integrate(dt);
    std::vector<Entry> entries;
    for (Collider* c : ActiveColliders()) {
        Rigidbody* body = c->AttachedRigidbody();
        // A collider whose body is inactive takes part as a static one.
        if (body && !body->IsActiveAndEnabled()) body = nullptr;
        detail::WorldShape shape = c->WorldShape();
        entries.push_back({c, shape, shape.Aabb(), body});
    }
    // Indices are sorted by the left edge of the boxes, which lets the inner loop stop at the
    // first box starting beyond the current one's right edge. For X ranges 0 to 2, 1 to 3 and 5 to
    // 6, the first is tested with the second and stops at the third.
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(),
              [&](size_t x, size_t y) { return entries[x].aabb.Min().x < entries[y].aabb.Min().x; });

    std::map<PairKey, PairState> current;
    for (size_t ai = 0; ai < order.size(); ++ai) {
        const float maxX = entries[order[ai]].aabb.Max().x;
        for (size_t bi = ai + 1; bi < order.size(); ++bi) {
            Entry& A = entries[order[ai]];
            Entry& B = entries[order[bi]];
            if (B.aabb.Min().x > maxX) break;
            if (!A.aabb.Intersects(B.aabb)) continue;
            // Colliders sharing one body form a single compound object and never collide with each
            // other.
            if (A.body && A.body == B.body) continue;
            const bool trigger = A.collider->IsTrigger() || B.collider->IsTrigger();
            // Nothing could move in a solid pair without a dynamic body, so it is dropped and gets
            // no callbacks. Trigger pairs are still reported.
            if (!trigger && !IsDynamic(A.body) && !IsDynamic(B.body)) continue;
            detail::Contact contact;
            if (!detail::ShapesContact(A.shape, B.shape, contact)) continue;
            const uint64_t ia = A.collider->physicsOrder_, ib = B.collider->physicsOrder_;
            // Velocities are read before Resolve changes them, so callbacks receive the speed of
            // the impact.
            const Vector3 va = A.body ? A.body->velocity_ : Vector3::Zero();
            const Vector3 vb = B.body ? B.body->velocity_ : Vector3::Zero();
            PairState state;
            state.trigger = trigger;
            // The side registered first becomes a, whatever the sweep order was; swapping sides
            // also flips the normal and the relative velocity.
            if (ia < ib) {
                state.a = A.collider;
                state.b = B.collider;
                state.contact = contact;
                state.relativeVelocity = vb - va;
            } else {
                state.a = B.collider;
                state.b = A.collider;
                state.contact = contact;
                state.contact.normal = -contact.normal;
                state.relativeVelocity = va - vb;
            }
            if (!trigger) Resolve(A, B, contact);
            // With the smaller number first, a pair has the same key in every step, which Dispatch
            // relies on to match old and new pairs.
            current[{std::min(ia, ib), std::max(ia, ib)}] = state;
        }
    }
    // The new pairs are stored before any callback runs, so ContactCount already describes this
    // step inside callbacks.
    auto previous = std::move(contacts_);
    contacts_ = std::move(current);
    Dispatch(previous);
}

void PhysicsWorld::Dispatch(const std::map<PairKey, PairState>& previous) {
    auto& system = Runtime::Current().Scenes();
    // Sends to the components of the collider's object, and of its body's object when that differs.
    auto notify = [&system](Collider& self, const std::function<void(Component&)>& call) {
        // Targets are collected as handles first because a callback may destroy or disable
        // components; each is checked again just before its call.
        std::vector<Handle<Component>> targets;
        GameObject& own = self.GetGameObject();
        for (size_t i = 0; i < own.ComponentCount(); ++i) targets.emplace_back(&own.ComponentAt(i));
        if (Rigidbody* body = self.AttachedRigidbody(); body && &body->GetGameObject() != &own) {
            GameObject& bodyObject = body->GetGameObject();
            for (size_t i = 0; i < bodyObject.ComponentCount(); ++i)
                targets.emplace_back(&bodyObject.ComponentAt(i));
        }
        for (auto& h : targets) {
            Component* c = h.Get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            system.Call(*c, call);
        }
    };
    // Builds the collision as one side sees it: the normal points from the other collider toward
    // the receiver, and the depth is negated into a separation, so an overlap of 0.02 becomes
    // -0.02.
    auto collisionFor = [](const PairState& st, bool firstSide) {
        Collision collision;
        Collider* other = (firstSide ? st.b : st.a).Get();
        collision.collider = other;
        collision.rigidbody = other ? other->AttachedRigidbody() : nullptr;
        collision.relativeVelocity = firstSide ? st.relativeVelocity : -st.relativeVelocity;
        const Vector3 normal = firstSide ? -st.contact.normal : st.contact.normal;
        collision.contacts.push_back({st.contact.point, normal, -st.contact.depth});
        return collision;
    };
    auto send = [&](const PairState& st, Stage stage) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = (side == 0 ? st.a : st.b).Get();
            Collider* other = (side == 0 ? st.b : st.a).Get();
            // Checked again for the second side, since callbacks of the first may have destroyed
            // or disabled either collider. Such a pair gets no Exit either.
            if (!self || !other || !self->IsActiveAndEnabled() || !other->IsActiveAndEnabled()) return;
            if (st.trigger) {
                // A handle is captured because one receiver may destroy the other collider before
                // the next receiver is called.
                Handle<Collider> otherHandle(other);
                notify(*self, [&](Component& c) {
                    Collider* o = otherHandle.Get();
                    if (!o) return;
                    if (stage == Stage::Enter)
                        c.OnTriggerEnter(*o);
                    else if (stage == Stage::Stay)
                        c.OnTriggerStay(*o);
                    else
                        c.OnTriggerExit(*o);
                });
            } else {
                const Collision collision = collisionFor(st, side == 0);
                notify(*self, [&](Component& c) {
                    if (stage == Stage::Enter)
                        c.OnCollisionEnter(collision);
                    else if (stage == Stage::Stay)
                        c.OnCollisionStay(collision);
                    else
                        c.OnCollisionExit(collision);
                });
            }
        }
    };
    for (auto& [key, st] : contacts_) {
        auto old = previous.find(key);
        // A pair that switched between trigger and solid ends under its old kind and then enters
        // under the new one.
        if (old != previous.end() && old->second.trigger != st.trigger) send(old->second, Stage::Exit);
        const bool continuing = old != previous.end() && old->second.trigger == st.trigger;
        send(st, continuing ? Stage::Stay : Stage::Enter);
    }
    // Pairs found in the last step but not in this one have separated.
    for (auto& [key, st] : previous) {
        if (contacts_.count(key)) continue;
        send(st, Stage::Exit);
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    // Written as a negation so that NaN is rejected along with negative distances.
    if (!(maxDistance >= 0.0f)) return false;
    const bool withTriggers = UsesTriggers(triggers);
    bool found = false;
    // Shrinks with each hit, so later colliders are tested only up to the nearest one so far. The
    // hit is written only when something was found.
    float best = maxDistance;
    for (auto& h : colliders_) {
        Collider* c = h.Get();
        if (!c || !c->IsActiveAndEnabled() || !InMask(layerMask, c->GetGameObject().Layer())) continue;
        if (c->IsTrigger() && !withTriggers) continue;
        const detail::WorldShape shape = c->WorldShape();
        float boxDistance = 0.0f;
        // The cheap box test comes first and skips shapes that start beyond the best hit.
        if (!shape.Aabb().IntersectRay(ray, boxDistance) || boxDistance > best) continue;
        float distance = 0.0f;
        Vector3 normal;
        if (!detail::RaycastShape(shape, ray, best, distance, normal)) continue;
        // On equal distances the collider registered first wins. The found check lets a first hit
        // at exactly maxDistance count.
        if (found && distance >= best) continue;
        found = true;
        best = distance;
        hit.point = ray.GetPoint(distance);
        hit.normal = normal;
        hit.distance = distance;
        hit.collider = c;
    }
    return found;
}

// Returns matches in registration order, with the box test sparing most of the work of the exact
// one.
std::vector<Collider*> PhysicsWorld::Overlap(const detail::WorldShape& shape, int layerMask,
                                             QueryTriggerInteraction triggers) {
    const bool withTriggers = UsesTriggers(triggers);
    const Bounds box = shape.Aabb();
    std::vector<Collider*> found;
    for (auto& h : colliders_) {
        Collider* c = h.Get();
        if (!c || !c->IsActiveAndEnabled() || !InMask(layerMask, c->GetGameObject().Layer())) continue;
        if (c->IsTrigger() && !withTriggers) continue;
        const detail::WorldShape other = c->WorldShape();
        if (!other.Aabb().Intersects(box)) continue;
        detail::Contact contact;
        if (detail::ShapesContact(shape, other, contact)) found.push_back(c);
    }
    return found;
}

// Pairs are dropped without Exit callbacks, and the settings return to the defaults declared in
// the class.
void PhysicsWorld::Reset() {
    colliders_.clear();
    bodies_.clear();
    contacts_.clear();
    nextOrder_ = 1;
    gravity = Vector3(0.0f, -9.81f, 0.0f);
    queriesHitTriggers = true;
}

// --- the Physics functions ------------------------------------------------------------------

namespace Physics {

namespace {
// Looked up on each call, so the functions follow whichever Runtime is current.
PhysicsWorld& World() {
    return Runtime::Current().Physics();
}
}  // namespace

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
    return World().Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit unused;
    return World().Raycast(ray, unused, maxDistance, layerMask, triggers);
}

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
             int layerMask, QueryTriggerInteraction triggers) {
    return World().Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                     QueryTriggerInteraction triggers) {
    return World().Overlap(detail::WorldShape::Sphere(center, radius), layerMask, triggers);
}

std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                  const Quaternion& orientation, int layerMask,
                                  QueryTriggerInteraction triggers) {
    // The box shape expects unit axes in world space, so the orientation is applied to the three
    // base directions.
    const Vector3 axes[3] = {orientation * Vector3::Right(), orientation * Vector3::Up(),
                             orientation * Vector3::Forward()};
    return World().Overlap(detail::WorldShape::Box(center, axes, halfExtents), layerMask, triggers);
}

Vector3 Gravity() {
    return World().gravity;
}
void SetGravity(const Vector3& gravity) {
    World().gravity = gravity;
}
bool QueriesHitTriggers() {
    return World().queriesHitTriggers;
}
// Affects only queries made with UseGlobal.
void SetQueriesHitTriggers(bool hit) {
    World().queriesHitTriggers = hit;
}

}  // namespace Physics

}  // namespace Engine
