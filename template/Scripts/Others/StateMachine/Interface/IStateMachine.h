#pragma once
#include <memory>

#include "engine/Kernel/TypeRegistry.h"
#include "template/Scripts/Others/StateMachine/Interface/IState.h"

namespace Lorvane::Panekit::Panekit::Others::StateMachine::Interface {

using Snapfolk::Others::StateMachine::Interface::IState;

class IStateMachine {
public:
    virtual ~IStateMachine() = default;

    // The state entered last; none before the first transition.
    virtual std::shared_ptr<IState> CurrentState() const = 0;
    // To the state of that run-time type; nothing for a type without a state.
    virtual void TransitionTo(Engine::Type stateType) = 0;
    // Through the type-taking form, so that an override of it serves this one too.
    template <class T>
    void TransitionTo() {
        TransitionTo(Engine::TypeOf<T>());
    }
};

}  // namespace Lorvane::Panekit::Panekit::Others::StateMachine::Interface
