#pragma once

namespace ServiceImplementation::AdsServices::ConsentInformation {

class IConsentInformation {
public:
    virtual ~IConsentInformation() = default;
    // Asks for the user's privacy consent.
    virtual void Request() = 0;
};

}  // namespace ServiceImplementation::AdsServices::ConsentInformation
