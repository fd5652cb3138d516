#pragma once
// Labels by key (filled by the scene's code), with counting animations of their numbers.
#include <functional>
#include <string>

#include "engine/Scene/Handle.h"
#include "engine/UI/Text.h"
#include "framework/Utilities/Extension/Dictionary.h"

namespace Lorvane::Panekit::Panekit::Utils {

class StringToTextDictionary
    : public Grundwerk::Scripts::Utilities::Extension::Dictionary<std::string,
                                                                  Engine::Handle<Engine::UI::Text>> {
public:
    using Dictionary::Dictionary;

    // For each key: counts from the last value shown for it (0 the first time) to its final
    // value over `duration` (scaled time), showing contentFunc(value) on its label, and remembers
    // the final. A key without a label is a KeyNotFoundException, raised before anything starts.
    void SetReward(const Grundwerk::Scripts::Utilities::Extension::Dictionary<std::string, int>& finalValue,
                   std::function<std::string(int)> contentFunc, float duration = 0.5f);
    // The next SetReward counts from 0 again.
    void Reset() { lastValues_.Clear(); }

private:
    Grundwerk::Scripts::Utilities::Extension::Dictionary<std::string, int> lastValues_;
};

}  // namespace Lorvane::Panekit::Panekit::Utils
