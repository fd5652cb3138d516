#pragma once
// Pointer events on world objects: once per frame, after input is sampled, a new press is cast
// through the main camera; the collider it hits (unless the UI takes the press) receives
// OnMouseDown, then OnMouseDrag every frame while that press lasts, and OnMouseUp (and
// OnMouseUpAsButton when released over it) on release. Owned by the scene system.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Kernel/Disposable.h"
#include "engine/Math/Vector2.h"
#include "engine/Scene/Collider.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Handle.h"

namespace Engine {

class PointerDispatcher {
public:
    void Dispatch();
    void Reset();

    Subscription AddPressInterceptor(std::function<bool(Vector2)> takesPress, int order);
    bool InterceptorsTakePress(Vector2 screenPoint) const;

    // The object the current press began on (empty when none).
    Handle<GameObject> PressedObject() const { return pressed_; }

private:
    Collider* ColliderUnderPointer(Vector2 screenPoint) const;
    void Send(GameObject& target, void (Component::*callback)());

    struct Interceptor {
        int order;
        uint64_t seq;
        std::function<bool(Vector2)> fn;
        bool alive = true;
    };
    std::vector<std::shared_ptr<Interceptor>> interceptors_;
    uint64_t nextSeq_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    Handle<GameObject> pressed_;
    Handle<Collider> pressedCollider_;
    bool pressActive_ = false;
};

}  // namespace Engine
