#pragma once
// The listener list of a UI element (a button's click, a slider's value change).
//
// Listeners belong to the element instance: a copy made by Instantiate starts with none, so code
// that builds a view wires its listeners on the instance. Delivery is over a snapshot, so a
// listener may add or remove listeners; an exception from a listener reaches the caller of
// Invoke (the UI input dispatch logs it).
#include <functional>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Event.h"

namespace Engine::UI {

template <class... Args>
class UiEvent {
public:
    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }
    ~UiEvent() = default;

    // Disposing the subscription removes the listener.
    Subscription AddListener(std::function<void(Args...)> listener) {
        if (!listener) throw ArgumentNullException("listener");
        return event_.Add(std::move(listener));
    }
    void RemoveAllListeners() { event_.Clear(); }
    void Invoke(Args... args) const { event_.Invoke(args...); }
    size_t ListenerCount() const { return event_.Count(); }

private:
    Event<Args...> event_;
};

}  // namespace Engine::UI
