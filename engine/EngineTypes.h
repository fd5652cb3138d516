#pragma once

namespace Engine {
// Registers the engine's types that shipped assets name (components prefabs may hold).
// Called by the layers above before they compose anything; calling it again does nothing new.
void RegisterEngineTypes();
}  // namespace Engine
