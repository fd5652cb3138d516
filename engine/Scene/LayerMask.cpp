/*
 * Translates between layer numbers, names and bit masks using the name table held by the current
 * Runtime's scene system. Nothing is cached here, so a rename shows in the next lookup.
 */
#include "engine/Scene/LayerMask.h"

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/SceneSystem.h"

namespace Engine::LayerMask {

std::string LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Runtime::Current().Scenes().LayerName(layer);
}

int NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty name, so an empty search would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (Runtime::Current().Scenes().LayerName(i) == name) return i;
    return -1;
}

// Layers 2 and 5 give 4 | 32 = 36; a repeated name changes nothing.
int GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (auto name : names)
        if (const int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

void SetLayerName(int layer, std::string name) {
    if (layer < 8 || layer > 31)
        throw ArgumentOutOfRangeException("layer", std::to_string(layer),
                                          "Only the layers 8 to 31 can be named.");
    Runtime::Current().Scenes().LayerName(layer) = std::move(name);
}

}  // namespace Engine::LayerMask
