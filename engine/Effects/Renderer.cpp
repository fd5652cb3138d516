/*
 * Keeps the points of a line and gives bounds-checked access to them: getter and setter share one
 * index check, so a bad index throws before the vector is touched.
 */
#include "engine/Effects/Renderer.h"

#include "engine/Kernel/Errors.h"

namespace Engine {

void LineRenderer::SetPositionCount(int count) {
    if (count < 0)
        throw ArgumentOutOfRangeException("count", std::to_string(count), "The count is 0 or more.");
    // Growing keeps the existing points and appends zeros; shrinking drops points from the end.
    positions_.resize(static_cast<size_t>(count), Vector3::Zero());
}

void LineRenderer::CheckIndex(int index) const {
    if (index < 0 || index >= PositionCount())
        throw ArgumentOutOfRangeException(
            "index", std::to_string(index),
            "The index must be below the position count " + std::to_string(PositionCount()) + ".");
}

Vector3 LineRenderer::GetPosition(int index) const {
    CheckIndex(index);
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    CheckIndex(index);
    positions_[static_cast<size_t>(index)] = position;
}

}  // namespace Engine
