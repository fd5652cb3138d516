#pragma once

namespace Lorvane::Panekit::Panekit::Services {
// Registers the template's feedback and time services: sound, toast, internet and world time.
// Idempotent.
void RegisterPanekitServicesTypes();
}  // namespace Lorvane::Panekit::Panekit::Services
