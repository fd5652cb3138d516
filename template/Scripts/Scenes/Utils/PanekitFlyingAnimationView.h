#pragma once
// Where flying reward icons land.
#include <boost/describe.hpp>

#include <string>

#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/Transform.h"

namespace Lorvane::Panekit::Panekit::Scenes::Utils {

class PanekitFlyingAnimationView : public Engine::Component {
public:
    // The authored target, else this object's own transform (remembered from then on).
    Engine::Transform& TargetFlyingAnimation() {
        if (!targetFlyingAnimation) targetFlyingAnimation = &GetTransform();
        return *targetFlyingAnimation;
    }
    // The currency whose icons land here.
    virtual std::string CurrencyKey() const = 0;

    // Optional.
    Engine::Handle<Engine::Transform> targetFlyingAnimation;

protected:
    PanekitFlyingAnimationView() = default;
    PanekitFlyingAnimationView(const PanekitFlyingAnimationView& other)
        : Component(other), targetFlyingAnimation(other.targetFlyingAnimation) {}

    BOOST_DESCRIBE_CLASS(PanekitFlyingAnimationView, (Engine::Component), (targetFlyingAnimation), (), ())
};

}  // namespace Lorvane::Panekit::Panekit::Scenes::Utils
