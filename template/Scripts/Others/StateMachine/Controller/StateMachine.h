#pragma once
// A state machine over one instance of each state, keyed by the state's run-time type. A move
// exits the current state, announces and logs it, then announces, logs and enters the next one.
// There is no queue: a transition asked for inside Enter or Exit runs at once, nested in the outer
// one. The states belong to whoever made them (the container); the machine only refers to them.
#include <boost/describe.hpp>

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Kernel/Container/Lifecycle.h"
#include "engine/Kernel/Container/SignalBus.h"
#include "framework/Utilities/LogService/ILogService.h"
#include "template/Scripts/Others/StateMachine/Interface/IStateMachine.h"

namespace Lorvane::Panekit::Panekit::Others::StateMachine::Controller {

using Interface::IState;

class StateMachine : public Interface::IStateMachine, public Engine::ITickable {
public:
    ~StateMachine() override = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    std::shared_ptr<IState> CurrentState() const override { return currentState_; }
    using IStateMachine::TransitionTo;
    void TransitionTo(Engine::Type stateType) override;
    // Sets the model of the state of type TState, then moves to it; nothing when there is no
    // such state or it takes no TModel.
    template <class TState, class TModel>
    void TransitionTo(TModel model);
    // Ticks the current state when it ticks.
    void Tick() override;

protected:
    // Two states of one run-time type are a DuplicateKeyException; a null state an
    // ArgumentNullException.
    StateMachine(std::vector<std::shared_ptr<IState>> listState,
                 std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService> logService,
                 std::shared_ptr<Engine::SignalBus> signalBus);

    std::shared_ptr<IState> FindState(std::type_index type) const;

    const std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService> LogService;
    const std::shared_ptr<Engine::SignalBus> signalBus;
    const std::unordered_map<std::type_index, std::shared_ptr<IState>> TypeToState;

private:
    void InternalStateTransition(std::shared_ptr<IState> nextState);

    std::shared_ptr<IState> currentState_;

    BOOST_DESCRIBE_CLASS(StateMachine, (Interface::IStateMachine, Engine::ITickable), (), (), ())
};

template <class TState, class TModel>
void StateMachine::TransitionTo(TModel model) {
    auto state = FindState(std::type_index(typeid(TState)));
    if (!state) return;
    auto withModel =
        std::dynamic_pointer_cast<Snapfolk::Others::StateMachine::Interface::IStateWithModel<TModel>>(state);
    if (!withModel || !std::dynamic_pointer_cast<TState>(state)) return;
    withModel->SetModel(std::move(model));
    InternalStateTransition(std::move(state));
}

}  // namespace Lorvane::Panekit::Panekit::Others::StateMachine::Controller
