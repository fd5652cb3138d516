#pragma once
// Following a reactive value with a rich-text label.
#include <string>

#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Observable.h"
#include "engine/Scene/Handle.h"
#include "engine/UI/Text.h"
#include "framework/Utilities/Extension/ValueText.h"

namespace Grundwerk::Scripts::Utilities::Extension::ReactiveTextExtension {

// Writes every text the source reports into the label (a reactive property reports its current
// one at once) until the returned subscription, which the caller owns, is disposed. Once the
// label has been destroyed the texts are dropped.
Engine::Subscription SubscribeToText(const Engine::IObservable<std::string>& source, Engine::UI::Text& text);

// The same with the text form of each value: numbers in their shortest round-trip form,
// booleans as True/False, enum values by name, none as the empty text.
template <class T>
Engine::Subscription SubscribeToText(const Engine::IObservable<T>& source, Engine::UI::Text& text) {
    Engine::Handle<Engine::UI::Text> label(&text);
    return source.Subscribe([label](const T& value) {
        if (Engine::UI::Text* target = label.Get()) target->SetText(detail::TextOrEmpty(value));
    });
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::ReactiveTextExtension
