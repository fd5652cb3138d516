#pragma once
// Pointer events of UI elements and the interfaces through which components receive them.
//
// The UI input dispatch (UiSystem) follows the primary pointer (the first touch, or mouse
// button 0). A press goes to the first object, from the topmost graphic hit upward, with a
// pointer-down handler (or else a click handler); the click follows on release over the same
// handler. Enter and exit follow the pointer while it is pressed and end with the release (touch
// semantics: nothing hovers without a press). A drag goes to the first drag handler from the hit
// upward once the pointer has moved past the drag threshold; when it begins, the pressed object
// gets its pointer-up and loses the click. Only enabled components of active objects are called;
// what they throw is logged.
#include "engine/Math/Vector2.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Handle.h"

namespace Engine::UI {

class Graphic;

// One hit of a graphic raycast, topmost first in a result list.
struct RaycastResult {
    Handle<GameObject> gameObject;
    Handle<Graphic> graphic;
    Vector2 screenPosition;
    // Sorting keys, for tests and tools: overlay canvases over camera ones, then camera depth,
    // sorting layer, sorting order and drawing order (later draws on top).
    bool overlay = true;
    float cameraDepth = 0.0f;
    int sortingLayer = 0;
    int sortingOrder = 0;
    int depth = 0;
};

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The object that received the press (its down or click handler), the one hit, the drag
    // handler and the object under the pointer.
    Handle<GameObject> pointerPress;
    Handle<GameObject> rawPointerPress;
    Handle<GameObject> pointerDrag;
    Handle<GameObject> pointerEnter;
    bool eligibleForClick = false;
    bool dragging = false;
    // Handlers of IInitializePotentialDragHandler may turn it off to drag from the first move.
    bool useDragThreshold = true;
    float clickTime = 0.0f;
    int clickCount = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace Engine::UI
