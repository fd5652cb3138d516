#pragma once
// A time machine clip: a marker, a jump to a time or to a marker of its track, or a pause mark.
// The clip's fields are the author's values; a playing clip gets a copy whose `clipExecuted`
// starts false.
#include <string>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "engine/Sequence/SequenceBehaviour.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::TimeMachine {

enum class TimeMachineAction : int { Marker = 0, JumpToTime = 1, JumpToMarker = 2, Pause = 3 };
BOOST_DESCRIBE_ENUM(TimeMachineAction, Marker, JumpToTime, JumpToMarker, Pause)

enum class Condition : int { Always = 0, Never = 1 };
BOOST_DESCRIBE_ENUM(Condition, Always, Never)

class TimeMachineBehaviour : public Engine::SequenceBehaviour {
public:
    TimeMachineAction action = TimeMachineAction::Marker;
    Condition condition = Condition::Always;
    std::string markerToJumpTo;
    std::string markerLabel;
    // Seconds; zero or more (another value refuses the asset).
    float timeToJumpTo = 0.0f;
    bool clipExecuted = false;

    bool ConditionMet() const { return condition == Condition::Always; }
    void ReadFields(const Engine::Json::Value& fields) override;
};
BOOST_DESCRIBE_STRUCT(TimeMachineBehaviour, (),
                      (action, condition, markerToJumpTo, markerLabel, timeToJumpTo))

// Makes a clip's playing behaviour from the author's values.
class TimeMachineClip {
public:
    static std::shared_ptr<Engine::SequenceBehaviour> CreatePlayable(const Engine::SequenceClip& clip);
};

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::TimeMachine
