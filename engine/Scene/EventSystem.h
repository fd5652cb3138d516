#pragma once
// The UI input switch and the hook through which UI elements take a press before world objects.
//
// UI input is on while the current event system (the first one that exists) is enabled on an
// active object; a scene without one has no UI input. Turning it off (SetEnabled(false), e.g.
// while a transition plays or an ad shows) makes the UI take no press; world objects still get
// theirs.
//
// The UI layer registers press interceptors: on the frame a press begins, each is asked in order
// whether a UI element under the pointer takes it; the first that says yes gets the press and no
// world object does.
#include <functional>

#include "engine/Kernel/Disposable.h"
#include "engine/Math/Vector2.h"
#include "engine/Scene/Component.h"

namespace Engine {

class EventSystem : public Component {
public:
    static constexpr bool kDisallowMultiple = true;

    static EventSystem* Current();
    static bool IsUiInputEnabled();

    // Asked with the screen point of a new press; lower order first. Disposing removes it.
    static Subscription AddPressInterceptor(std::function<bool(Vector2 screenPoint)> takesPress,
                                            int order = 0);
    // True when UI input is on and an interceptor takes the press.
    static bool UiTakesPress(Vector2 screenPoint);

protected:
    bool WantsFrameCalls() const override { return false; }
    void OnAttached() override;
};

}  // namespace Engine
