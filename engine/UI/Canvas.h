#pragma once
// A canvas: the root of a tree of UI objects, and where it is drawn.
//
// A root canvas in a screen mode covers the screen: its rect transform is sized to the screen
// divided by the scale factor (given by a CanvasScaler beside it, else SetScaleFactor) and its
// Transform is placed so that its rectangle fills the view. In overlay mode, world units are
// screen pixels (origin bottom left); in camera mode the canvas stands `planeDistance` in front
// of its camera, filling the camera's view (a camera-mode canvas without a camera behaves as an
// overlay one). A world canvas is placed by its Transform and seen through its camera (or the
// main camera). Screen-space canvases are meant to be root objects.
//
// A nested canvas belongs to the root canvas above it; with `overrideSorting` it sorts by its
// own sorting layer and order. Sorting layers are named; see SortingLayers below.
#include <string>
#include <vector>

#include "engine/Scene/Camera.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Handle.h"

namespace Engine::UI {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    static constexpr bool kDisallowMultiple = true;

    // The render mode of the root canvas (a nested canvas reports its root's).
    RenderMode GetRenderMode() const;
    void SetRenderMode(RenderMode mode);
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value);
    const std::string& SortingLayerName() const { return sortingLayer_; }
    // A name that is not a sorting layer counts as the first layer (SortingLayers::Exists tells).
    void SetSortingLayerName(std::string name);
    Camera* WorldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Camera* camera);
    float PlaneDistance() const { return planeDistance_; }
    // Must be positive and finite (ArgumentOutOfRangeException).
    void SetPlaneDistance(float distance);

    // No enabled canvas on the objects above this one.
    bool IsRootCanvas() const;
    Canvas& RootCanvas() const;
    // Canvas units to screen pixels: the scaler's factor on a root canvas with an enabled
    // CanvasScaler, else the one set here; nested canvases use their root's.
    float ScaleFactor() const;
    // Positive and finite (ArgumentOutOfRangeException).
    void SetScaleFactor(float factor);
    // The order and layer this canvas draws with (its own when root or overriding, else those
    // of the canvas above).
    int EffectiveSortingOrder() const;
    int EffectiveSortingLayer() const;
    // The camera the canvas is seen through; none for overlay.
    Camera* EventCamera() const;

    // Brings every canvas up to date now (layout included).
    static void ForceUpdateCanvases();

protected:
    bool WantsFrameCalls() const override { return false; }
    void OnAttached() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    Canvas* ParentCanvas() const;
    // Places a root screen-space canvas over the screen; says what changed.
    static constexpr int kResized = 1;
    static constexpr int kMoved = 2;
    int ApplyScreen(bool moveWithCamera);

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    std::string sortingLayer_ = "Default";
    Handle<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    float scaleFactor_ = 1.0f;
};

// The project's sorting layers, drawn in list order (a later layer on top). "Default" and "UI"
// exist from the start; the current runtime's UI system keeps them.
namespace SortingLayers {
bool Exists(const std::string& name);
// The place of the layer in the list, or -1.
int IndexOf(const std::string& name);
// Appends a layer; an existing name does nothing; an empty one throws ArgumentException.
void Add(const std::string& name);
std::vector<std::string> Names();
}  // namespace SortingLayers

}  // namespace Engine::UI
