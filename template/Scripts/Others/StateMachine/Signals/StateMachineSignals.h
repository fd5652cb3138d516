/*
 * Carries the two announcements of a state change, each holding a shared pointer, so the state
 * outlives any handler still using the signal.
 */
#pragma once
#include <boost/describe.hpp>

#include <memory>

#include "template/Scripts/Others/StateMachine/Interface/IState.h"

namespace Lorvane::Panekit::Panekit::Others::StateMachine::Signals {

// The state just made current.
struct OnStateEnterSignal {
    std::shared_ptr<Snapfolk::Others::StateMachine::Interface::IState> State;
};
// Lists State for Boost.Describe; a field added to the struct stays invisible to reflection until
// named here.
BOOST_DESCRIBE_STRUCT(OnStateEnterSignal, (), (State))

// The state just left.
struct OnStateExitSignal {
    std::shared_ptr<Snapfolk::Others::StateMachine::Interface::IState> State;
};
BOOST_DESCRIBE_STRUCT(OnStateExitSignal, (), (State))

}  // namespace Lorvane::Panekit::Panekit::Others::StateMachine::Signals
