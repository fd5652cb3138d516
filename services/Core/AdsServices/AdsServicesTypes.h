#pragma once

namespace Core::AdsServices {
// Registers the ad contracts, records, signals and dummy services. Idempotent.
void RegisterAdsServicesTypes();
}  // namespace Core::AdsServices
