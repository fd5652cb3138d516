#pragma once
#include <boost/describe.hpp>

#include <string>

#include "framework/Utilities/UserData/ILocalData.h"

namespace Rowcraft::APIHandler {

// The table package of the last remote load, kept as saved user data ("LD-BlueprintInfoData").
class BlueprintInfoData : public Grundwerk::Scripts::Interfaces::ILocalData {
public:
    std::string Version;
    // MD5 of the archive, upper-case hexadecimal.
    std::string Hash;
    // Where the archive is downloaded from.
    std::string Url;

    void Init() override {}

    BOOST_DESCRIBE_CLASS(BlueprintInfoData, (Grundwerk::Scripts::Interfaces::ILocalData),
                         (Version, Hash, Url), (), ())
};

}  // namespace Rowcraft::APIHandler
