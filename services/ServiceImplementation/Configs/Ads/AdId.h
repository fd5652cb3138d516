#pragma once
// One per-platform text pair of the settings assets (an ad unit, a remote key, a default): the
// game runs on Android, so its text is the Android one without surrounding blanks.
#include <boost/describe.hpp>

#include <string>

namespace ServiceImplementation::Configs::Ads {

class AdId {
public:
    AdId() = default;
    AdId(std::string iosId, std::string androidId) : mIosId(std::move(iosId)), mAndroidId(std::move(androidId)) {}

    // The Android text, trimmed; empty when it is unset.
    std::string Id() const { return AndroidId(); }
    std::string IosId() const;
    std::string AndroidId() const;

    // Two ids are equal when their Ids are.
    bool operator==(const AdId& other) const { return Id() == other.Id(); }

    // Stored in the assets under these names.
    std::string mIosId;
    std::string mAndroidId;

    BOOST_DESCRIBE_CLASS(AdId, (), (mIosId, mAndroidId), (), ())
};

}  // namespace ServiceImplementation::Configs::Ads
