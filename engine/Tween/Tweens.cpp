/*
 * Passes the controls for a target's tweens to the current runtime's tween manager, keyed by the
 * target's instance id, so no list of tweens is kept here. The header's MakeCore checks its
 * arguments first and calls Register last, so a rejected argument leaves nothing registered.
 */
#include "engine/Tween/Tweens.h"
#include "engine/Runtime/Runtime.h"

namespace Engine::Tweens {

namespace impl {
void CheckDuration(double duration) {
    // Negating the comparison also rejects NaN, which fails every ordered comparison; infinity
    // needs the second test.
    if (!(duration >= 0.0) || !std::isfinite(duration))
        throw ArgumentOutOfRangeException("duration", std::to_string(duration),
                                          "A tween lasts zero or more seconds.");
}

void Register(const std::shared_ptr<Engine::detail::TweenCore>& core) {
    Runtime::Current().Tweens().Add(core);
}
}  // namespace impl

TweenSequence Sequence() {
    auto core = std::make_shared<Engine::detail::SequenceCore>();
    // Registered while still empty, before the caller can add anything to it.
    impl::Register(core);
    return TweenSequence(core);
}

int Kill(const Object& target, bool complete) {
    return Runtime::Current().Tweens().Kill(target.InstanceId(), complete);
}

int Complete(const Object& target) {
    return Runtime::Current().Tweens().Complete(target.InstanceId());
}

int Pause(const Object& target) {
    return Runtime::Current().Tweens().Pause(target.InstanceId());
}

int Play(const Object& target) {
    return Runtime::Current().Tweens().Play(target.InstanceId());
}

bool IsTweening(const Object& target, bool alsoPaused) {
    return Runtime::Current().Tweens().IsTweening(target.InstanceId(), alsoPaused);
}

int KillAll(bool complete) {
    return Runtime::Current().Tweens().KillAll(complete);
}

size_t ActiveCount() {
    return Runtime::Current().Tweens().ActiveCount();
}

}  // namespace Engine::Tweens
