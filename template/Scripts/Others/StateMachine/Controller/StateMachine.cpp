/*
 * Runs at most one current state, chosen by its concrete class. The constructor indexes the given
 * states by type; TransitionTo looks one up and hands it to InternalStateTransition, which exits
 * the old state, announces that, makes the new one current, announces it and enters it. Tick is
 * passed on to the current state alone, and there is none before the first transition.
 */
#include "template/Scripts/Others/StateMachine/Controller/StateMachine.h"

#include <string>

#include "engine/Kernel/Errors.h"
#include "template/Scripts/Others/StateMachine/Signals/StateMachineSignals.h"

namespace Lorvane::Panekit::Panekit::Others::StateMachine::Controller {

namespace {

// The class name without its namespace.
std::string ShortName(const IState& state) {
    std::string full, shortName;
    Engine::detail::SplitTypeName(Engine::TypeRegistry::Demangle(typeid(state).name()), full, shortName);
    return shortName;
}

// Keys are the dynamic types of the objects, so two instances of one class cannot both be
// registered.
std::unordered_map<std::type_index, std::shared_ptr<IState>> ByType(
    const std::vector<std::shared_ptr<IState>>& states) {
    std::unordered_map<std::type_index, std::shared_ptr<IState>> byType;
    for (const auto& state : states) {
        if (!state) throw Engine::ArgumentNullException("listState");
        if (!byType.emplace(std::type_index(typeid(*state)), state).second)
            throw Engine::DuplicateKeyException(ShortName(*state));
    }
    return byType;
}

}  // namespace

// The index is built before the body runs, so a null or duplicate state is reported ahead of a
// missing log service or bus.
StateMachine::StateMachine(std::vector<std::shared_ptr<IState>> listState,
                           std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService> logService,
                           std::shared_ptr<Engine::SignalBus> bus)
    : LogService(std::move(logService)), signalBus(std::move(bus)), TypeToState(ByType(listState)) {
    if (!LogService) throw Engine::ArgumentNullException("logService");
    if (!signalBus) throw Engine::ArgumentNullException("signalBus");
}

// Matches the exact class; asking for a base class or an interface finds nothing.
std::shared_ptr<IState> StateMachine::FindState(std::type_index type) const {
    auto it = TypeToState.find(type);
    return it == TypeToState.end() ? nullptr : it->second;
}

// An empty or unregistered type is ignored and the current state stays. Asking for the current
// state's own type exits and enters it again.
void StateMachine::TransitionTo(Engine::Type stateType) {
    if (!stateType) return;
    if (auto state = FindState(stateType->Id())) InternalStateTransition(std::move(state));
}

void StateMachine::Tick() {
    // The cast gives null both when there is no current state and when the state is not tickable,
    // so either case does nothing.
    if (auto* tickable = dynamic_cast<Engine::ITickable*>(currentState_.get())) tickable->Tick();
}

void StateMachine::InternalStateTransition(std::shared_ptr<IState> nextState) {
    // Skipped on the first transition. Until Exit and the exit signal are done, the old state is
    // still the current one.
    if (auto leaving = currentState_) {
        leaving->Exit();
        signalBus->Fire(Signals::OnStateExitSignal{leaving});
        LogService->Log("Exit " + ShortName(*leaving) + " State!!!");
    }
    currentState_ = nextState;
    signalBus->Fire(Signals::OnStateEnterSignal{nextState});
    LogService->Log("Enter " + ShortName(*nextState) + " State!!!");
    // Entering comes last, so a state that calls TransitionTo from its own Enter is already
    // current and is exited properly, after its enter signal and log line.
    nextState->Enter();
}

}  // namespace Lorvane::Panekit::Panekit::Others::StateMachine::Controller
