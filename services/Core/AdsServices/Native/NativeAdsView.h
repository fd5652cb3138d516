#pragma once
// Native ads: a view with the widgets a native ad would fill, and the service that would fill
// it. Drawing native ads is not done by this system: no implementation of the service exists.
#include <boost/describe.hpp>

#include <memory>

#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"

namespace Core::AdsServices::Native {

class NativeAdsView;

class INativeAdsService {
public:
    virtual ~INativeAdsService() = default;
    virtual void DrawNativeAds(NativeAdsView& nativeAdsView) = 0;
};

class NativeAdsView final : public Engine::Component {
public:
    const Engine::Handle<Engine::UI::RawImage>& IconImage() const { return iconImage; }
    const Engine::Handle<Engine::UI::RawImage>& AdChoicesImage() const { return adChoicesImage; }
    const Engine::Handle<Engine::UI::Text>& HeadlineText() const { return headlineText; }
    const Engine::Handle<Engine::UI::Text>& AdvertiserText() const { return advertiserText; }
    const Engine::Handle<Engine::UI::Text>& CallToActionText() const { return callToActionText; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Handle<Engine::UI::RawImage> iconImage;
    Engine::Handle<Engine::UI::RawImage> adChoicesImage;
    Engine::Handle<Engine::UI::Text> headlineText;
    Engine::Handle<Engine::UI::Text> advertiserText;
    Engine::Handle<Engine::UI::Text> callToActionText;
    std::shared_ptr<INativeAdsService> nativeAdsService;

    BOOST_DESCRIBE_CLASS(NativeAdsView, (Engine::Component), (), (),
                         (iconImage, adChoicesImage, headlineText, advertiserText, callToActionText))
};

}  // namespace Core::AdsServices::Native
