#pragma once
// Scene queries and settings of the physics world.
//
// Rays hit the nearest collider, whatever the distance. A ray that starts inside a collider does
// not hit that collider (so a ray cast from inside an object's own collider sees past it).
// Triggers are hit unless the query (or the global setting) says otherwise. Layer masks have one
// bit per layer; the default for rays leaves out the "Ignore Raycast" layer (2).
//
// Each physics step (FixedUpdate, after the components' FixedUpdate), bodies move, then every pair
// of overlapping colliders is found:
// - a pair with a trigger reports OnTriggerEnter once when the overlap starts, OnTriggerStay each
//   step while it lasts and OnTriggerExit when it ends, to both sides; no rigidbody is needed, so
//   colliders moved by code report too;
// - a pair of solid colliders of which at least one has a non-kinematic rigidbody is separated and
//   reports OnCollisionEnter / Stay / Exit the same way.
// Events go to the components of each collider's object (and of its rigidbody's object when that
// is another one). A pair whose collider is disabled, deactivated or destroyed ends without an
// exit event.
#include <vector>

#include "engine/Math/Mathf.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Ray.h"
#include "engine/Scene/Collider.h"
#include "engine/Scene/Collision.h"
#include "engine/Scene/Rigidbody.h"

namespace Engine {

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

namespace Physics {
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kAllLayers = ~0;
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
             int layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
             float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Colliders overlapping (or touching) the sphere or box, in no particular order.
std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                  const Quaternion& orientation = Quaternion::Identity(),
                                  int layerMask = kAllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Default (0, -9.81, 0).
Vector3 Gravity();
void SetGravity(const Vector3& gravity);
// Whether queries hit triggers by default (true).
bool QueriesHitTriggers();
void SetQueriesHitTriggers(bool hit);
}  // namespace Physics

}  // namespace Engine
