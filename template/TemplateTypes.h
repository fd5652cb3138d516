#pragma once

namespace Lorvane::Panekit {
// Registers the template's types, after those of the layers below it. Idempotent.
void RegisterTemplateTypes();
}  // namespace Lorvane::Panekit
