#pragma once
// Reward icons that burst out of where a reward came from and fly one after another to a target
// on the UI overlay of the current scene: pooled icons, unscaled time (they play while the game
// is paused). The work ends with the scene's root canvas.
#include <memory>
#include <optional>
#include <string>

#include "engine/Kernel/Task.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Handle.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/RectTransform.h"
#include "framework/AssetLibrary/IGameAssets.h"
#include "framework/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "framework/UIModule/ScreenFlow/Managers/ScreenManager.h"

namespace Lorvane::Panekit::Panekit::Services {

class PanekitFlyingAnimationController {
public:
    static constexpr const char* DefaultItemAssetName = "PanekitFlyingAnimationItem";

    PanekitFlyingAnimationController(
        std::shared_ptr<Grundwerk::Scripts::UIModule::ScreenFlow::Managers::ScreenManager> screenManager,
        std::shared_ptr<Grundwerk::Scripts::AssetLibrary::IGameAssets> gameAssets);

    // Length of the burst, stagger between two icons leaving, oscillations and elasticity of the
    // burst.
    float FlyPunchTime = 0.5f;
    float DelayFlyTargetTimePerItem = 0.08f;
    int FlyPunchVibrator = 2;
    float FlyElasticPositionScale = 0.5f;

    // Between minAmount and maxAmount - 1 icons (exactly minAmount when the two are equal) fly
    // from the start rectangle to `target`, or to the first active T under the root canvas; with
    // neither, or without a start rectangle, nothing happens. Completes one stagger and timeAnim
    // after the burst; the last icons may still be flying then. A failed icon load fails the task.
    template <class T>
    Engine::Task<> PlayAnimation(Engine::Handle<Engine::UI::RectTransform> startPointRect, int minAmount = 6,
                                 int maxAmount = 10, float timeAnim = 1.0f,
                                 Engine::Handle<Engine::Transform> target = {},
                                 std::string itemAssetName = {}, float flyPunchPositionFactor = 0.3f);

private:
    struct Flight {
        Engine::Vector3 endPoint;
        Engine::Handle<Engine::UI::RectTransform> start;
        Engine::Handle<Grundwerk::Scripts::UIModule::ScreenFlow::Managers::RootUICanvas> canvas;
        int count = 0;
        float timeAnim = 1.0f;
        std::string itemAssetName;
        float punchFactor = 0.3f;
        float punchTime = 0.5f, stagger = 0.08f, elasticity = 0.5f;
        int vibrato = 2;
    };
    Engine::Handle<Grundwerk::Scripts::UIModule::ScreenFlow::Managers::RootUICanvas> RootCanvas() const;
    Engine::Task<> Play(std::optional<Engine::Vector3> endPoint,
                        Engine::Handle<Engine::UI::RectTransform> start, int minAmount, int maxAmount,
                        float timeAnim, std::string itemAssetName, float flyPunchPositionFactor);
    static Engine::Task<> Fly(std::shared_ptr<Grundwerk::Scripts::AssetLibrary::IGameAssets> gameAssets,
                              Flight flight);

    std::shared_ptr<Grundwerk::Scripts::UIModule::ScreenFlow::Managers::ScreenManager> screenManager_;
    std::shared_ptr<Grundwerk::Scripts::AssetLibrary::IGameAssets> gameAssets_;
};

template <class T>
Engine::Task<> PanekitFlyingAnimationController::PlayAnimation(
    Engine::Handle<Engine::UI::RectTransform> startPointRect, int minAmount, int maxAmount, float timeAnim,
    Engine::Handle<Engine::Transform> target, std::string itemAssetName, float flyPunchPositionFactor) {
    std::optional<Engine::Vector3> endPoint;
    if (target) {
        endPoint = target->Position();
    } else if (auto canvas = RootCanvas()) {
        // Hidden targets are not searched.
        for (T* view : canvas->template GetComponentsInChildren<T>(false)) {
            if (!view->IsActiveAndEnabled()) continue;
            endPoint = view->TargetFlyingAnimation().Position();
            break;
        }
    }
    return Play(endPoint, startPointRect, minAmount, maxAmount, timeAnim, std::move(itemAssetName),
                flyPunchPositionFactor);
}

}  // namespace Lorvane::Panekit::Panekit::Services
