/*
 * Plays a time line of tweens and callbacks that is itself a tween. While the sequence is open,
 * parts go into a list kept sorted by start time and the total length grows to cover them. In
 * playback, Apply turns a loop number and a position into a time on that line, and MoveTo walks
 * the parts forward or backward to it, giving each tween its local time through PlayPart. A
 * callback may kill or move the sequence in the middle of a walk, so the walk checks for that
 * after each part it plays.
 */
#include "engine/Tween/SequenceCore.h"

#include <algorithm>
#include <cmath>

#include "engine/Kernel/Errors.h"

namespace Engine::detail {

SequenceCore::SequenceCore() {
    ease = Ease::Linear;
}

// Edits stop at the start because playback relies on a fixed list and length, and stop at nesting
// because the parent has already counted this sequence's length in its own.
void SequenceCore::CheckOpen() const {
    if (!active) throw InvalidOperationException("The sequence has been killed.");
    if (started) throw InvalidOperationException("A sequence cannot be changed once it has started playing.");
    if (parent)
        throw InvalidOperationException("A sequence cannot be changed once it is part of another sequence.");
}

void SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
    CheckOpen();
    // The negated comparison also catches NaN, which would break the sorting by start time.
    if (!(at >= 0.0) || !std::isfinite(at))
        throw ArgumentOutOfRangeException("atPosition", std::to_string(at));
    if (!tween) throw ArgumentNullException("tween");
    if (tween.get() == this) throw InvalidOperationException("A sequence cannot contain itself.");
    if (!tween->active) throw InvalidOperationException("A killed tween cannot be added to a sequence.");
    if (tween->parent) throw InvalidOperationException("The tween is already part of a sequence.");
    if (tween->started)
        throw InvalidOperationException("A tween that has started cannot be added to a sequence.");
    if (tween->Infinite())
        throw ArgumentException("A tween with endless loops cannot be part of a sequence.", "tween");
    if (tween->speedBased)
        throw ArgumentException("A speed-based tween cannot be part of a sequence: its length is not known.",
                                "tween");
    // A sequence can only be nested before it starts, so it cannot already hold this one.
    tween->parent = this;
    Part part;
    part.start = at;
    part.tween = tween;
    AddPart(std::move(part));
    // Delay and loops belong to the part: at 2 s, with a 0.5 s delay and 3 s of play, it ends at
    // 5.5 s. The maximum lets an earlier but longer part keep setting the length.
    duration_ = std::max(duration_, at + tween->delay + tween->FullDuration());
}

void SequenceCore::InsertCallback(double at, std::function<void()> callback) {
    CheckOpen();
    if (!(at >= 0.0) || !std::isfinite(at))
        throw ArgumentOutOfRangeException("atPosition", std::to_string(at));
    Part part;
    part.start = at;
    // MoveTo tells callbacks from tweens by whether a callback is set, so an empty one becomes a
    // function that does nothing; otherwise it would be played as a null tween.
    part.callback = callback ? std::move(callback) : [] {};
    AddPart(std::move(part));
    duration_ = std::max(duration_, at);
}

void SequenceCore::AppendInterval(double seconds) {
    CheckOpen();
    if (!(seconds >= 0.0) || !std::isfinite(seconds))
        throw ArgumentOutOfRangeException("interval", std::to_string(seconds));
    // Only the length grows: the next Append comes after the gap, while Join still lines up with
    // the last part added.
    duration_ += seconds;
}

void SequenceCore::AddPart(Part part) {
    part.order = nextOrder_++;
    lastStart_ = part.start;
    // The upper bound lies behind parts with an equal start, so ties stay in the order they were
    // added.
    auto pos = std::upper_bound(parts_.begin(), parts_.end(), part.start,
                                [](double start, const Part& p) { return start < p.start; });
    parts_.insert(pos, std::move(part));
}

void SequenceCore::Apply(int64_t loop, double position) {
    double time = position;
    // Odd loops run backward: with a length of 4, position 1 of loop 1 is time 3.
    if (loopType == LoopType::Yoyo && loop % 2 == 1) time = duration_ - time;
    // A custom curve wins over the named one. A length of about zero is left out because it is the
    // divisor.
    if ((customEase || ease != Ease::Linear) && duration_ > kTimeEpsilon) {
        double share = time / duration_;
        if (share < 0.0) share = 0.0;
        if (share > 1.0) share = 1.0;
        const float f = static_cast<float>(share);
        time = duration_ * (customEase ? customEase(f) : Easing::Evaluate(ease, f, overshoot, period));
    }
    MoveTo(time);
}

void SequenceCore::MoveTo(double time) {
    // A callback may release the last outside reference to the sequence; this one keeps parts_
    // valid until the walk returns.
    auto keep = shared_from_this();
    const uint64_t before = epoch;
    const bool forward = time >= position_;
    position_ = time;
    if (forward) {
        for (size_t i = 0; i < parts_.size(); ++i) {
            Part& part = parts_[i];
            // The list is sorted by start, so no later part can be due either.
            if (time + kTimeEpsilon < part.start) break;
            if (part.callback) {
                if (part.fired) continue;
                // Marked before the call, so that a callback leading back into this walk does not
                // run twice.
                part.fired = true;
                auto callback = part.callback;
                if (!Call(callback)) return;
            } else {
                PlayPart(part, time, true);
            }
            if (!active || epoch != before) return;
        }
    } else {
        for (size_t i = parts_.size(); i-- > 0;) {
            Part& part = parts_[i];
            if (part.callback) {
                // A move back to 1 arms a callback at 2 again; a move back to exactly 2 leaves it
                // spent.
                if (part.start > time + kTimeEpsilon) part.fired = false;
                continue;
            }
            PlayPart(part, time, false);
            if (!active || epoch != before) return;
        }
    }
}

void SequenceCore::PlayPart(Part& part, double time, bool forward) {
    TweenCore& tween = *part.tween;
    if (!tween.active || !tween.TargetAlive()) return;
    double local = time - part.start - tween.delay;
    // Before the part (or inside its delay): nothing yet, or back to its start.
    if (local < -kTimeEpsilon && !tween.started) return;
    if (local < 0.0) local = 0.0;
    // The delay was already taken off the local time above, so the tween must not wait for it
    // again.
    tween.delayDone = true;
    tween.Goto(local, forward);
}

void SequenceCore::OnKilled() {
    // Walking a copy keeps the list and its tweens whole, whatever a kill sets off.
    auto parts = parts_;
    for (auto& part : parts)
        if (part.tween) part.tween->Kill(false);
}

void SequenceCore::Drop() {
    DropParts();
    TweenCore::Drop();
}

void SequenceCore::DropParts() {
    for (auto& part : parts_) {
        if (!part.tween) continue;
        part.tween->Drop();
    }
}

}  // namespace Engine::detail
