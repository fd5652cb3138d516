#pragma once
// A tween made of tweens, waits and callbacks on one time line, with the controls and settings
// of every tween (Tween.h). It completes when its last part does; its length is the end of its
// latest part or wait.
//
//     Tweens::Sequence()
//         .Append(Tweens::Move(popup, stop, 1).SetEase(Ease::OutBack))
//         .AppendInterval(3)
//         .Append(Tweens::Move(popup, start, 1).SetEase(Ease::InBack))
//         .OnComplete(next);
//
// Parts are added before the sequence first plays, and only tweens that have not started, are
// in no other sequence and do not loop for ever (ArgumentException, InvalidOperationException
// otherwise). A part's span is its delay and all its loops. Callbacks run when the time reaches
// them going forward (again in each loop); yoyo loops play the parts backwards without their
// callbacks. A part whose target has been destroyed stands still while the rest plays on.
#include <functional>
#include <memory>

#include "engine/Tween/SequenceCore.h"
#include "engine/Tween/Tween.h"

namespace Engine {

class TweenSequence final : public TweenBuilder<TweenSequence> {
public:
    TweenSequence() = default;
    explicit TweenSequence(std::shared_ptr<detail::SequenceCore> core) : TweenBuilder(std::move(core)) {}

    // At the end of the sequence.
    TweenSequence& Append(const Tween& tween);
    // At the start of the part added last.
    TweenSequence& Join(const Tween& tween);
    // At `atPosition` seconds.
    TweenSequence& Insert(double atPosition, const Tween& tween);
    // A wait at the end.
    TweenSequence& AppendInterval(double seconds);
    TweenSequence& AppendCallback(std::function<void()> callback);
    TweenSequence& InsertCallback(double atPosition, std::function<void()> callback);

private:
    detail::SequenceCore& Typed() const { return static_cast<detail::SequenceCore&>(Checked()); }
    static const std::shared_ptr<detail::TweenCore>& Part(const Tween& tween);
};

}  // namespace Engine
