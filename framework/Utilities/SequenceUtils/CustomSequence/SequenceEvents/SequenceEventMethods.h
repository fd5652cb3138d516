#pragma once
// The methods that event clips may call, by component type and name: C++ cannot find methods by
// name at run time, so a component type lists those a sequence may call, once per runtime:
//
//     auto& methods = Engine::Runtime::Current().Slot<SequenceEventMethods>();
//     methods.Add("PlaySound", &SoundEmitter::PlaySound);   // void PlaySound(std::string)
//     methods.Add("Burst", &SparkEffect::Burst);            // void Burst()
//
// A method takes no parameter or one (by value or const reference). An event clip names it by
// its component's full type name and its name ("Game.SoundEmitter.PlaySound"); a method listed
// for a base class is a method of every component derived from it. Main thread only.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/TypeRegistry.h"
#include "engine/Scene/Component.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::SequenceEvents {

struct SequenceEventMethod {
    std::string Name;
    // The class that declares it.
    Engine::Type DeclaringType = nullptr;
    // Its one parameter's type, or null for none.
    Engine::Type ParameterType = nullptr;
    bool ReturnsVoid = true;
    // Whether `component` is of the declaring class.
    std::function<bool(const Engine::Component&)> Accepts;
    // Calls it on `component` with `argument` (ignored without a parameter): the parameter's type,
    // or an int for an enumeration parameter. A component of another class is an
    // InvalidCastException, an argument of another type a std::bad_any_cast.
    std::function<void(Engine::Component& component, const std::any& argument)> Call;
};

class SequenceEventMethods {
public:
    SequenceEventMethods() = default;
    SequenceEventMethods(const SequenceEventMethods&) = delete;
    SequenceEventMethods& operator=(const SequenceEventMethods&) = delete;

    // The same name, class and parameter type twice is a DuplicateKeyException; an empty name an
    // ArgumentException.
    template <class C, class R>
    const SequenceEventMethod& Add(std::string name, R (C::*method)());
    template <class C, class R>
    const SequenceEventMethod& Add(std::string name, R (C::*method)() const);
    template <class C, class R, class P>
    const SequenceEventMethod& Add(std::string name, R (C::*method)(P));
    template <class C, class R, class P>
    const SequenceEventMethod& Add(std::string name, R (C::*method)(P) const);

    // The methods `component` has (of its class and its bases), in the order they were added.
    std::vector<const SequenceEventMethod*> MethodsOf(const Engine::Component& component) const;

private:
    template <class C, class R, class P, class F>
    const SequenceEventMethod& AddCall(std::string name, F call);
    const SequenceEventMethod& Store(SequenceEventMethod method);

    // Entries keep their addresses: resolved calls point at them.
    std::vector<std::unique_ptr<const SequenceEventMethod>> methods_;
};

template <class C, class R, class P, class F>
const SequenceEventMethod& SequenceEventMethods::AddCall(std::string name, F call) {
    static_assert(std::is_base_of_v<Engine::Component, C>, "Event clips call methods of components");
    SequenceEventMethod method;
    method.Name = std::move(name);
    method.DeclaringType = Engine::TypeOf<C>();
    if constexpr (!std::is_void_v<P>) method.ParameterType = Engine::TypeOf<std::remove_cvref_t<P>>();
    method.ReturnsVoid = std::is_void_v<R>;
    method.Accepts = [](const Engine::Component& component) {
        return dynamic_cast<const C*>(&component) != nullptr;
    };
    method.Call = [call](Engine::Component& component, const std::any& argument) {
        auto* target = dynamic_cast<C*>(&component);
        if (!target)
            throw Engine::InvalidCastException("The component is not a " + Engine::TypeOf<C>()->FullName() +
                                               ".");
        if constexpr (std::is_void_v<P>) {
            (void)argument;
            call(*target);
        } else {
            using V = std::remove_cvref_t<P>;
            if constexpr (std::is_enum_v<V>)
                call(*target, static_cast<V>(std::any_cast<int>(argument)));
            else
                call(*target, std::any_cast<const V&>(argument));
        }
    };
    return Store(std::move(method));
}

template <class C, class R>
const SequenceEventMethod& SequenceEventMethods::Add(std::string name, R (C::*method)()) {
    return AddCall<C, R, void>(std::move(name), [method](C& target) { (target.*method)(); });
}
template <class C, class R>
const SequenceEventMethod& SequenceEventMethods::Add(std::string name, R (C::*method)() const) {
    return AddCall<C, R, void>(std::move(name), [method](C& target) { (target.*method)(); });
}
template <class C, class R, class P>
const SequenceEventMethod& SequenceEventMethods::Add(std::string name, R (C::*method)(P)) {
    return AddCall<C, R, P>(std::move(name), [method](C& target, const std::remove_cvref_t<P>& value) {
        (target.*method)(value);
    });
}
template <class C, class R, class P>
const SequenceEventMethod& SequenceEventMethods::Add(std::string name, R (C::*method)(P) const) {
    return AddCall<C, R, P>(std::move(name), [method](C& target, const std::remove_cvref_t<P>& value) {
        (target.*method)(value);
    });
}

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::SequenceEvents
