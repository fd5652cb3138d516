#pragma once

namespace Core {
// Registers the service layer's types, after those of the layers below it. Idempotent.
void RegisterServicesTypes();
}  // namespace Core
