/*
 * Passes each builder call to the shared sequence state, reached through Typed(), and returns the
 * same handle so that calls chain.
 */
#include "engine/Tween/TweenSequence.h"

#include "engine/Kernel/Errors.h"

namespace Engine {

const std::shared_ptr<detail::TweenCore>& TweenSequence::Part(const Tween& tween) {
    // Stops an empty handle here, before its null core is passed on.
    if (!tween.IsValid()) throw ArgumentNullException("tween");
    return tween.Core();
}

TweenSequence& TweenSequence::Append(const Tween& tween) {
    Typed().Append(Part(tween));
    return *this;
}

TweenSequence& TweenSequence::Join(const Tween& tween) {
    Typed().Join(Part(tween));
    return *this;
}

TweenSequence& TweenSequence::Insert(double atPosition, const Tween& tween) {
    Typed().Insert(atPosition, Part(tween));
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(double seconds) {
    Typed().AppendInterval(seconds);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    auto& core = Typed();
    // The end is read at this call: after a 1 s part and a 3 s wait the callback is placed at 4 s,
    // whatever is appended later.
    core.InsertCallback(core.Duration(), std::move(callback));
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(double atPosition, std::function<void()> callback) {
    Typed().InsertCallback(atPosition, std::move(callback));
    return *this;
}

}  // namespace Engine
