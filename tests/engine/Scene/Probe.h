/*
 * Turns engine callbacks into data that a test can compare. Where a callback has a counter, it
 * goes up first, then a line is written unless filtered, then the optional action runs, so an
 * action sees its own event already recorded. Probes that share one trace show the order of
 * callbacks across objects, while a probe without a trace still counts and still runs its actions.
 */
#pragma once
// A component for tests: writes "<name>.<Callback>" lines into a shared trace and runs optional
// actions from its callbacks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Scene/Collider.h"
#include "engine/Scene/Collision.h"
#include "engine/Scene/GameObject.h"

namespace Engine::Testing {

using Trace = std::shared_ptr<std::vector<std::string>>;

// Shared ownership keeps the lines readable after a probe is destroyed, so OnDisable and OnDestroy
// can be checked as well.
inline Trace NewTrace() {
    return std::make_shared<std::vector<std::string>>();
}

class Probe : public Component {
public:
    // Leaves trace null, which suits tests that need only the counters or actions.
    Probe() = default;
    Probe(Trace t, std::string label) : trace(std::move(t)), name(std::move(label)) {}

    Trace trace;
    std::string name = "probe";
    // Lines whose callback is listed here are not written (to keep traces short).
    std::vector<std::string> quiet;
    // Empty actions are skipped. On a live object Awake runs during AddComponent, so setting
    // onAwake afterwards works only where waking is held back, as inside a scene builder.
    std::function<void(Probe&)> onAwake, onStart, onUpdate, onFixedUpdate, onEnable, onDisable, onDestroy;
    std::function<void(Probe&)> onMouseDown, onMouseDrag, onMouseUp, onMouseUpAsButton;
    std::function<void(Probe&, Collider&)> onTriggerEnter, onTriggerExit;
    std::function<void(Probe&, const Collision&)> onCollisionEnter;
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;
    int triggerEnters = 0, triggerStays = 0, triggerExits = 0;
    int collisionEnters = 0, collisionStays = 0, collisionExits = 0;
    int mouseDowns = 0, mouseDrags = 0, mouseUps = 0, mouseUpsAsButton = 0;

    // Returns a copy, and an empty list when there is no trace, so the result does not follow
    // later callbacks.
    std::vector<std::string> Lines() const { return trace ? *trace : std::vector<std::string>{}; }

protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update() override {
        ++updates;
        Note("Update", onUpdate);
    }
    void FixedUpdate() override {
        ++fixedUpdates;
        Note("FixedUpdate", onFixedUpdate);
    }
    void LateUpdate() override {
        ++lateUpdates;
        Write("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnTriggerEnter(Collider& other) override {
        ++triggerEnters;
        Write("OnTriggerEnter " + other.Name());
        if (onTriggerEnter) onTriggerEnter(*this, other);
    }
    void OnTriggerStay(Collider&) override { ++triggerStays; }
    void OnTriggerExit(Collider& other) override {
        ++triggerExits;
        Write("OnTriggerExit " + other.Name());
        if (onTriggerExit) onTriggerExit(*this, other);
    }
    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnters;
        // A collision may carry no game object, and the line then ends in "?" so that a null
        // pointer is not dereferenced.
        Write("OnCollisionEnter " + (c.GetGameObject() ? c.GetGameObject()->Name() : std::string("?")));
        if (onCollisionEnter) onCollisionEnter(*this, c);
    }
    void OnCollisionStay(const Collision&) override { ++collisionStays; }
    void OnCollisionExit(const Collision&) override {
        ++collisionExits;
        Write("OnCollisionExit");
    }
    void OnMouseDown() override {
        ++mouseDowns;
        Note("OnMouseDown", onMouseDown);
    }
    void OnMouseDrag() override {
        ++mouseDrags;
        Note("OnMouseDrag", onMouseDrag);
    }
    void OnMouseUp() override {
        ++mouseUps;
        Note("OnMouseUp", onMouseUp);
    }
    void OnMouseUpAsButton() override {
        ++mouseUpsAsButton;
        Note("OnMouseUpAsButton", onMouseUpAsButton);
    }

private:
    // An entry in quiet matches as a prefix, since rfind with position 0 tests only the start.
    // "OnMouseUp" therefore also silences "OnMouseUpAsButton", and "OnTriggerEnter" silences it
    // for every collider name, but "Update" does not silence "LateUpdate". An empty entry would
    // silence everything.
    void Write(const std::string& what) {
        for (auto& q : quiet)
            if (what.rfind(q, 0) == 0) return;
        if (trace) trace->push_back(name + "." + what);
    }
    // The action runs even when the line was filtered out or there is no trace, because Write
    // returns without affecting this method.
    void Note(const std::string& what, const std::function<void(Probe&)>& action) {
        Write(what);
        if (action) action(*this);
    }
};

}  // namespace Engine::Testing
