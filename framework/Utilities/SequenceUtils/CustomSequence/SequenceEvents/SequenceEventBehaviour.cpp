#include "framework/Utilities/SequenceUtils/CustomSequence/SequenceEvents/SequenceEventBehaviour.h"

#include <cctype>
#include <typeindex>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/TypeRegistry.h"
#include "engine/Runtime/Runtime.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::SequenceEvents {

namespace {

// There is no edit mode in this runtime: the application is always playing.
constexpr bool kApplicationPlaying = true;

bool IsNoKey(const std::string& key) {
    if (key.empty()) return true;
    if (key.size() != 4) return false;
    std::string lower;
    for (char c : key) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "none";
}

// The dotted full name of a component's type, and the full names of its direct bases (as the
// type registry knows them).
bool NamesType(const Engine::Component& component, const std::string& typeName) {
    const Engine::Type type = Engine::TypeRegistry::Instance().Find(std::type_index(typeid(component)));
    if (!type) {
        std::string fullName, shortName;
        Engine::detail::SplitTypeName(Engine::TypeRegistry::Demangle(typeid(component).name()), fullName,
                                      shortName);
        return fullName == typeName;
    }
    if (type->FullName() == typeName) return true;
    for (const Engine::BaseLink& base : type->Bases())
        if (base.Base && base.Base->FullName() == typeName) return true;
    return false;
}

}  // namespace

void SequenceEventBehaviour::OnBehaviourPlay(const Engine::ClipFrame& frame) {
    // Not while the sequence stands still or runs backwards (a resume, a scrub).
    if (!frame.firstFrame && !(frame.deltaTime > 0.0)) return;
    UpdateDelegates();
    if (invocationInfo) invocationInfo->Invoke(IsMethodWithParam, ArgValue);
}

void SequenceEventBehaviour::UpdateDelegates() {
    const bool isEnabled = kApplicationPlaying || InvokeEventsInEditMode;
    invocationInfo = GetInvocationInfo(isEnabled, HandlerKey, invocationInfo, IsMethodWithParam);
}

std::shared_ptr<EventInvocationInfo> SequenceEventBehaviour::GetInvocationInfo(
    bool isEnabled, const std::string& methodKey, std::shared_ptr<EventInvocationInfo> currentInfo,
    bool methodWithArg) {
    if (currentInfo && currentInfo->Key == methodKey && !IsNoKey(methodKey) && currentInfo->TargetBehaviour)
        return currentInfo;
    Engine::Component* target = nullptr;
    std::string methodName;
    GetBehaviourAndMethod(isEnabled, methodKey, target, methodName);
    if (!target) return nullptr;
    const SequenceEventMethod* found = nullptr;
    for (const SequenceEventMethod* method :
         Engine::Runtime::Current().Slot<SequenceEventMethods>().MethodsOf(*target)) {
        if (method->Name != methodName || !method->ReturnsVoid) continue;
        if ((method->ParameterType != nullptr) != methodWithArg) continue;
        found = method;
        break;
    }
    return std::make_shared<EventInvocationInfo>(methodKey, target, found);
}

void SequenceEventBehaviour::GetBehaviourAndMethod(bool isEnabled, const std::string& key,
                                                   Engine::Component*& targetBehaviour,
                                                   std::string& methodName) const {
    targetBehaviour = nullptr;
    methodName.clear();
    if (!isEnabled || IsNoKey(key)) return;
    const size_t dot = key.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == key.size())
        throw Engine::FormatException("Unable to parse callback method: " + key);
    const std::string typeName = key.substr(0, dot);
    Engine::GameObject* target = TargetObject.Get();
    if (!target) throw Engine::InvalidOperationException("No target set for key " + key);
    for (Engine::Component* component : target->GetComponents<Engine::Component>()) {
        if (!NamesType(*component, typeName)) continue;
        targetBehaviour = component;
        methodName = key.substr(dot + 1);
        return;
    }
    throw Engine::InvalidOperationException("Unable to find target behaviour: key " + key + " typename " +
                                            typeName);
}

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::SequenceEvents
