#include "engine/EngineTypes.h"

#include "engine/Assets/ComponentRegistry.h"
#include "engine/Audio/AudioSource.h"
#include "engine/UI/Image.h"

namespace Engine {

void RegisterEngineTypes() {
    RegisterComponent<AudioSource>();
    // Prefabs show pictures (the framework's loading spinner).
    RegisterComponent<UI::Image>();
}

}  // namespace Engine
