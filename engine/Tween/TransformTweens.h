#pragma once
// Tween shortcuts for transforms: move, rotate, look at, scale and punch. Each tween is bound
// to the transform (it dies with it, and Tweens::Kill(transform) reaches it) and takes its start
// from the transform when it first plays.
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Transform.h"
#include "engine/Tween/Tweener.h"
#include "engine/Tween/Tweens.h"

namespace Engine {

// How an Euler rotation tween turns.
enum class RotateMode {
    Fast,           // the shortest way to the end angles: no axis turns more than 180 degrees
    FastBeyond360,  // from the start angles to the end angles as given: full turns allowed
    WorldAxisAdd,   // adds the angles as a turn about the world axes
    LocalAxisAdd,   // adds the angles as a turn about the object's own axes
};

namespace Tweens {

// World position, one world axis, local position, one local axis.
Tweener<Vector3> Move(Transform& transform, const Vector3& to, double duration);
Tweener<float> MoveX(Transform& transform, float to, double duration);
Tweener<float> MoveY(Transform& transform, float to, double duration);
Tweener<float> MoveZ(Transform& transform, float to, double duration);
Tweener<Vector3> LocalMove(Transform& transform, const Vector3& to, double duration);
Tweener<float> LocalMoveX(Transform& transform, float to, double duration);
Tweener<float> LocalMoveY(Transform& transform, float to, double duration);
Tweener<float> LocalMoveZ(Transform& transform, float to, double duration);

// Euler angles in degrees (world or local). With SetRelative the angles are added to the start
// angles and no shortest way is sought. The axis-add modes always add.
Tweener<Vector3> Rotate(Transform& transform, const Vector3& to, double duration,
                        RotateMode mode = RotateMode::Fast);
Tweener<Vector3> LocalRotate(Transform& transform, const Vector3& to, double duration,
                             RotateMode mode = RotateMode::Fast);
// Along the shorter arc to a rotation.
Tweener<Quaternion> RotateQuaternion(Transform& transform, const Quaternion& to, double duration);
Tweener<Quaternion> LocalRotateQuaternion(Transform& transform, const Quaternion& to, double duration);
// Turns to face `towards` (a world point, as it is when the tween starts).
Tweener<Quaternion> LookAt(Transform& transform, const Vector3& towards, double duration,
                           const Vector3& up = Vector3::Up());

// Local scale: a vector, uniform, or one axis.
Tweener<Vector3> Scale(Transform& transform, const Vector3& to, double duration);
Tweener<Vector3> Scale(Transform& transform, float to, double duration);
Tweener<float> ScaleX(Transform& transform, float to, double duration);
Tweener<float> ScaleY(Transform& transform, float to, double duration);
Tweener<float> ScaleZ(Transform& transform, float to, double duration);

// A punch: the local position (or scale) goes out by `punch`, then swings back `vibrato` times
// around its start, each swing smaller, and ends where it started. `elasticity` (0..1) is how far
// the backward swings pass the start: 0 never, 1 as far as the forward ones. Linear by default,
// since the swings shape the motion themselves.
Tweener<Vector3> PunchPosition(Transform& transform, const Vector3& punch, double duration, int vibrato = 10,
                               float elasticity = 1.0f);
Tweener<Vector3> PunchScale(Transform& transform, const Vector3& punch, double duration, int vibrato = 10,
                            float elasticity = 1.0f);

// The share of the punch at progress `t` (0..1): 0 at both ends, 1 at the first peak.
float PunchShare(float t, int vibrato, float elasticity);

}  // namespace Tweens
}  // namespace Engine
