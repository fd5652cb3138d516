#pragma once
// Layout passes. A rebuild of a subtree runs, over the active objects:
// 1. CalculateLayoutInputHorizontal of every layout element, children before parents;
// 2. SetLayoutHorizontal of every controller, parents before children (on one object, the
//    self-controllers before the groups);
// 3. and 4. the same for the vertical axis.
// Exceptions thrown by a component are logged and the pass goes on.
#include "engine/Scene/GameObject.h"

namespace Engine::UI {

class RectTransform;

namespace LayoutRebuilder {
// Rebuilds the layout under `root` now.
void ForceRebuildLayoutImmediate(RectTransform& root);
// Asks for a rebuild at the next refresh (every layout of the UI is rebuilt then).
void MarkLayoutForRebuild(RectTransform& rect);
// True while a rebuild runs: marking a layout dirty then has no effect.
bool IsRebuildingLayout();
// The passes over a subtree, for the UI system (no guard, no refresh).
void RunPasses(GameObject& root);
}  // namespace LayoutRebuilder

}  // namespace Engine::UI
