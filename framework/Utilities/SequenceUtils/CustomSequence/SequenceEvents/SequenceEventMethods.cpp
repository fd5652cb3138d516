#include "framework/Utilities/SequenceUtils/CustomSequence/SequenceEvents/SequenceEventMethods.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::SequenceEvents {

const SequenceEventMethod& SequenceEventMethods::Store(SequenceEventMethod method) {
    if (method.Name.empty()) throw Engine::ArgumentException("An event method needs a name.", "name");
    for (const auto& known : methods_)
        if (known->Name == method.Name && known->DeclaringType == method.DeclaringType &&
            known->ParameterType == method.ParameterType)
            throw Engine::DuplicateKeyException(method.DeclaringType->FullName() + "." + method.Name);
    methods_.push_back(std::make_unique<const SequenceEventMethod>(std::move(method)));
    return *methods_.back();
}

std::vector<const SequenceEventMethod*> SequenceEventMethods::MethodsOf(
    const Engine::Component& component) const {
    std::vector<const SequenceEventMethod*> found;
    for (const auto& method : methods_)
        if (method->Accepts(component)) found.push_back(method.get());
    return found;
}

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::SequenceEvents
