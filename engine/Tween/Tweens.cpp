#include "engine/Tween/Tweens.h"

namespace Engine::Tweens {

namespace impl {
void CheckDuration(double duration) {
    if (!(duration >= 0.0) || !std::isfinite(duration))
        throw ArgumentOutOfRangeException("duration", std::to_string(duration),
                                          "A tween lasts zero or more seconds.");
}

void Register(const std::shared_ptr<Engine::detail::TweenCore>& core) {
    TweenManager::Main().Add(core);
}
}  // namespace impl

TweenSequence Sequence() {
    auto core = std::make_shared<Engine::detail::SequenceCore>();
    impl::Register(core);
    return TweenSequence(core);
}

int Kill(const Object& target, bool complete) {
    return TweenManager::Main().Kill(target.InstanceId(), complete);
}

int Complete(const Object& target) {
    return TweenManager::Main().Complete(target.InstanceId());
}

int Pause(const Object& target) {
    return TweenManager::Main().Pause(target.InstanceId());
}

int Play(const Object& target) {
    return TweenManager::Main().Play(target.InstanceId());
}

bool IsTweening(const Object& target, bool alsoPaused) {
    return TweenManager::Main().IsTweening(target.InstanceId(), alsoPaused);
}

int KillAll(bool complete) {
    return TweenManager::Main().KillAll(complete);
}

size_t ActiveCount() {
    return TweenManager::Main().ActiveCount();
}

}  // namespace Engine::Tweens
