#pragma once
// A state-machine animator without curves: it knows its controller's states and parameters,
// which state plays and for how long. Game code plays states by name and sets parameters that
// an artist's controller would read; tests read them back.
//
// The current state's time moves on in Update by the frame time (scaled, or unscaled in
// UnscaledTime mode) times the speed, while the animator is enabled on an active object. There
// are no transitions: a state plays until another one is played; a trigger stays set until it
// is reset. Unknown states and parameters are warnings, as in the engine game code expects.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Scene/Component.h"

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorStateDefinition {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorStateDefinition> states;
    std::vector<AnimatorParameter> parameters;
    // The state entered first; empty means the first state.
    std::string defaultState;
};

struct AnimatorStateInfo {
    std::string name;
    float length = 0.0f;
    bool loop = false;
    // The time in the state over its length: 1 at the end of the first play, beyond that for a
    // state that goes on (looping or not).
    float normalizedTime = 0.0f;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
public:
    Animator() = default;
    // A copy (Instantiate) has the same controller, speed and mode, and starts in the default
    // state with every parameter at its default.
    Animator(const Animator& other);

    // Checks the controller (duplicate state or parameter names throw DuplicateKeyException, a
    // negative or non-finite length or an unknown default state ArgumentException) and enters
    // its default state with every parameter at its default. Null removes the controller.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

    bool HasState(const std::string& name) const;
    // Enters the state. Without a normalized time a state that already plays goes on where it
    // is; with one the state starts there (0 = its start).
    void Play(const std::string& state);
    void Play(const std::string& state, float normalizedTime);
    // The state that plays (empty name without a controller).
    AnimatorStateInfo GetCurrentStateInfo() const;
    const std::string& CurrentState() const { return current_; }

    // Finite values only (others throw ArgumentException); negative plays back to the start.
    float Speed() const { return speed_; }
    void SetSpeed(float speed);
    AnimatorUpdateMode UpdateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    // NaN throws ArgumentException.
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

protected:
    void Update() override;

private:
    struct Value {
        AnimatorParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    static const AnimatorStateDefinition* FindStateIn(const AnimatorController& controller,
                                                      const std::string& name);
    const AnimatorStateDefinition* FindState(const std::string& name) const;
    // The parameter of that name and type, or null with a warning.
    Value* Find(const std::string& name, AnimatorParameterType type);
    const Value* Find(const std::string& name, AnimatorParameterType type) const;
    bool Ready() const;

    std::shared_ptr<const AnimatorController> controller_;
    std::map<std::string, Value> values_;
    std::string current_;
    double stateTime_ = 0.0;
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
};

}  // namespace Engine
