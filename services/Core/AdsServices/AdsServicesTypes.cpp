/*
 * Enters the ad enumerations, records, interfaces, signals and dummy services into the engine's
 * type registry. The public function runs the whole list through a function-local static, so
 * repeated calls cost only a check. A type added to the ad services needs its own line here,
 * except a lifecycle signal, which is picked up from AdsSignalTypes.
 */
#include "services/Core/AdsServices/AdsServicesTypes.h"

#include <boost/mp11.hpp>

#include "engine/Assets/ComponentRegistry.h"
#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/TypeRegistry.h"
#include "services/Core/AdsServices/AdInfo.h"
#include "services/Core/AdsServices/AdNetwork.h"
#include "services/Core/AdsServices/AdsPositions.h"
#include "services/Core/AdsServices/CollapsibleBanner/ICollapsibleBannerAd.h"
#include "services/Core/AdsServices/DummyAdServices.h"
#include "services/Core/AdsServices/IAdServices.h"
#include "services/Core/AdsServices/Native/NativeAdsView.h"
#include "services/Core/AdsServices/Signals/AdsSignals.h"
#include "services/ServiceImplementation/AdsServices/AdRevenueTracker/IAdRevenueTracker.h"
#include "services/ServiceImplementation/AdsServices/ConsentInformation/IConsentInformation.h"
#include "services/ServiceImplementation/AdsServices/IAdLoadService.h"
#include "services/ServiceImplementation/AdsServices/Signal/AppStateChangeSignal.h"

namespace Core::AdsServices {

namespace {

void RegisterAll() {
    Engine::Register<BannerAdsPosition>();
    Engine::Register<AdViewPosition>();
    Engine::Register<AdNetwork>();
    Engine::Register<BannerAdNetwork>();
    Engine::Register<InterstitialAdNetwork>();
    Engine::Register<RewardedAdNetwork>();
    Engine::Register<RewardedInterstitialAdNetwork>();
    Engine::Register<ConsentStatus>();
    Engine::Register<AdInfo>();
    Engine::Register<ErrorInfo>();

    Engine::Register<IAdServices>();
    Engine::Register<IAOAAdService>();
    Engine::Register<IMRECAdService>();
    Engine::Register<IBackFillAdsService>();
    Engine::Register<CollapsibleBanner::ICollapsibleBannerAd>();
    Engine::Register<Native::INativeAdsService>();
    Engine::RegisterComponent<Native::NativeAdsView>();

    Engine::Register<Signals::BaseAdsSignal>();
    // Each signal type is wrapped in mp_identity because mp_for_each creates a value of each list
    // element. Signals such as BannerAdLoadFailedSignal have no default constructor, so the bare
    // list would not compile; the lambda unwraps the type again and no signal is ever built.
    boost::mp11::mp_for_each<boost::mp11::mp_transform<boost::mp11::mp_identity, Signals::AdsSignalTypes>>(
        [](auto signal) { Engine::Register<typename decltype(signal)::type>(); });

    // Base ties each dummy to the interface it implements. IMRECAdService and INativeAdsService
    // get no dummy here.
    Engine::RegisterInjectable<DummyAdServiceIml>().Base<IAdServices>();
    Engine::RegisterInjectable<DummyAOAAdServiceIml>().Base<IAOAAdService>();
    Engine::RegisterInjectable<DummyIBackFillService>().Base<IBackFillAdsService>();
    Engine::RegisterInjectable<DummyCollapsibleBannerAdAdService>()
        .Base<CollapsibleBanner::ICollapsibleBannerAd>();

    using namespace ServiceImplementation::AdsServices;
    Engine::Register<IAdLoadService>();
    Engine::Register<ConsentInformation::IConsentInformation>();
    Engine::Register<AdRevenueTracker::IAdRevenueTracker>();
    Engine::Register<Signal::AppStateChangeSignal>();
}

}  // namespace

void RegisterAdsServicesTypes() {
    // The comma expression runs RegisterAll and then yields true. The language initialises a local
    // static once, even when threads race to it; if RegisterAll throws, the static stays
    // uninitialised and the next call runs the whole list again.
    static const bool registered = (RegisterAll(), true);
    (void)registered;
}

}  // namespace Core::AdsServices
