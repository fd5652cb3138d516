#include "template/Scripts/Services/Toast/ToastController.h"

#include "engine/Math/Vector3.h"
#include "engine/Scene/Transform.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/RectTransform.h"

namespace Lorvane::Panekit::Panekit::Services::Toast {

const Engine::Handle<Engine::GameObject>& ToastController::AnchorOf(ToastPosition position) const {
    switch (position) {
        case ToastPosition::Top:
            return topObj;
        case ToastPosition::Center:
            return centerObj;
        default:
            return bottomObj;
    }
}

void ToastController::ShowToast(const std::string& message, float offsetX, float offsetY,
                                ToastPosition position) {
    try {
        Engine::GameObject& toast = *toastObj;
        Engine::Transform& transform = toast.GetTransform();
        // Killing without completing: the old toast's end must not hide the new one.
        Engine::Tweens::Kill(transform);
        toast.SetActive(false);
        Engine::Transform& anchor = AnchorOf(position)->GetTransform();
        // A UI object changes parent through its rectangle, which then takes the local position
        // set below as its own; a plain reparent would have it overwritten by the old one.
        if (auto* rect = toast.GetComponent<Engine::UI::RectTransform>())
            rect->SetParent(&anchor, false);
        else
            transform.SetParent(&anchor, false);
        transform.SetLocalPosition(Engine::Vector3(offsetX, offsetY, 0.0f));
        txtToast->SetText(message);
        toast.SetActive(true);
        Engine::Tweens::LocalMoveY(transform, RiseHeight, RiseSeconds)
            .SetUpdate(Engine::TimeKind::Unscaled)
            .OnComplete([toastObj = toastObj] {
                if (Engine::GameObject* shown = toastObj.Get()) shown->SetActive(false);
            });
    } catch (...) {
    }
}

}  // namespace Lorvane::Panekit::Panekit::Services::Toast
