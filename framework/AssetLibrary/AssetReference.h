#pragma once
// Serialisable references to catalogue entries: an asset by GUID, and a label.
#include <boost/describe.hpp>

#include <string>

namespace Grundwerk::Scripts::AssetLibrary {

// One catalogue entry by its GUID; its runtime key is the GUID text.
class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string guid) : m_AssetGUID(std::move(guid)) {}
    virtual ~AssetReference() = default;
    AssetReference(const AssetReference&) = default;
    AssetReference& operator=(const AssetReference&) = default;

    const std::string& AssetGUID() const { return m_AssetGUID; }
    const std::string& RuntimeKey() const { return m_AssetGUID; }
    // The GUID text reads as a GUID.
    bool RuntimeKeyIsValid() const;
    // "[" + GUID + "]", as the reference is named in messages.
    std::string ToString() const;

private:
    std::string m_AssetGUID;
    BOOST_DESCRIBE_CLASS(AssetReference, (), (), (), (m_AssetGUID))
};

// A label of the catalogue; its runtime key is the label text.
struct AssetLabelReference {
    std::string labelString;

    const std::string& RuntimeKey() const { return labelString; }
    bool RuntimeKeyIsValid() const { return !labelString.empty(); }
};
BOOST_DESCRIBE_STRUCT(AssetLabelReference, (), (labelString))

// Throws the catalogue's InvalidKeyException "RuntimeKey is not valid for '<reference>'." when the
// reference's runtime key is not valid.
void CheckRuntimeKey(const AssetReference& reference);

}  // namespace Grundwerk::Scripts::AssetLibrary
