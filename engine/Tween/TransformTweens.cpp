/*
 * Builds tweens that read and write a transform through getters and setters. The move, rotate and
 * scale functions choose the accessors, axis or space, and the builders in the unnamed namespace
 * make the tween. Where the end depends on the pose at the start, an adjustEnds hook on the
 * tween's core works it out then; punches also replace the interpolation with the swing curve of
 * PunchShare. The setters written here look the transform up through a handle on each write and do
 * nothing once it is gone.
 */
#include "engine/Tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace Engine::Tweens {

namespace {

using Getter3 = Vector3 (Transform::*)() const;
using Setter3 = void (Transform::*)(const Vector3&);

Tweener<Vector3> VectorTween(Transform& transform, Getter3 get, Setter3 set, const Vector3& to,
                             double duration) {
    return Property(transform, get, set, to, duration);
}

// Tweens one component of a vector. Each write reads the whole vector again and changes only its
// own axis, so tweens of x and y can run on one transform together without undoing each other.
Tweener<float> AxisTween(Transform& transform, Getter3 get, Setter3 set, int axis, float to,
                         double duration) {
    Handle<Transform> h(&transform);
    return To<float>(
        transform, [h, get, axis] { return ((*h).*get)()[axis]; },
        [h, get, set, axis](float v) {
            if (Transform* t = h.Get()) {
                Vector3 value = (t->*get)();
                value[axis] = v;
                (t->*set)(value);
            }
        },
        to, duration);
}

// Brings a turn into the range above -180 and up to 180 degrees. From 350 to 10 the difference is
// -340, which becomes 20; from 10 to 350 it is 340, which becomes -20. A half turn comes out as
// 180, never -180.
float ShortestDelta(float from, float to) {
    // fmod keeps the remainder between -360 and 360, so a single correction below is enough.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

Tweener<Vector3> EulerTween(Transform& transform, bool world, const Vector3& to, double duration,
                            RotateMode mode) {
    Handle<Transform> h(&transform);
    // The hook and the setter share base: the hook stores the starting rotation there, and each
    // write combines the turn so far with it. Combining with the current rotation instead would
    // add the same turn again on every update.
    if (mode == RotateMode::WorldAxisAdd || mode == RotateMode::LocalAxisAdd) {
        // The value is the turn added so far; the rotation it is added to is taken at the start.
        auto base = std::make_shared<Quaternion>();
        const bool local = mode == RotateMode::LocalAxisAdd;
        auto tween = To<Vector3>(
            transform, [] { return Vector3::Zero(); },
            [h, base, world, local](const Vector3& angles) {
                Transform* t = h.Get();
                if (!t) return;
                const Quaternion turn = Quaternion::Euler(angles);
                // The order picks the axes: base * turn turns about the object's own axes, turn *
                // base about the outer ones, which are the parent's when the local rotation is
                // tweened.
                const Quaternion r = local ? *base * turn : turn * *base;
                if (world)
                    t->SetRotation(r);
                else
                    t->SetLocalRotation(r);
            },
            to, duration);
        auto* core = static_cast<detail::TweenerCore<Vector3>*>(tween.Core().get());
        // The hook is stored in the core itself, so it holds a plain pointer; a shared one would
        // make the core own itself and never be freed.
        core->adjustEnds = [h, base, world, core](Vector3& start, Vector3& end) {
            *base = world ? h->Rotation() : h->LocalRotation();
            // Always added: a relative end is the same turn.
            start = Vector3::Zero();
            end = core->givenEnd;
        };
        return tween;
    }
    auto tween = To<Vector3>(
        transform, [h, world] { return world ? h->EulerAngles() : h->LocalEulerAngles(); },
        [h, world](const Vector3& angles) {
            Transform* t = h.Get();
            if (!t) return;
            if (world)
                t->SetEulerAngles(angles);
            else
                t->SetLocalEulerAngles(angles);
        },
        to, duration);
    // Fast moves each end angle to the nearest equal one, so 350 to 10 runs to 370. FastBeyond360
    // gets no hook, so 0 to 720 makes two full turns.
    if (mode == RotateMode::Fast) {
        auto* core = static_cast<detail::TweenerCore<Vector3>*>(tween.Core().get());
        core->adjustEnds = [core](Vector3& start, Vector3& end) {
            // A relative end is an amount to turn, which must stay as given: shortening would make
            // 270 into -90.
            if (core->relative) return;
            for (int axis = 0; axis < 3; ++axis)
                end[axis] = start[axis] + ShortestDelta(start[axis], end[axis]);
        };
    }
    return tween;
}

// Blends the rotation as a whole, so it needs no shortening axis by axis as the Euler tween does.
Tweener<Quaternion> QuaternionTween(Transform& transform, bool world, const Quaternion& to, double duration) {
    Handle<Transform> h(&transform);
    return To<Quaternion>(
        transform, [h, world] { return world ? h->Rotation() : h->LocalRotation(); },
        [h, world](const Quaternion& q) {
            Transform* t = h.Get();
            if (!t) return;
            if (world)
                t->SetRotation(q);
            else
                t->SetLocalRotation(q);
        },
        to, duration);
}

// The punch passed to Property as the end value is replaced by the start in adjustEnds; the offset
// comes from interpolate alone. Values are built from the stored start, so other changes to the
// same property are overwritten while the punch plays.
Tweener<Vector3> PunchTween(Transform& transform, Getter3 get, Setter3 set, const Vector3& punch,
                            double duration, int vibrato, float elasticity) {
    auto tween = Property(transform, get, set, punch, duration);
    auto* core = static_cast<detail::TweenerCore<Vector3>*>(tween.Core().get());
    // The start stays the end; the punch rides on it.
    core->adjustEnds = [](Vector3& start, Vector3& end) { end = start; };
    // At the first peak the share is 1: a start of (1, 0, 0) with a punch of (0, 2, 0) gives (1,
    // 2, 0).
    core->interpolate = [punch, vibrato, elasticity](const Vector3& start, const Vector3&, float share) {
        return start + punch * PunchShare(share, vibrato, elasticity);
    };
    tween.SetEase(Ease::Linear);
    return tween;
}

}  // namespace

Tweener<Vector3> Move(Transform& transform, const Vector3& to, double duration) {
    return VectorTween(transform, &Transform::Position, &Transform::SetPosition, to, duration);
}
Tweener<float> MoveX(Transform& transform, float to, double duration) {
    // The axis number indexes the vector: 0 is x, 1 is y, 2 is z. This is the world x, so under a
    // turned parent more than one local component may change.
    return AxisTween(transform, &Transform::Position, &Transform::SetPosition, 0, to, duration);
}
Tweener<float> MoveY(Transform& transform, float to, double duration) {
    return AxisTween(transform, &Transform::Position, &Transform::SetPosition, 1, to, duration);
}
Tweener<float> MoveZ(Transform& transform, float to, double duration) {
    return AxisTween(transform, &Transform::Position, &Transform::SetPosition, 2, to, duration);
}
Tweener<Vector3> LocalMove(Transform& transform, const Vector3& to, double duration) {
    return VectorTween(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, to, duration);
}
Tweener<float> LocalMoveX(Transform& transform, float to, double duration) {
    return AxisTween(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, 0, to, duration);
}
Tweener<float> LocalMoveY(Transform& transform, float to, double duration) {
    return AxisTween(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, 1, to, duration);
}
Tweener<float> LocalMoveZ(Transform& transform, float to, double duration) {
    return AxisTween(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, 2, to, duration);
}

Tweener<Vector3> Rotate(Transform& transform, const Vector3& to, double duration, RotateMode mode) {
    return EulerTween(transform, true, to, duration, mode);
}
Tweener<Vector3> LocalRotate(Transform& transform, const Vector3& to, double duration, RotateMode mode) {
    return EulerTween(transform, false, to, duration, mode);
}
Tweener<Quaternion> RotateQuaternion(Transform& transform, const Quaternion& to, double duration) {
    return QuaternionTween(transform, true, to, duration);
}
Tweener<Quaternion> LocalRotateQuaternion(Transform& transform, const Quaternion& to, double duration) {
    return QuaternionTween(transform, false, to, duration);
}

Tweener<Quaternion> LookAt(Transform& transform, const Vector3& towards, double duration, const Vector3& up) {
    // The identity end is not the goal; the hook below puts the real rotation in its place.
    auto tween = QuaternionTween(transform, true, Quaternion::Identity(), duration);
    auto* core = static_cast<detail::TweenerCore<Quaternion>*>(tween.Core().get());
    Handle<Transform> h(&transform);
    core->adjustEnds = [h, towards, up](Quaternion& start, Quaternion& end) {
        // Measured from where the transform stands when the hook runs, so moves made before then
        // count and later ones are not followed.
        const Vector3 direction = towards - h->Position();
        // A point at the transform's own position gives no direction, so the tween holds its
        // starting rotation.
        end = direction.SqrMagnitude() > 0.0f ? Quaternion::LookRotation(direction, up) : start;
    };
    return tween;
}

Tweener<Vector3> Scale(Transform& transform, const Vector3& to, double duration) {
    return VectorTween(transform, &Transform::LocalScale, &Transform::SetLocalScale, to, duration);
}
// All three axes end at the same value, so proportions are not kept: (1, 2, 1) scaled to 3 ends at
// (3, 3, 3).
Tweener<Vector3> Scale(Transform& transform, float to, double duration) {
    return Scale(transform, Vector3(to, to, to), duration);
}
Tweener<float> ScaleX(Transform& transform, float to, double duration) {
    return AxisTween(transform, &Transform::LocalScale, &Transform::SetLocalScale, 0, to, duration);
}
Tweener<float> ScaleY(Transform& transform, float to, double duration) {
    return AxisTween(transform, &Transform::LocalScale, &Transform::SetLocalScale, 1, to, duration);
}
Tweener<float> ScaleZ(Transform& transform, float to, double duration) {
    return AxisTween(transform, &Transform::LocalScale, &Transform::SetLocalScale, 2, to, duration);
}

// The punch is an offset in the parent's space, since it is added to the local position.
Tweener<Vector3> PunchPosition(Transform& transform, const Vector3& punch, double duration, int vibrato,
                               float elasticity) {
    return PunchTween(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, punch, duration,
                      vibrato, elasticity);
}
// The punch is added, not multiplied: a scale of (1, 1, 1) with a punch of (0.5, 0, 0) peaks at
// (1.5, 1, 1).
Tweener<Vector3> PunchScale(Transform& transform, const Vector3& punch, double duration, int vibrato,
                            float elasticity) {
    return PunchTween(transform, &Transform::LocalScale, &Transform::SetLocalScale, punch, duration, vibrato,
                      elasticity);
}

// Cuts the progress into equal segments between peaks and blends from one peak to the next. With
// vibrato 2 and elasticity 1 there are four segments, and the peaks at t = 0, 0.25, 0.5, 0.75 and
// 1 are 0, 1, -2/3, 1/3 and 0.
float PunchShare(float t, int vibrato, float elasticity) {
    // The negated test sends NaN to 0 too. Returning exactly 0 from t = 1 on is what brings the
    // punch back to its start.
    if (!(t > 0.0f) || t >= 1.0f) return 0.0f;
    // A vibrato of zero or less leaves two segments: out to the peak and straight home.
    const int swings = std::clamp(vibrato, 0, 1000);
    const float bounce = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
    // Peaks: out to 1, then smaller swings alternating behind and past the start, then home.
    const int segments = swings + 2;
    auto peak = [&](int i) -> float {
        if (i == 0 || i == segments) return 0.0f;
        if (i == 1) return 1.0f;
        const int k = i - 1;
        // Sizes fall in even steps and stay above zero, because k is at most swings.
        const float size = 1.0f - static_cast<float>(k) / static_cast<float>(swings + 1);
        return k % 2 == 1 ? -bounce * size : size;
    };
    const float scaled = t * static_cast<float>(segments);
    // The cap keeps segment + 1 from passing the last peak.
    const int segment = std::min(static_cast<int>(scaled), segments - 1);
    const float local = scaled - static_cast<float>(segment);
    // The half cosine is level at both ends of a segment, so the motion slows into each peak and
    // turns without a jerk. For vibrato 2, elasticity 1 and t = 0.375, the local share is 0.5,
    // halfway from 1 to -2/3, which gives 1/6.
    const float smooth = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * local);
    const float a = peak(segment);
    const float b = peak(segment + 1);
    return a + (b - a) * smooth;
}

}  // namespace Engine::Tweens
