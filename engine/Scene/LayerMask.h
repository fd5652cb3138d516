#pragma once
// Layer names and masks. Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and
// 5 "UI" are built in; the others can be named.
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine::LayerMask {

// The name of a layer 0..31 (empty when unnamed or out of range).
std::string LayerToName(int layer);
// The layer with this name, or -1.
int NameToLayer(std::string_view name);
// The mask of the named layers; unknown names add nothing.
int GetMask(std::initializer_list<std::string_view> names);
// Names a layer 8..31; others throw ArgumentOutOfRangeException.
void SetLayerName(int layer, std::string name);

}  // namespace Engine::LayerMask
