#pragma once
// The engine runtime: it owns the engine's systems for as long as it lives, and the frame order
// in which they run (the table in Runtime.cpp). The app makes one at start-up; the test main
// makes a fresh one for every test.
//
//   Engine::Runtime runtime;          // now Runtime::Current()
//   runtime.Loop().RunFor(3.0);
//
// Code reaches a system through the current runtime (Runtime::Current().Scenes()), or better is
// given it; the static facades (Time::, Input::, Physics::, Screen::, scene loading,
// Camera::Main() ...) forward to the current runtime. A runtime made while another is current
// stacks on it until it ends (tests that need a runtime of their own).
//
// Worker threads do not ask for the current runtime: they capture what they post to
// (FrameLoop::MainQueue). Only the log and the replaceable sources may be reached from any
// thread while the runtime lives.
//
// Higher layers keep their own per-runtime state in the slot store: Slot<T>() is the runtime's T,
// made on first use; Publish(instance) makes an object that someone else owns reachable through
// Get<T>() until its publication is disposed. Slots end with the runtime, in reverse order of
// creation, before the engine's systems. The store is thread-safe; what is in a slot is its
// owner's business.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Kernel/Disposable.h"

namespace Engine {

class FrameLoop;
class SceneSystem;
class TweenManager;
class AudioMixer;
class AssetCatalog;
class KeyValueStore;
class LogConsole;
class SequenceTrackTypes;
class Haptics;
class LocalNotifications;
class RuntimePermissions;
class DeepLinks;
struct DeviceFacts;
class ProjectContext;
class IWallClock;
class IGuidSource;
class IRandomSource;
class SeededRandomSource;
class PhysicsWorld;
class InputSystem;
class PointerDispatcher;
class RoutineScheduler;
struct ScreenState;
namespace UI {
class UiSystem;
}

class Runtime {
public:
    struct Options {
        // Log entries are echoed to stdout/stderr (tests turn it off).
        bool echoLog = true;
    };

    Runtime();
    explicit Runtime(Options options);
    // Ends every system: the project container, the slots, the objects, the pending waits, then
    // the systems in reverse order of creation. The runtime it stacked on becomes current again.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime in use; InvalidOperationException when none is running.
    static Runtime& Current();
    // The runtime in use, or null.
    static Runtime* TryCurrent() noexcept { return current_.load(std::memory_order_acquire); }

    // --- the engine's systems ----------------------------------------------------------------
    FrameLoop& Loop() { return *loop_; }
    SceneSystem& Scenes() { return *scenes_; }
    PhysicsWorld& Physics();
    InputSystem& Input();
    PointerDispatcher& Pointer();
    RoutineScheduler& Routines();
    ScreenState& Screen();
    UI::UiSystem& Ui() { return *ui_; }
    TweenManager& Tweens() { return *tweens_; }
    AudioMixer& Mixer() { return *mixer_; }
    // The catalogue over the shipped resources (its index read at first use).
    AssetCatalog& Assets() { return *assets_; }
    // The store in the data folder (Paths::PersistentDataPath() / KeyValueStore::kFileName),
    // loaded on first use.
    KeyValueStore& Store();
    LogConsole& Console() { return *console_; }
    SequenceTrackTypes& TrackTypes() { return *trackTypes_; }
    Engine::Haptics& Haptics() { return *haptics_; }
    LocalNotifications& Notifications() { return *notifications_; }
    RuntimePermissions& Permissions() { return *permissions_; }
    Engine::DeepLinks& DeepLinks() { return *deepLinks_; }
    DeviceFacts& Device() { return *device_; }
    ProjectContext& Project() { return *project_; }

    // --- replaceable sources (any thread) -------------------------------------------------------
    // Null restores the default: the machine's clock, a random GUID source, the seeded source.
    std::shared_ptr<IWallClock> WallClock() const;
    void SetWallClock(std::shared_ptr<IWallClock> clock);
    std::shared_ptr<IGuidSource> GuidSource();
    void SetGuidSource(std::shared_ptr<IGuidSource> source);
    std::shared_ptr<IRandomSource> RandomSource() const;
    void SetRandomSource(std::shared_ptr<IRandomSource> source);
    // Reseeds the default random source and makes it the shared one again.
    void SeedRandom(uint32_t seed);

    // --- slots for higher layers ----------------------------------------------------------------
    // The runtime's T, made on first use (from the runtime when T takes a Runtime&, else by
    // default construction).
    template <class T>
    T& Slot();
    // The runtime's T when it has been made, else null.
    template <class T>
    T* FindSlot() const {
        return static_cast<T*>(FindSlotOf(&kSlotKey<T>));
    }
    // Makes `instance` what Get<T>() returns until the returned subscription is disposed (the
    // latest publication wins). The subscription may outlive the runtime.
    template <class T>
    Subscription Publish(T& instance) {
        return PublishOf(&kSlotKey<T>, &instance);
    }
    template <class T>
    T* Get() const {
        return static_cast<T*>(PublishedOf(&kSlotKey<T>));
    }

private:
    template <class T>
    static inline const char kSlotKey = 0;
    struct SlotEntry {
        const void* key;
        std::shared_ptr<void> value;
    };
    struct Publication {
        const void* key;
        void* instance;
        uint64_t id;
    };

    void Build(Options options);
    void Teardown() noexcept;
    void* FindSlotOf(const void* key) const;
    // The slot stored under `key`: `value`, or the one another thread stored first.
    void* AddSlot(const void* key, std::shared_ptr<void> value);
    Subscription PublishOf(const void* key, void* instance);
    void* PublishedOf(const void* key) const;

    static std::atomic<Runtime*> current_;
    Runtime* previous_ = nullptr;

    // Created in this order, destroyed in the reverse one.
    std::unique_ptr<LogConsole> console_;
    std::unique_ptr<FrameLoop> loop_;
    std::unique_ptr<DeviceFacts> device_;
    std::unique_ptr<Engine::Haptics> haptics_;
    std::unique_ptr<RuntimePermissions> permissions_;
    std::unique_ptr<LocalNotifications> notifications_;
    std::unique_ptr<Engine::DeepLinks> deepLinks_;
    std::unique_ptr<SequenceTrackTypes> trackTypes_;
    std::unique_ptr<SceneSystem> scenes_;
    std::unique_ptr<UI::UiSystem> ui_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<AudioMixer> mixer_;
    std::unique_ptr<AssetCatalog> assets_;
    std::unique_ptr<ProjectContext> project_;
    std::mutex storeMutex_;
    std::unique_ptr<KeyValueStore> store_;
    std::vector<Subscription> wiring_;

    mutable std::mutex sourceMutex_;
    std::shared_ptr<IWallClock> wallClock_;
    std::shared_ptr<IGuidSource> guidSource_;
    std::shared_ptr<SeededRandomSource> defaultRandom_;
    std::shared_ptr<IRandomSource> randomSource_;

    mutable std::mutex slotMutex_;  // slots_, published_
    std::vector<SlotEntry> slots_;
    std::vector<Publication> published_;
    uint64_t nextPublication_ = 1;
    // Lets publications outlive the runtime.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

template <class T>
T& Runtime::Slot() {
    if (T* found = FindSlot<T>()) return *found;
    // Made outside the lock: its constructor may use other slots.
    std::shared_ptr<T> made;
    if constexpr (std::is_constructible_v<T, Runtime&>)
        made = std::make_shared<T>(*this);
    else
        made = std::make_shared<T>();
    return *static_cast<T*>(AddSlot(&kSlotKey<T>, std::move(made)));
}

}  // namespace Engine
