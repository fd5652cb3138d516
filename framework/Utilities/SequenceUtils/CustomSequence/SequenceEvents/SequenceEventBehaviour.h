#pragma once
// An event clip's data and step: when the sequence time enters the clip moving forward (or on
// the first evaluation of a graph), the method named by `HandlerKey` is called on the first
// component of `TargetObject` whose type, or whose direct base type, has the key's type name.
// The key is the full type name and the method name joined by a dot ("Game.Door.Open"), split
// at its last dot; empty or "none" (any letter case) calls nothing. With `IsMethodWithParam` the
// method takes one argument, written as text in `ArgValue`.
//
// The call resolved is kept while the key stays the same (and its component lives). A key that
// does not parse, no target object, or no component of the type is an error raised to the player
// (which logs it); errors of the called method are logged and go no further.
#include <memory>
#include <string>

#include <boost/describe/class.hpp>

#include "engine/Scene/GameObject.h"
#include "engine/Scene/Handle.h"
#include "engine/Sequence/SequenceBehaviour.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/SequenceEvents/EventInvocationInfo.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::SequenceEvents {

class SequenceEventBehaviour : public Engine::SequenceBehaviour {
public:
    std::string HandlerKey;
    bool IsMethodWithParam = false;
    // This runtime always plays (it has no editor), so this changes nothing here; it is kept as
    // authored data.
    bool InvokeEventsInEditMode = false;
    // The object whose components are searched: the object bound to the track.
    Engine::Handle<Engine::GameObject> TargetObject;
    std::string ArgValue;
    std::shared_ptr<EventInvocationInfo> invocationInfo;

    void OnBehaviourPlay(const Engine::ClipFrame& frame) override;
    void UpdateDelegates();
    // `currentInfo` again when it was made from this key (and its component lives); else a new
    // resolution, or none without a component.
    std::shared_ptr<EventInvocationInfo> GetInvocationInfo(bool isEnabled, const std::string& methodKey,
                                                           std::shared_ptr<EventInvocationInfo> currentInfo,
                                                           bool methodWithArg);
    // The component and the method name the key names (none and "" when disabled or the key is
    // empty or "none"). Raises FormatException for a key without a type or a method part,
    // InvalidOperationException without a target object or a component of that type.
    void GetBehaviourAndMethod(bool isEnabled, const std::string& key, Engine::Component*& targetBehaviour,
                               std::string& methodName) const;
};
BOOST_DESCRIBE_STRUCT(SequenceEventBehaviour, (),
                      (HandlerKey, IsMethodWithParam, InvokeEventsInEditMode, ArgValue))

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::SequenceEvents
