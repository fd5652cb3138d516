#pragma once
// Maps that configuration assets and scenes store, as a JSON object whose members keep the order
// in which the keys were added (integer keys as their decimal text).
#include <string>

#include "engine/Scene/Handle.h"
#include "engine/UI/Button.h"
#include "framework/Utilities/Extension/Dictionary.h"

namespace Lorvane::Panekit::Panekit::Utils {

// The JSON functions take the map's own type: the JSON library's generic map conversions would
// otherwise be the closer match for a class derived from the dictionary.
template <class Self, class K, class V>
class SerializableMap : public Grundwerk::Scripts::Utilities::Extension::Dictionary<K, V> {
public:
    using Base = Grundwerk::Scripts::Utilities::Extension::Dictionary<K, V>;
    using Base::Base;

    template <class BasicJson>
    friend void to_json(BasicJson& j, const Self& map) {
        Grundwerk::Scripts::Utilities::Extension::to_json(j, static_cast<const Base&>(map));
    }
    template <class BasicJson>
    friend void from_json(const BasicJson& j, Self& map) {
        Grundwerk::Scripts::Utilities::Extension::from_json(j, static_cast<Base&>(map));
    }
};

// The racing rewards of the feature settings, say.
class StringToIntDictionary : public SerializableMap<StringToIntDictionary, std::string, int> {
public:
    using SerializableMap::SerializableMap;
};

// Day number -> whether a locked day may be received early, in the feature settings.
class IntToBooleanMap : public SerializableMap<IntToBooleanMap, int, bool> {
public:
    using SerializableMap::SerializableMap;
};

// Filled by the scene's code until documents can name buttons in a map.
class StringToButtonDictionary
    : public Grundwerk::Scripts::Utilities::Extension::Dictionary<std::string,
                                                                  Engine::Handle<Engine::UI::Button>> {
public:
    using Dictionary::Dictionary;
};

}  // namespace Lorvane::Panekit::Panekit::Utils
