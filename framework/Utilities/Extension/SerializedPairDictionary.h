#pragma once
// A dictionary whose stored form is two parallel lists, `keyData` and `valueData`. The
// serialisation hooks bring the two forms in line: OnBeforeSerialize (before the stored fields
// are written) refills the lists from the dictionary, OnAfterDeserialize (after they are read)
// refills the dictionary from the lists. Between the hooks the two forms do not follow each other.
// A concrete subclass fixes the key and value types and is what the serialisation layer knows.
#include <boost/describe.hpp>

#include <cstddef>
#include <vector>

#include "framework/Utilities/Extension/Dictionary.h"

namespace Grundwerk::Scripts::Utilities::Extension {

template <class TKey, class TValue>
class SerializedPairDictionary : public Dictionary<TKey, TValue> {
public:
    std::vector<TKey> keyData;
    std::vector<TValue> valueData;

    // Clears both lists, then appends every entry in the dictionary's enumeration order.
    void FlattenToLists() {
        keyData.clear();
        valueData.clear();
        for (const auto& [key, value] : *this) {
            keyData.push_back(key);
            valueData.push_back(value);
        }
    }

    // Clears the dictionary, then sets keyData[i] to valueData[i] for every position both lists
    // have (a repeated key keeps its last value). A none key fails with a null-argument error,
    // with the entries before it in place.
    void RebuildFromLists() {
        this->Clear();
        const std::size_t n = keyData.size() < valueData.size() ? keyData.size() : valueData.size();
        for (std::size_t i = 0; i < n; ++i) this->Set(keyData[i], valueData[i]);
    }

    void OnBeforeSerialize() { FlattenToLists(); }
    void OnAfterDeserialize() { RebuildFromLists(); }

protected:
    SerializedPairDictionary() = default;

    BOOST_DESCRIBE_CLASS(SerializedPairDictionary, (), (keyData, valueData), (), ())
};

}  // namespace Grundwerk::Scripts::Utilities::Extension
