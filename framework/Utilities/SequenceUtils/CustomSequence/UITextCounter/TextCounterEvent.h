#pragma once
// The listeners of a text counter's shown value. They belong to the clip's data, as listeners an
// author assigns in a sequence do: a playing clip's copy of its template calls them too.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::UITextCounter {

class TextCounterEvent {
public:
    // An empty listener throws ArgumentNullException.
    void AddListener(std::function<void(float)> listener);
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }
    // Over a snapshot: a listener may add or remove listeners.
    void Invoke(float value) const;

private:
    std::vector<std::shared_ptr<const std::function<void(float)>>> listeners_;
};

}  // namespace Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::UITextCounter
