#pragma once
// Making tweens, and the controls over every tween of a target.
//
// Generic tweens read and write their value through a getter and a setter; value tweens play
// from one value to another and hand each step's value to a callback. Other layers add
// shortcuts for their types with Property (a few lines each):
//
//     Tweener<float> FillAmount(Image& image, float to, double duration) {
//         return Tweens::Property(image, &Image::FillAmount, &Image::SetFillAmount, to, duration);
//     }
//
// A tween made with a target (To with an object, Property, the transform shortcuts) dies with
// it, and its getter and setter only run while the target lives. Durations are seconds, zero or
// more (ArgumentOutOfRangeException otherwise); a tween of zero seconds completes in its first
// step. Value types: float, double, int (rounded half to even), Vector2, Vector3, Vector4,
// Color and Quaternion, and any type with a TweenValue specialisation (TweenValue.h).
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/Kernel/Errors.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/Object.h"
#include "engine/Tween/TweenManager.h"
#include "engine/Tween/TweenSequence.h"
#include "engine/Tween/Tweener.h"

namespace Engine::Tweens {

namespace impl {
void CheckDuration(double duration);
void Register(const std::shared_ptr<Engine::detail::TweenCore>& core);

template <class T>
std::shared_ptr<Engine::detail::TweenerCore<T>> MakeCore(std::function<T()> getter,
                                                         std::function<void(T)> setter, const T& end,
                                                         double duration, const Object* target) {
    if (!getter) throw ArgumentNullException("getter");
    if (!setter) throw ArgumentNullException("setter");
    CheckDuration(duration);
    auto core = std::make_shared<Engine::detail::TweenerCore<T>>();
    core->getter = std::move(getter);
    core->setter = [set = std::move(setter)](const T& v) { set(v); };
    core->givenEnd = end;
    core->duration = duration;
    if (target) {
        if (!target->IsAlive()) throw NullReferenceException("The tween's target has been destroyed.");
        core->target = Handle<Object>(const_cast<Object*>(target));
        core->hasTarget = true;
    }
    Register(core);
    return core;
}
}  // namespace impl

// A tween of whatever `getter` reads, to `end`, written through `setter`.
template <class T>
Tweener<T> To(std::function<T()> getter, std::function<void(T)> setter, const T& end, double duration) {
    return Tweener<T>(impl::MakeCore<T>(std::move(getter), std::move(setter), end, duration, nullptr));
}

// The same, bound to `target`: it dies with it.
template <class T>
Tweener<T> To(const Object& target, std::function<T()> getter, std::function<void(T)> setter, const T& end,
              double duration) {
    return Tweener<T>(impl::MakeCore<T>(std::move(getter), std::move(setter), end, duration, &target));
}

// From `from` to `to`, each step's value going to `onUpdate`.
template <class T>
Tweener<T> Value(const T& from, const T& to, double duration, std::function<void(T)> onUpdate) {
    if (!onUpdate) throw ArgumentNullException("onUpdate");
    auto core = impl::MakeCore<T>([from] { return from; }, std::move(onUpdate), to, duration, nullptr);
    core->startValue = from;
    core->endValue = to;
    core->fixedEnds = true;
    return Tweener<T>(core);
}

// A tween of a property of a scene object or component, through its getter and setter members
// (or any callables taking the object); it dies with the object.
template <class T, class C, class Get, class Set>
Tweener<T> Property(C& target, Get get, Set set, const T& end, double duration) {
    Handle<C> handle(&target);
    std::function<T()> getter = [handle, get] { return static_cast<T>(std::invoke(get, *handle)); };
    std::function<void(T)> setter = [handle, set](T v) {
        if (C* object = handle.Get()) std::invoke(set, *object, v);
    };
    return To<T>(static_cast<const Object&>(target), std::move(getter), std::move(setter), end, duration);
}

// An empty sequence (TweenSequence.h), playing.
TweenSequence Sequence();

// The standing-alone tweens of `target`: killed (completing them first when asked), completed,
// paused, played; the number reached. Tweens inside sequences are left to their sequence.
int Kill(const Object& target, bool complete = false);
int Complete(const Object& target);
int Pause(const Object& target);
int Play(const Object& target);
// True while a tween of `target` plays (or, with `alsoPaused`, is paused).
bool IsTweening(const Object& target, bool alsoPaused = false);
int KillAll(bool complete = false);
// Standing-alone tweens alive now.
size_t ActiveCount();

}  // namespace Engine::Tweens
