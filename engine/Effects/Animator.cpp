/*
 * Tracks which controller state plays, how long it has played and the current parameter values.
 * SetController checks a controller, then resets all three; Play switches the state and Update
 * adds to its time. Parameters are stored and read back but never change the state here. The
 * current state is kept by name and looked up in the shared controller when its details are
 * needed.
 */
#include "engine/Effects/Animator.h"

#include <cmath>
#include <set>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Log.h"
#include "engine/Runtime/Runtime.h"

namespace Engine {

Animator::Animator(const Animator& other)
    : Component(other), speed_(other.speed_), updateMode_(other.updateMode_) {
    // Going through SetController resets the state and parameters for the copy; the controller
    // itself is shared, not cloned.
    SetController(other.controller_);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // All checks come before the first member changes, so a throw leaves the old controller, state
    // and values as they were.
    if (controller) {
        std::set<std::string> names;
        for (const auto& s : controller->states) {
            if (!names.insert(s.name).second) throw DuplicateKeyException(s.name);
            if (!std::isfinite(s.length) || s.length < 0.0f)
                throw ArgumentException("The state '" + s.name + "' needs a finite length of 0 or more.",
                                        "controller");
        }
        // Emptied between the loops, so a state and a parameter may share a name.
        names.clear();
        for (const auto& p : controller->parameters)
            if (!names.insert(p.name).second) throw DuplicateKeyException(p.name);
        // The search takes the controller as an argument because controller_ still holds the old
        // one here.
        if (!controller->defaultState.empty() && !FindStateIn(*controller, controller->defaultState))
            throw ArgumentException("The default state '" + controller->defaultState + "' is not a state.",
                                    "controller");
    }
    controller_ = std::move(controller);
    // Cleared before the null return below, so removing the controller leaves no state or
    // parameter behind.
    values_.clear();
    current_.clear();
    stateTime_ = 0.0;
    if (!controller_) return;
    for (const auto& p : controller_->parameters)
        values_[p.name] = Value{p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
    // A controller without states leaves current_ empty, and Update then does nothing.
    if (!controller_->defaultState.empty())
        current_ = controller_->defaultState;
    else if (!controller_->states.empty())
        current_ = controller_->states.front().name;
}

const AnimatorStateDefinition* Animator::FindStateIn(const AnimatorController& controller,
                                                     const std::string& name) {
    for (const auto& s : controller.states)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimatorStateDefinition* Animator::FindState(const std::string& name) const {
    return controller_ ? FindStateIn(*controller_, name) : nullptr;
}

bool Animator::HasState(const std::string& name) const {
    return FindState(name) != nullptr;
}

bool Animator::Ready() const {
    if (controller_) return true;
    Debug::LogWarning("Animator is not playing an AnimatorController");
    return false;
}

void Animator::Play(const std::string& state) {
    if (!Ready()) return;
    // Lets game code call this every frame without restarting the state; the overload with a time
    // does restart it.
    if (state == current_) return;
    Play(state, 0.0f);
}

void Animator::Play(const std::string& state, float normalizedTime) {
    if (!Ready()) return;
    if (std::isnan(normalizedTime))
        throw ArgumentException("The normalized time cannot be NaN.", "normalizedTime");
    const AnimatorStateDefinition* found = FindState(state);
    if (!found) {
        Debug::LogWarning("Animator.GotoState: State could not be found");
        return;
    }
    current_ = found->name;
    // Negative times start at 0, and times past the end are kept: 1.5 on a 2 s state starts at 3
    // s.
    stateTime_ = std::max(0.0, static_cast<double>(normalizedTime) * found->length);
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    AnimatorStateInfo info;
    const AnimatorStateDefinition* state = FindState(current_);
    if (!state) return info;
    info.name = state->name;
    info.length = state->length;
    info.loop = state->loop;
    // The time is not wrapped for looping states: 5 s in a 2 s state gives 2.5, two full plays and
    // half of the third.
    info.normalizedTime = state->length > 0.0f ? static_cast<float>(stateTime_ / state->length) : 0.0f;
    return info;
}

void Animator::SetSpeed(float speed) {
    if (!std::isfinite(speed)) throw ArgumentException("The speed must be a finite number.", "speed");
    speed_ = speed;
}

Animator::Value* Animator::Find(const std::string& name, AnimatorParameterType type) {
    // Shares the const lookup; the cast only gives back the write access that this non-const call
    // already has.
    return const_cast<Value*>(static_cast<const Animator*>(this)->Find(name, type));
}

const Animator::Value* Animator::Find(const std::string& name, AnimatorParameterType type) const {
    auto it = values_.find(name);
    // A name with another type counts as missing. SetBool on a trigger therefore warns and changes
    // nothing, although both kinds keep their value in b.
    if (it != values_.end() && it->second.type == type) return &it->second;
    Debug::LogWarning("Parameter '" + name + "' does not exist.");
    return nullptr;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Value* v = Find(name, AnimatorParameterType::Bool)) v->b = value;
}

bool Animator::GetBool(const std::string& name) const {
    const Value* v = Find(name, AnimatorParameterType::Bool);
    // A missing parameter reads as false, after the warning from Find.
    return v && v->b;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (Value* v = Find(name, AnimatorParameterType::Int)) v->i = value;
}

int Animator::GetInteger(const std::string& name) const {
    const Value* v = Find(name, AnimatorParameterType::Int);
    return v ? v->i : 0;
}

void Animator::SetFloat(const std::string& name, float value) {
    // Tested before the lookup, so NaN throws even for an unknown name.
    if (std::isnan(value)) throw ArgumentException("A parameter cannot be NaN.", "value");
    if (Value* v = Find(name, AnimatorParameterType::Float)) v->f = value;
}

float Animator::GetFloat(const std::string& name) const {
    const Value* v = Find(name, AnimatorParameterType::Float);
    return v ? v->f : 0.0f;
}

void Animator::SetTrigger(const std::string& name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger)) v->b = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger)) v->b = false;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    const Value* v = Find(name, AnimatorParameterType::Trigger);
    return v && v->b;
}

void Animator::Update() {
    if (current_.empty()) return;
    const FrameLoop& loop = Runtime::Current().Loop();
    const double delta =
        loop.Delta(updateMode_ == AnimatorUpdateMode::UnscaledTime ? TimeKind::Unscaled : TimeKind::Scaled);
    // Backward play is held at the start: 0.1 s at speed -1 with a 0.25 s frame gives 0, not
    // -0.15. There is no upper limit, whether or not the state loops.
    stateTime_ = std::max(0.0, stateTime_ + delta * speed_);
}

}  // namespace Engine
