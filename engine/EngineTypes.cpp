#include "engine/EngineTypes.h"

#include "engine/Assets/ComponentRegistry.h"
#include "engine/Audio/AudioSource.h"

namespace Engine {

void RegisterEngineTypes() {
    RegisterComponent<AudioSource>();
}

}  // namespace Engine
