/*
 * Holds a counter clip's listeners as shared, immutable functions, so the copy of the list made
 * for each call copies pointers, not closures.
 */
#include "framework/Utilities/SequenceUtils/CustomSequence/UITextCounter/TextCounterEvent.h"

#include "engine/Kernel/Errors.h"

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::UITextCounter {

void TextCounterEvent::AddListener(std::function<void(float)> listener) {
    if (!listener) throw Engine::ArgumentNullException("listener");
    listeners_.push_back(std::make_shared<const std::function<void(float)>>(std::move(listener)));
}

void TextCounterEvent::Invoke(float value) const {
    // The copy also keeps a listener alive while it runs, even if it clears the list.
    const auto snapshot = listeners_;
    for (const auto& listener : snapshot) (*listener)(value);
}

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::UITextCounter
