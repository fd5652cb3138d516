/*
 * Keeps one registered base stacker and a sorted list of handles to overlay stackers, both held
 * per runtime. Enabling a base registers it and rebuilds the list from a search of the loaded
 * objects. Enabling an overlay adds it to the registered base's list; with no base yet it does
 * nothing, because the base's own search finds it later.
 */
#include "framework/UIModule/Utilities/UIStuff/CameraStacker.h"

#include <algorithm>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Log.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/Object.h"

namespace Grundwerk::Scripts::UIModule::Utilities::UIStuff {

struct CameraStacker::Registry {
    Engine::Handle<CameraStacker> baseCamera;
    std::vector<Engine::Handle<CameraStacker>> stackers;
};

CameraStacker::Registry& CameraStacker::Registered() {
    return Engine::Runtime::Current().Slot<Registry>();
}

std::vector<Engine::Handle<CameraStacker>>& CameraStacker::Stack() {
    return Registered().stackers;
}

CameraStacker* CameraStacker::BaseCamera() {
    return Registered().baseCamera.Get();
}

const std::vector<Engine::Handle<CameraStacker>>& CameraStacker::CameraStackers() {
    return Stack();
}

namespace {
void SortByOrder(std::vector<Engine::Handle<CameraStacker>>& stackers) {
    std::stable_sort(stackers.begin(), stackers.end(), [](const auto& a, const auto& b) {
        // A handle whose stacker is gone counts as order 0 instead of being followed. Orders 2, 0,
        // 0 sort to 0, 0, 2, with the two zeros keeping their earlier sequence.
        const int left = a.Get() ? a->orderInCameraStack : 0;
        const int right = b.Get() ? b->orderInCameraStack : 0;
        return left < right;
    });
}
}  // namespace

void CameraStacker::CheckBase() const {
    if (!isBaseCameraStack)
        throw Engine::InvalidOperationException("Camera stack should be updated by the base camera!");
}

void CameraStacker::OnEnable() {
    // Found before anything else because a base's search leaves out stackers without a camera.
    if (!curCamera) curCamera = GetComponent<Engine::Camera>();
    Engine::Handle<CameraStacker>& baseCamera = Registered().baseCamera;
    if (isBaseCameraStack) {
        CameraStacker* registered = baseCamera.Get();
        if (registered && registered != this) Engine::Debug::LogWarning("Have 2 camera base on scene");
        baseCamera = this;
        UpdateCameraStack();
    } else if (CameraStacker* base = baseCamera.Get()) {
        base->AddToCameraStack(*this);
    }
}

void CameraStacker::OnDisable() {
    Engine::Handle<CameraStacker>& baseCamera = Registered().baseCamera;
    // Only the registered base may empty the list: a base that another one has replaced must not
    // wipe its successor's overlays.
    if (baseCamera.Get() == this) {
        baseCamera.Reset();
        Stack().clear();
    }
}

void CameraStacker::UpdateCameraStack() {
    CheckBase();
    std::vector<Engine::Handle<CameraStacker>> found;
    for (CameraStacker* stacker : Engine::Object::FindObjectsOfType<CameraStacker>())
        if (stacker != this && stacker->IsActiveAndEnabled() && stacker->curCamera)
            found.emplace_back(stacker);
    SortByOrder(found);
    // The same stackers in the same order need no update.
    if (found == Stack()) return;
    Stack() = std::move(found);
    UpdateCameraStackInternal();
}

void CameraStacker::AddToCameraStack(CameraStacker& stacker) {
    CheckBase();
    auto& stack = Stack();
    const Engine::Handle<CameraStacker> handle(&stacker);
    // A stacker that the base's search found, or that was enabled before, is already listed and
    // must not appear twice.
    if (std::find(stack.begin(), stack.end(), handle) != stack.end()) return;
    stack.push_back(handle);
    SortByOrder(stack);
    UpdateCameraStackInternal();
}

void CameraStacker::UpdateCameraStackInternal() {
    CheckBase();
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities::UIStuff
