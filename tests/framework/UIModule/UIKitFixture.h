#pragma once
// A catalogue over scratch resources, the asset service on it, a container that knows the asset
// service, and an overlay canvas (1080 x 1920, scale 1) to put UI objects under.
#include <memory>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Math/Vector2.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"
#include "framework/AssetLibrary/GameAssets.h"
#include "framework/FrameworkTypes.h"
#include "tests/engine/Assets/AssetTestSupport.h"

namespace Grundwerk::Scripts::UIModule::Testing {

class UIKitFixture : public Engine::Testing::AssetFixture {
protected:
    UIKitFixture() {
        RegisterFrameworkTypes();
        container->Bind<AssetLibrary::IGameAssets>().FromInstance(assets);
    }
    ~UIKitFixture() override { container->Dispose(); }

    // An object under `parent` with a rectangle of this size at the parent's centre.
    static Engine::UI::RectTransform& MakeRect(const std::string& name, Engine::Transform& parent,
                                               Engine::Vector2 size) {
        auto& rect = Engine::GameObject::Create(name, &parent).AddComponent<Engine::UI::RectTransform>();
        rect.SetSizeDelta(size);
        return rect;
    }
    Engine::Transform& Root() const { return canvas.GetTransform(); }

    std::shared_ptr<AssetLibrary::GameAssets> assets = std::make_shared<AssetLibrary::GameAssets>(catalog);
    std::shared_ptr<Engine::DiContainer> container = Engine::DiContainer::Create();
    Engine::UI::Canvas& canvas = Engine::GameObject::Create("Canvas").AddComponent<Engine::UI::Canvas>();
};

}  // namespace Grundwerk::Scripts::UIModule::Testing
