/*
 * Makes the audio source and 2D box collider components known to the component registry.
 */
#include "engine/EngineTypes.h"

#include "engine/Assets/ComponentRegistry.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Scene/BoxCollider2D.h"

namespace Engine {

void RegisterEngineTypes() {
    RegisterComponent<AudioSource>();
    RegisterComponent<BoxCollider2D>();
}

}  // namespace Engine
