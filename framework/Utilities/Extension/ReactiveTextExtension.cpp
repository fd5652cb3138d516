/*
 * Feeds a text source into a label through a handle, looked up again for each value because the
 * subscription can outlive the label.
 */
#include "framework/Utilities/Extension/ReactiveTextExtension.h"

namespace Grundwerk::Scripts::Utilities::Extension::ReactiveTextExtension {

Engine::Subscription SubscribeToText(const Engine::IObservable<std::string>& source, Engine::UI::Text& text) {
    Engine::Handle<Engine::UI::Text> label(&text);
    return source.Subscribe([label](const std::string& value) {
        if (Engine::UI::Text* target = label.Get()) target->SetText(value);
    });
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::ReactiveTextExtension
