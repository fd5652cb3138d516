#pragma once
// A short message that rises and disappears, shown by screens for feedback ("There is no Ads!").
// The component of the toast object template; its parts are set in the template: three anchors
// a toast can be placed under, the toast itself (hidden when idle) and its text.
#include <boost/describe.hpp>

#include <cstdint>
#include <string>

#include "engine/Scene/Component.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Handle.h"
#include "engine/UI/Text.h"

namespace Lorvane::Panekit::Panekit::Services::Toast {

enum class ToastPosition : int32_t { Bottom = 0, Top = 1, Center = 2 };
BOOST_DESCRIBE_ENUM(ToastPosition, Bottom, Top, Center)

class ToastController final : public Engine::Component {
public:
    // The height the toast rises to (in its anchor's units) and how long that takes.
    static constexpr float RiseHeight = 100.0f;
    static constexpr double RiseSeconds = 1.0;

    // Replaces any toast still showing: the message appears at (offsetX, offsetY) under the
    // anchor of `position` (any value but Top and Center is the bottom), rises to RiseHeight over
    // RiseSeconds of unscaled time (a paused game still animates it) and hides. Errors are
    // swallowed: a toast is never worth failing the caller.
    void ShowToast(const std::string& message, float offsetX = 0.0f, float offsetY = 0.0f,
                   ToastPosition position = ToastPosition::Center);

    const Engine::Handle<Engine::GameObject>& BottomObj() const { return bottomObj; }
    const Engine::Handle<Engine::GameObject>& TopObj() const { return topObj; }
    const Engine::Handle<Engine::GameObject>& CenterObj() const { return centerObj; }
    const Engine::Handle<Engine::GameObject>& ToastObj() const { return toastObj; }
    const Engine::Handle<Engine::UI::Text>& TxtToast() const { return txtToast; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    const Engine::Handle<Engine::GameObject>& AnchorOf(ToastPosition position) const;

    Engine::Handle<Engine::GameObject> bottomObj;
    Engine::Handle<Engine::GameObject> topObj;
    Engine::Handle<Engine::GameObject> centerObj;
    Engine::Handle<Engine::GameObject> toastObj;
    Engine::Handle<Engine::UI::Text> txtToast;

    BOOST_DESCRIBE_CLASS(ToastController, (Engine::Component), (), (),
                         (bottomObj, topObj, centerObj, toastObj, txtToast))
};

}  // namespace Lorvane::Panekit::Panekit::Services::Toast
