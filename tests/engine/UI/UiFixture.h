#pragma once
// A screen of 1080 x 1920 pixels with an event system and an overlay canvas (scale 1, with a
// raycaster), and helpers that build UI objects under it.
#include <gtest/gtest.h>

#include <string>

#include "engine/Scene/EventSystem.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Screen.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UiInput.h"
#include "engine/UI/UiSystem.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine::UI::Testing {

class UiFixture : public Engine::Testing::RuntimeFixture {
protected:
    UiFixture() {
        eventSystem = &GameObject::Create("EventSystem").AddComponent<EventSystem>();
        canvas = &MakeCanvas("Canvas");
    }

    static Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto& go = GameObject::Create(name);
        auto& c = go.AddComponent<Canvas>();
        c.SetSortingOrder(sortingOrder);
        go.AddComponent<GraphicRaycaster>();
        return c;
    }

    // An object under `parent` with its centre `position` away from the parent's centre.
    static RectTransform& MakeRect(const std::string& name, Transform& parent, Vector2 size,
                                   Vector2 position = Vector2::Zero()) {
        auto& go = GameObject::Create(name, &parent);
        auto& rect = go.AddComponent<RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    // A full-size child: anchors at the parent's corners, no offsets.
    static RectTransform& MakeStretched(const std::string& name, Transform& parent) {
        auto& rect = MakeRect(name, parent, Vector2::Zero());
        rect.SetAnchors(Vector2::Zero(), Vector2::One());
        return rect;
    }

    // A button with an image (the raycast target) and a click counter.
    Button& MakeButton(const std::string& name, Transform& parent, Vector2 size = {200, 100},
                       Vector2 position = Vector2::Zero()) {
        auto& rect = MakeRect(name, parent, size, position);
        rect.GetGameObject().AddComponent<Image>();
        auto& button = rect.GetGameObject().AddComponent<Button>();
        return button;
    }

    Transform& Root() const { return canvas->GetTransform(); }

    // A tap at the element's centre, and the two frames it takes.
    void Tap(const Component& element) {
        UiInput::Tap(*element.GetGameObject().GetComponent<RectTransform>());
        Frames(2);
    }

    EventSystem* eventSystem = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace Engine::UI::Testing
