// The generic state machine: enter and exit order with their signals and log lines, nested
// transitions, models, ticks through the container and a duplicate state type refused.
#include "template/Scripts/Others/StateMachine/Controller/StateMachine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Kernel/Container/DiContainer.h"
#include "framework/Utilities/LogService/LogService.h"
#include "template/Scripts/Others/StateMachine/Signals/StateMachineSignals.h"
#include "template/TemplateTypes.h"
#include "tests/support/RuntimeFixture.h"

namespace MachineProbe {

using Lorvane::Snapfolk::Others::StateMachine::Interface::IState;
using Lorvane::Snapfolk::Others::StateMachine::Interface::IStateWithModel;

// Every call of every probe state, in order.
struct Journal {
    // States, signal handlers and test hooks all write here, so one list shows how their calls
    // interleave.
    std::vector<std::string> lines;
};

// IState is a virtual base, so that a state which also reaches it through another virtual path, as
// one with a model may, still holds a single IState.
class ProbeState : public virtual IState {
public:
    explicit ProbeState(std::shared_ptr<Journal> j) : journal(std::move(j)) {}
    // The line is written before the hook runs. A hook that throws or starts another transition
    // therefore still leaves its line, and in the right place.
    void Enter() override {
        journal->lines.push_back("enter " + Name());
        if (onEnter) onEnter();
    }
    void Exit() override {
        journal->lines.push_back("exit " + Name());
        if (onExit) onExit();
    }
    virtual std::string Name() const = 0;

    std::shared_ptr<Journal> journal;
    // Both hooks are empty unless a test sets them. They are the way to make a state throw or move
    // the machine from inside a call.
    std::function<void()> onEnter, onExit;
};

class HomeState final : public ProbeState {
public:
    using ProbeState::ProbeState;
    std::string Name() const override { return "Home"; }
};

// Among the probe states this one alone can tick, which lets a test tell ticking the machine from
// ticking its current state.
class PlayState final : public ProbeState, public Engine::ITickable {
public:
    using ProbeState::ProbeState;
    std::string Name() const override { return "Play"; }
    void Tick() override { ++ticks; }
    int ticks = 0;
};

struct EndModel {
    int level = 0;
};

class EndState final : public ProbeState, public IStateWithModel<EndModel> {
public:
    explicit EndState(std::shared_ptr<Journal> j) : ProbeState(std::move(j)) {}
    std::string Name() const override { return "End"; }
    void Enter() override { ProbeState::Enter(); }
    void Exit() override { ProbeState::Exit(); }
    // The model is journalled on arrival, so its place relative to the enter line can be checked.
    void SetModel(EndModel model) override {
        journal->lines.push_back("model " + std::to_string(model.level));
        level = model.level;
    }
    int level = 0;
};

// It adds no behaviour. It gives the container a concrete type to build and bind, and
// RedirectingMachine a base to override.
class ProbeMachine : public Lorvane::Panekit::Panekit::Others::StateMachine::Controller::StateMachine {
public:
    ProbeMachine(std::vector<std::shared_ptr<IState>> states,
                 std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::ILogService> log,
                 std::shared_ptr<Engine::SignalBus> bus)
        : StateMachine(std::move(states), std::move(log), std::move(bus)) {}
};

// Sends every request for Home to Play instead.
class RedirectingMachine final : public ProbeMachine {
public:
    using ProbeMachine::ProbeMachine;
    using ProbeMachine::TransitionTo;
    // An override hides the other forms of the same name, so the using declaration above is needed
    // to keep the generic form callable on this type.
    void TransitionTo(Engine::Type stateType) override {
        // The call is qualified to reach the base form; an unqualified one would come back here
        // without end.
        ProbeMachine::TransitionTo(stateType == Engine::TypeOf<HomeState>() ? Engine::TypeOf<PlayState>()
                                                                            : stateType);
    }
};

}  // namespace MachineProbe

namespace Lorvane::Panekit::Panekit::Others::StateMachine {
namespace {

using namespace MachineProbe;
using Engine::LogType;
using ::testing::ElementsAre;

class StateMachineTest : public Engine::Testing::RuntimeFixture {
protected:
    // Both signals are declared on the bus before anything subscribes to them or a machine fires
    // them.
    StateMachineTest() {
        RegisterTemplateTypes();
        bus->DeclareSignal<Signals::OnStateEnterSignal>();
        bus->DeclareSignal<Signals::OnStateExitSignal>();
        subscriptions.push_back(
            bus->Subscribe<Signals::OnStateEnterSignal>([this](const Signals::OnStateEnterSignal& s) {
                // The cast goes to a reference, so a state that is not a probe state throws
                // instead of writing a wrong line.
                journal->lines.push_back("signal enter " + dynamic_cast<ProbeState&>(*s.State).Name());
            }));
        subscriptions.push_back(
            bus->Subscribe<Signals::OnStateExitSignal>([this](const Signals::OnStateExitSignal& s) {
                journal->lines.push_back("signal exit " + dynamic_cast<ProbeState&>(*s.State).Name());
            }));
    }
    // The handlers hold this fixture's address while the bus is shared and may be held elsewhere,
    // so they are removed before the members go away.
    ~StateMachineTest() override {
        for (auto& s : subscriptions) s.Dispose();
    }

    // Each call builds a new machine over the same three state objects. Tests can therefore set
    // hooks on home, play and end and compare them with the current state.
    template <class M = ProbeMachine>
    std::shared_ptr<M> Machine() {
        std::vector<std::shared_ptr<IState>> states = {home, play, end};
        return std::make_shared<M>(std::move(states), logService, bus);
    }

    // The journal has to stay declared ahead of the states: members are initialised in declaration
    // order, and each state copies this pointer.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::shared_ptr<HomeState> home = std::make_shared<HomeState>(journal);
    std::shared_ptr<PlayState> play = std::make_shared<PlayState>(journal);
    std::shared_ptr<EndState> end = std::make_shared<EndState>(journal);
    std::shared_ptr<Grundwerk::Scripts::Utilities::LogService::LogService> logService =
        std::make_shared<Grundwerk::Scripts::Utilities::LogService::LogService>();
    std::shared_ptr<Engine::SignalBus> bus = std::make_shared<Engine::SignalBus>();
    std::vector<Engine::Subscription> subscriptions;
};

TEST_F(StateMachineTest, AMoveExitsAnnouncesLogsThenAnnouncesLogsAndEnters) {
    auto machine = Machine();
    // A new machine has no state until the first transition, so that first move has nothing to
    // exit and writes only enter lines.
    EXPECT_EQ(machine->CurrentState(), nullptr);
    machine->TransitionTo<HomeState>();
    EXPECT_THAT(journal->lines, ElementsAre("signal enter Home", "enter Home"));
    // The log names the class, HomeState, and not the probe's own Name, which is Home.
    EXPECT_THAT(log.Messages(LogType::Log), ElementsAre("Enter HomeState State!!!"));
    journal->lines.clear();
    machine->TransitionTo<PlayState>();
    EXPECT_THAT(journal->lines,
                ElementsAre("exit Home", "signal exit Home", "signal enter Play", "enter Play"));
    // The log was not cleared with the journal, so the line of the first move is still in front.
    // The two lists are separate, so these checks fix the order within each, not between them.
    EXPECT_THAT(log.Messages(LogType::Log), ElementsAre("Enter HomeState State!!!", "Exit HomeState State!!!",
                                                        "Enter PlayState State!!!"));
    EXPECT_EQ(machine->CurrentState(), play);
}

TEST_F(StateMachineTest, MovingToTheCurrentStateExitsAndEntersItAgain) {
    auto machine = Machine();
    machine->TransitionTo<PlayState>();
    journal->lines.clear();
    log.Clear();
    // Asking for the current state is not a shortcut: it is left and entered again in full.
    machine->TransitionTo<PlayState>();
    EXPECT_THAT(journal->lines,
                ElementsAre("exit Play", "signal exit Play", "signal enter Play", "enter Play"));
    EXPECT_THAT(log.Messages(LogType::Log),
                ElementsAre("Exit PlayState State!!!", "Enter PlayState State!!!"));
}

TEST_F(StateMachineTest, AStateTypeWithoutAStateChangesNothing) {
    auto machine = Machine();
    machine->TransitionTo<HomeState>();
    journal->lines.clear();
    // A valid state type that this machine was never given.
    class Elsewhere : public IState {
        void Enter() override {}
        void Exit() override {}
    };
    machine->TransitionTo<Elsewhere>();
    // A null type is ignored in the same way: no exception, no exit, and Home remains the current
    // state.
    machine->TransitionTo(nullptr);
    EXPECT_TRUE(journal->lines.empty());
    EXPECT_EQ(machine->CurrentState(), home);
}

TEST_F(StateMachineTest, ATransitionFromInsideEnterRunsAtOnceNested) {
    auto machine = Machine();
    machine->TransitionTo<HomeState>();
    // The hook moves the machine on while the outer transition is still inside Play's Enter. The
    // journal line after the inner call shows when control returns.
    play->onEnter = [&] {
        machine->TransitionTo<EndState>();
        journal->lines.push_back("play's enter returns");
    };
    journal->lines.clear();
    log.Clear();
    machine->TransitionTo<PlayState>();
    // Play is exited before its own Enter has returned; the inner move is neither queued nor put
    // off. A state that moves on from Enter must expect its Exit to run in the middle of it.
    EXPECT_THAT(journal->lines,
                ElementsAre("exit Home", "signal exit Home", "signal enter Play", "enter Play", "exit Play",
                            "signal exit Play", "signal enter End", "enter End", "play's enter returns"));
    EXPECT_THAT(log.Messages(LogType::Log),
                ElementsAre("Exit HomeState State!!!", "Enter PlayState State!!!", "Exit PlayState State!!!",
                            "Enter EndState State!!!"));
    // The outer call does not set the current state again once Enter returns, so End, chosen by
    // the inner move, stays.
    EXPECT_EQ(machine->CurrentState(), end);
}

TEST_F(StateMachineTest, AModelReachesItsStateBeforeItIsEntered) {
    auto machine = Machine();
    machine->TransitionTo<EndState>(EndModel{13});
    // The model is handed over even before the enter signal, so handlers of that signal can
    // already rely on it.
    EXPECT_THAT(journal->lines, ElementsAre("model 13", "signal enter End", "enter End"));
    EXPECT_EQ(end->level, 13);
    journal->lines.clear();
    // Play takes no model; a model of another type does not fit End.
    machine->TransitionTo<PlayState>(EndModel{2});
    // The string holds the same digits but is not an EndModel. The refusal comes before anything
    // is exited and before SetModel is called, so the journal stays empty.
    machine->TransitionTo<EndState>(std::string("13"));
    EXPECT_TRUE(journal->lines.empty());
    EXPECT_EQ(machine->CurrentState(), end);
}

TEST_F(StateMachineTest, AFailingExitKeepsTheStateAndAFailingEnterHasMovedOn) {
    auto machine = Machine();
    machine->TransitionTo<HomeState>();
    // Exit comes first in a move, so its exception stops the rest: no signal is sent, nothing is
    // entered and Home stays current.
    home->onExit = [] { throw Engine::InvalidOperationException("stuck"); };
    journal->lines.clear();
    EXPECT_THROW(machine->TransitionTo<PlayState>(), Engine::InvalidOperationException);
    EXPECT_THAT(journal->lines, ElementsAre("exit Home"));
    EXPECT_EQ(machine->CurrentState(), home);

    // The throwing hook is removed, otherwise the second move would fail at the exit again and
    // never reach Play.
    home->onExit = nullptr;
    play->onEnter = [] { throw Engine::InvalidOperationException("broken"); };
    EXPECT_THROW(machine->TransitionTo<PlayState>(), Engine::InvalidOperationException);
    // The current state is changed before Enter is called, so a failure there leaves the machine
    // in Play. It does not go back to Home, which has already been exited.
    EXPECT_EQ(machine->CurrentState(), play);
}

TEST_F(StateMachineTest, AnOverrideOfTheTypeFormServesTheGenericForm) {
    auto machine = Machine<RedirectingMachine>();
    // The generic form passes through the virtual form that takes a type, so the override sees
    // this request and Home becomes Play.
    machine->TransitionTo<HomeState>();
    EXPECT_EQ(machine->CurrentState(), play);
}

TEST_F(StateMachineTest, TheContainerTicksTheMachineWhichTicksATickingState) {
    auto container = Engine::DiContainer::Create();
    container->Bind<Engine::SignalBus>().FromInstance(bus);
    container->Bind<Grundwerk::Scripts::Utilities::LogService::ILogService>().FromInstance(
        std::static_pointer_cast<Grundwerk::Scripts::Utilities::LogService::ILogService>(logService));
    // Two bindings of the same interface are gathered into the list of states that the machine's
    // constructor takes. End is not bound, as this test does not need it.
    container->Bind<IState>().FromInstance(std::static_pointer_cast<IState>(home));
    container->Bind<IState>().FromInstance(std::static_pointer_cast<IState>(play));
    // One shared instance serves both types, so the machine resolved below is the same object the
    // container ticks.
    container->Bind<ProbeMachine, Engine::ITickable>().To<ProbeMachine>().AsSingle();
    container->Start();
    auto machine = container->Resolve<ProbeMachine>();
    // With no current state a tick must do nothing, and it must not fail.
    Frames(2);  // no state yet: nothing ticks
    machine->TransitionTo<HomeState>();
    Frames(2);  // Home does not tick
    EXPECT_EQ(play->ticks, 0);
    machine->TransitionTo<PlayState>();
    Frames(3);
    // One tick per frame: the three frames after the move count, the four before it do not.
    EXPECT_EQ(play->ticks, 3);
    container->Dispose();
}

TEST_F(StateMachineTest, TwoStatesOfOneTypeAreRefused) {
    auto again = std::make_shared<HomeState>(journal);
    // States are looked up by their type, so a second HomeState object would make the lookup
    // ambiguous; the constructor throws instead of keeping one of them.
    EXPECT_THROW(ProbeMachine({home, play, again}, logService, bus), Engine::DuplicateKeyException);
    // A null state has no type to be found by, so it is refused at construction too.
    EXPECT_THROW(ProbeMachine({home, nullptr}, logService, bus), Engine::ArgumentNullException);
}

}  // namespace
}  // namespace Lorvane::Panekit::Panekit::Others::StateMachine
