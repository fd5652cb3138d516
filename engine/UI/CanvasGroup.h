#pragma once
// Alpha and input switches for an object and everything under it.
//
// The effective values of an object combine every enabled group on it and above it: alphas
// multiply, interactable and blocks-raycasts hold only when every group allows them. A group with
// `ignoreParentGroups` stops the climb: groups above it do not count.
#include "engine/Scene/Component.h"

namespace Engine::UI {

class CanvasGroup : public Component {
public:
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    // Kept within 0..1; NaN throws ArgumentOutOfRangeException.
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    // The combined values for this group's object, and for any object.
    State Effective() const;
    static State EffectiveFor(const GameObject& go);

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// Lets the graphics of the canvas on its object take pointer hits.
class GraphicRaycaster : public Component {
public:
    static constexpr bool kDisallowMultiple = true;

protected:
    bool WantsFrameCalls() const override { return false; }
};

// Clips the objects under it to its rectangle: pointer hits outside it do not reach them (a
// renderer clips their drawing too). Scroll views put one on their viewport.
class RectMask2D : public Component {
public:
    static constexpr bool kDisallowMultiple = true;

protected:
    bool WantsFrameCalls() const override { return false; }
    void OnAttached() override;
};

}  // namespace Engine::UI
