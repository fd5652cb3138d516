#pragma once
// A handle to a tween of one value of type T (see Tween.h), with the settings that need the
// value's type.
#include <memory>

#include "engine/Kernel/Errors.h"
#include "engine/Tween/Tween.h"
#include "engine/Tween/TweenerCore.h"

namespace Engine {

template <class T>
class Tweener final : public TweenBuilder<Tweener<T>> {
public:
    Tweener() = default;
    explicit Tweener(std::shared_ptr<detail::TweenerCore<T>> core)
        : TweenBuilder<Tweener<T>>(std::move(core)) {}

    // Plays from the given end (an offset from the current value when `relative`) back to the
    // current value, which is replaced by the start at once.
    Tweener& From(bool relative = false) {
        TypedBeforeStart().FromEnd(relative);
        return *this;
    }
    // Plays from `from` (an offset from the current value when `relative`) to the given end; the
    // value jumps to the start at once.
    Tweener& From(const T& from, bool relative = false) {
        TypedBeforeStart().FromValue(from, relative);
        return *this;
    }

    // The ends: known once the tween has started (or From() fixed them).
    T StartValue() const { return Typed().startValue; }
    T EndValue() const { return Typed().endValue; }

private:
    detail::TweenerCore<T>& Typed() const { return static_cast<detail::TweenerCore<T>&>(this->Checked()); }
    detail::TweenerCore<T>& TypedBeforeStart() const {
        auto& core = Typed();
        if (core.started || core.fixedEnds)
            throw InvalidOperationException("From must be set once, before the tween starts playing.");
        if (!core.TargetAlive()) throw NullReferenceException("The tween's target has been destroyed.");
        return core;
    }
};

}  // namespace Engine
