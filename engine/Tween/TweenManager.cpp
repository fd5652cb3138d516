/*
 * Holds the tweens that run on their own and steps them once per frame with the delta of their
 * clock. Killed tweens and those taken into a sequence stay in the list until an Update ends by
 * compacting it, so stepping, counting and lookups test `active` and `parent` first. Operations by
 * target share ForTarget, which filters a copy and returns how many tweens matched.
 */
#include "engine/Tween/TweenManager.h"

#include <algorithm>

#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Log.h"

namespace Engine {

TweenManager::~TweenManager() {
    try {
        auto tweens = std::move(tweens_);
        tweens_.clear();
        for (auto& t : tweens) t->Drop();
    } catch (...) {
    }
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
    tweens_.push_back(std::move(tween));
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->active && !t->parent; }));
}

void TweenManager::Update() {
    FrameLoop& loop = loop_;
    const int64_t frame = loop.FrameCount();
    ++updating_;
    // Tweens added meanwhile wait for the next frame anyway.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count && i < tweens_.size(); ++i) {
        // A copy of the pointer, because a callback may add tweens and reallocate the list.
        std::shared_ptr<detail::TweenCore> tween = tweens_[i];
        // These are skipped before the target is tested, so a paused tween with a destroyed target
        // is not killed here until it plays again.
        if (!tween->active || tween->parent || !tween->playing || tween->complete) continue;
        if (tween->createdFrame == frame) continue;
        try {
            if (!tween->TargetAlive()) {
                tween->Kill(false);
                continue;
            }
            // The scale also stretches the delay: at 0.5, a 0.02 s frame counts as 0.01 s of
            // either.
            tween->Advance(loop.Delta(tween->timeKind) * static_cast<double>(tween->timeScale));
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    --updating_;
    // A nested Update must not erase entries while the outer one walks them by index.
    if (updating_ == 0) Compact();
}

void TweenManager::Compact() {
    std::erase_if(tweens_, [](const auto& t) { return !t->active || t->parent; });
}

template <class F>
int TweenManager::ForTarget(uint64_t targetId, F&& action) {
    // Actions run callbacks, which may add tweens: walk a copy.
    auto tweens = tweens_;
    int n = 0;
    for (auto& t : tweens) {
        if (!t->active || t->parent || !t->hasTarget || t->target.Id() != targetId) continue;
        action(*t);
        ++n;
    }
    return n;
}

int TweenManager::Kill(uint64_t targetId, bool complete) {
    if (targetId == 0) return 0;
    // With a dead target the tween is killed without completing, as completing would set values on
    // a destroyed object.
    return ForTarget(targetId, [complete](detail::TweenCore& t) { t.Kill(complete && t.TargetAlive()); });
}

int TweenManager::Complete(uint64_t targetId) {
    if (targetId == 0) return 0;
    return ForTarget(targetId, [](detail::TweenCore& t) {
        if (!t.TargetAlive()) return t.Kill(false);
        t.CompleteNow();
        // CompleteNow does no auto-kill, so it is done here as in Advance.
        if (t.active && t.complete && t.autoKill) t.Kill(false);
    });
}

int TweenManager::Pause(uint64_t targetId) {
    if (targetId == 0) return 0;
    return ForTarget(targetId, [](detail::TweenCore& t) { t.playing = false; });
}

int TweenManager::Play(uint64_t targetId) {
    if (targetId == 0) return 0;
    // A finished tween stays finished; this does not rewind it.
    return ForTarget(targetId, [](detail::TweenCore& t) { t.playing = true; });
}

bool TweenManager::IsTweening(uint64_t targetId, bool alsoPaused) const {
    if (targetId == 0) return false;
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) {
        return t->active && !t->parent && t->hasTarget && t->target.Id() == targetId && !t->complete &&
               (alsoPaused || t->playing);
    });
}

int TweenManager::KillAll(bool complete) {
    // Walks a copy, so tweens made by on-kill callbacks survive.
    auto tweens = tweens_;
    int n = 0;
    for (auto& t : tweens) {
        if (!t->active || t->parent) continue;
        t->Kill(complete && t->TargetAlive());
        ++n;
    }
    return n;
}

}  // namespace Engine
