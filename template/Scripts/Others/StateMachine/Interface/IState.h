#pragma once
#include <boost/describe.hpp>

namespace Lorvane::Snapfolk::Others::StateMachine::Interface {

// A state of a state machine: entered when it becomes current, exited when left.
class IState {
public:
    virtual ~IState() = default;
    virtual void Enter() = 0;
    virtual void Exit() = 0;

    BOOST_DESCRIBE_CLASS(IState, (), (), (), ())
};

// A state that is given a model just before it is entered by a model-carrying transition. (A
// class template cannot share the plain interface's name in C++.) The base is virtual so that a
// state may also reach IState through a base class of its own.
template <class TModel>
class IStateWithModel : public virtual IState {
public:
    virtual void SetModel(TModel model) = 0;
};

}  // namespace Lorvane::Snapfolk::Others::StateMachine::Interface
