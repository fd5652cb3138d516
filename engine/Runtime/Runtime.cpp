/*
 * Owns the engine's systems and makes them run as one. Build makes the loop and the scenes before
 * the systems that take them, then turns one table into the loop's order for each phase; Teardown
 * takes everything down in a fixed order. A new runtime becomes the current one and remembers the
 * one before it, to put it back when it goes. The replaceable sources, the slots and the published
 * instances are shared state, guarded by mutexes of their own, apart from the systems.
 */
#include "engine/Runtime/Runtime.h"

#include <algorithm>

#include "engine/Assets/AssetCatalog.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Composition/ProjectContext.h"
#include "engine/Device/DeepLinks.h"
#include "engine/Device/Haptics.h"
#include "engine/Device/LocalNotifications.h"
#include "engine/Device/RuntimePermissions.h"
#include "engine/Device/SystemInfo.h"
#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Guid.h"
#include "engine/Kernel/KeyValueStore.h"
#include "engine/Kernel/Log.h"
#include "engine/Kernel/Paths.h"
#include "engine/Kernel/Random.h"
#include "engine/Kernel/WallClock.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Sequence/SequenceTrackTypes.h"
#include "engine/Tween/TweenManager.h"
#include "engine/UI/UiSystem.h"

namespace Engine {

namespace {

using Step = void (*)(Runtime&);
// One row of the frame table. The step is a plain function pointer, so the table's lambdas capture
// nothing and get the runtime as their argument.
struct FrameStep {
    FramePhase phase;
    Step run;
};
// Stands for the handlers code adds with FrameLoop::Add, called in the order they were added.
constexpr Step kHandlers = nullptr;

// The frame order: which system runs in which phase, top to bottom. A frame runs the posted
// main-thread work first, then the phases in this order; FixedUpdate runs once per fixed step
// (none, one or several a frame). After a phase's last row come its waits (Delay, frame waits,
// conditions), in the order they began.
constexpr FrameStep kFrameOrder[] = {
    // Memory of objects destroyed last frame is freed, destructions queued since are done.
    {FramePhase::EarlyUpdate, [](Runtime& r) { r.Scenes().FlushDestroyed(); }},
    {FramePhase::EarlyUpdate, [](Runtime& r) { r.Input().Sample(); }},
    // World pointer events (a press the UI takes goes no further).
    {FramePhase::EarlyUpdate, [](Runtime& r) { r.Pointer().Dispatch(); }},
    // UI refresh, then UI pointer events.
    {FramePhase::EarlyUpdate, [](Runtime& r) { r.Ui().OnEarlyUpdate(); }},
    {FramePhase::EarlyUpdate, [](Runtime& r) { r.Mixer().Advance(); }},
    {FramePhase::EarlyUpdate, [](Runtime& r) { r.Assets().TickLoads(); }},
    {FramePhase::EarlyUpdate, kHandlers},

    // Pending Start calls, then the components' FixedUpdate.
    {FramePhase::FixedUpdate, [](Runtime& r) { r.Scenes().RunFixedUpdate(); }},
    {FramePhase::FixedUpdate, [](Runtime& r) { r.Physics().Step(r.Loop().FixedDeltaTime()); }},
    {FramePhase::FixedUpdate, [](Runtime& r) { r.Routines().Run(FramePhase::FixedUpdate); }},
    {FramePhase::FixedUpdate, kHandlers},

    // Pending Start calls, then the components' Update.
    {FramePhase::Update, [](Runtime& r) { r.Scenes().RunUpdate(); }},
    {FramePhase::Update, [](Runtime& r) { r.Routines().Run(FramePhase::Update); }},
    {FramePhase::Update, kHandlers},
    {FramePhase::Update, [](Runtime& r) { r.Tweens().Update(); }},

    {FramePhase::LateUpdate, [](Runtime& r) { r.Scenes().RunLateUpdate(); }},
    {FramePhase::LateUpdate, kHandlers},
    // The UI follows what the components moved.
    {FramePhase::LateUpdate, [](Runtime& r) { r.Ui().OnLateUpdate(); }},

    {FramePhase::EndOfFrame, kHandlers},
    {FramePhase::EndOfFrame, [](Runtime& r) { r.Scenes().MarkEndOfFrame(); }},
    {FramePhase::EndOfFrame, [](Runtime& r) { r.Routines().Run(FramePhase::EndOfFrame); }},
    // The frame's destructions.
    {FramePhase::EndOfFrame, [](Runtime& r) { r.Scenes().FlushDestroyQueue(); }},
};

}  // namespace

// Stored with release and loaded with acquire, so a thread that sees the pointer also sees what
// was written before it was stored.
std::atomic<Runtime*> Runtime::current_{nullptr};

Runtime::Runtime() : Runtime(Options{}) {}

Runtime::Runtime(Options options) {
    previous_ = current_.load(std::memory_order_acquire);
    // Systems may reach the runtime while they are made.
    current_.store(this, std::memory_order_release);
    try {
        Build(options);
    } catch (...) {
        // The destructor does not run when the constructor throws, so what Build had made by then
        // is taken down here.
        Teardown();
        current_.store(previous_, std::memory_order_release);
        throw;
    }
}

void Runtime::Build(Options options) {
    // Made first and left out of Teardown's resets, so it outlasts the systems that Teardown
    // frees.
    console_ = std::make_unique<LogConsole>();
    console_->SetEcho(options.echoLog);
    // The default generator is kept beside the one in use, so that SetRandomSource with null and
    // SeedRandom can go back to it.
    defaultRandom_ = std::make_shared<SeededRandomSource>();
    randomSource_ = defaultRandom_;
    // Most of the systems below are given a reference to the loop, so it has to exist before them
    // and be freed after them.
    loop_ = std::make_unique<FrameLoop>();
    device_ = std::make_unique<DeviceFacts>();
    haptics_ = std::make_unique<Engine::Haptics>(*loop_);
    permissions_ = std::make_unique<RuntimePermissions>(*loop_);
    notifications_ = std::make_unique<LocalNotifications>(*loop_);
    deepLinks_ = std::make_unique<Engine::DeepLinks>();
    trackTypes_ = std::make_unique<SequenceTrackTypes>();
    scenes_ = std::make_unique<SceneSystem>(*loop_);
    ui_ = std::make_unique<UI::UiSystem>(*loop_, *scenes_);
    tweens_ = std::make_unique<TweenManager>(*loop_);
    mixer_ = std::make_unique<AudioMixer>(*loop_);
    assets_ = std::unique_ptr<AssetCatalog>(new AssetCatalog(AssetCatalog::kDefaultIndex, *loop_));
    project_ = std::make_unique<ProjectContext>();

    // Splits each phase's rows at its kHandlers row. In Update the scenes and routines go before
    // the added handlers and the tweens after; in EndOfFrame the handlers come first, so before
    // stays empty. A phase without such a row would have all its steps in before.
    for (int p = 0; p < kFramePhaseCount; ++p) {
        const auto phase = static_cast<FramePhase>(p);
        std::vector<std::function<void()>> before, after;
        bool handlersSeen = false;
        for (const FrameStep& step : kFrameOrder) {
            if (step.phase != phase) continue;
            if (step.run == kHandlers) {
                handlersSeen = true;
                continue;
            }
            (handlersSeen ? after : before).push_back([this, run = step.run] { run(*this); });
        }
        loop_->SetPhaseOrder(phase, std::move(before), std::move(after));
    }
    // Components hear of the pause and the quit before anyone else.
    wiring_.push_back(
        loop_->ApplicationPause.Add([this](bool paused) { scenes_->OnApplicationPause(paused); }));
    wiring_.push_back(loop_->ApplicationQuit.Add([this] { scenes_->OnApplicationQuit(); }));
}

Runtime::~Runtime() {
    // The runtime is still current while it is taken down, so destructors that call Current() find
    // it.
    Teardown();
    // If a newer runtime is current by now, it stays so.
    if (current_.load(std::memory_order_acquire) == this)
        current_.store(previous_, std::memory_order_release);
}

// Also runs after a failed Build, so any system may be null here. Being noexcept, it would end the
// program if an exception got out; guard therefore stops each one at its own step, logs it if it
// is a std::exception, and lets the remaining steps run.
void Runtime::Teardown() noexcept {
    auto guard = [](auto&& step) {
        try {
            step();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
        }
    };
    // Nothing may post or run on a worker while the systems go.
    if (loop_) guard([&] { loop_->JoinWorkers(); });
    // Only disposed of here; the object itself stays until after the slots and the scene objects
    // have gone.
    if (project_) guard([&] { project_->Dispose(); });
    // Higher layers first, the latest made first.
    guard([&] {
        {
            // The inner block gives up the lock before the loop below takes the same mutex again.
            std::lock_guard lock(slotMutex_);
            published_.clear();
        }
        // Slots added as A, B, C go as C, B, A. The list is read anew on each turn, so a slot that
        // a destructor adds meanwhile is taken down too. An entry leaves the list before its value
        // is released, so FindSlotOf cannot return something half destroyed.
        for (;;) {
            std::shared_ptr<void> last;
            {
                std::lock_guard lock(slotMutex_);
                if (slots_.empty()) break;
                last = std::move(slots_.back().value);
                slots_.pop_back();
            }
            // Outside the lock: its destructor may use the store.
            last.reset();
        }
    });
    // Objects go while every system still exists: their routines and tasks may wait on the loop.
    if (scenes_) guard([&] { scenes_->Reset(); });
    // The loop is shut down here but freed only after the systems that hold a reference to it.
    if (loop_) guard([&] { loop_->Shutdown(); });
    // These callbacks use scenes_, so they must be detached before it is reset. Each has its own
    // guard, so one that throws does not keep the others attached.
    for (auto& w : wiring_) guard([&] { w.Dispose(); });
    wiring_.clear();
    guard([&] { store_.reset(); });
    // From here to the loop the order is the reverse of Build's, so each system goes before those
    // it was given: the UI, for one, before the scenes and the loop.
    guard([&] { project_.reset(); });
    guard([&] { assets_.reset(); });
    guard([&] { mixer_.reset(); });
    guard([&] { tweens_.reset(); });
    guard([&] { ui_.reset(); });
    guard([&] { scenes_.reset(); });
    guard([&] { trackTypes_.reset(); });
    guard([&] { deepLinks_.reset(); });
    guard([&] { notifications_.reset(); });
    guard([&] { permissions_.reset(); });
    guard([&] { haptics_.reset(); });
    guard([&] { device_.reset(); });
    guard([&] { loop_.reset(); });
    // The sources go last, so the destructors of the systems above can still ask for them.
    guard([&] {
        std::lock_guard lock(sourceMutex_);
        wallClock_.reset();
        guidSource_.reset();
        randomSource_.reset();
        defaultRandom_.reset();
    });
}

Runtime& Runtime::Current() {
    // Loaded once, so the null check and the result concern the same pointer.
    Runtime* runtime = current_.load(std::memory_order_acquire);
    if (!runtime)
        throw InvalidOperationException("No engine runtime is running: make an Engine::Runtime first.");
    return *runtime;
}

PhysicsWorld& Runtime::Physics() {
    // This and the four accessors below forward to the scene system, so what they return lives no
    // longer than scenes_.
    return scenes_->Physics();
}
InputSystem& Runtime::Input() {
    return scenes_->Input();
}
PointerDispatcher& Runtime::Pointer() {
    return scenes_->Pointer();
}
RoutineScheduler& Runtime::Routines() {
    return scenes_->Routines();
}
ScreenState& Runtime::Screen() {
    return scenes_->Screen();
}

KeyValueStore& Runtime::Store() {
    // The store is opened on first use, and the lock makes sure that two threads asking at once
    // get the same one. It covers only the creation: the reference is used after the lock is
    // released.
    std::lock_guard lock(storeMutex_);
    if (!store_)
        store_ = std::make_unique<KeyValueStore>(Paths::PersistentDataPath() / KeyValueStore::kFileName);
    return *store_;
}

// --- sources ----------------------------------------------------------------------------------

std::shared_ptr<IWallClock> Runtime::WallClock() const {
    // The result is null when no clock is set; no default is made here, unlike for the GUID
    // source. The caller gets its own share, so a clock replaced meanwhile stays alive until the
    // caller lets go.
    std::lock_guard lock(sourceMutex_);
    return wallClock_;
}

void Runtime::SetWallClock(std::shared_ptr<IWallClock> clock) {
    std::lock_guard lock(sourceMutex_);
    wallClock_ = std::move(clock);
}

std::shared_ptr<IGuidSource> Runtime::GuidSource() {
    std::lock_guard lock(sourceMutex_);
    // Setting a null source therefore means that the next request makes a new default.
    if (!guidSource_) guidSource_ = std::make_shared<RandomGuidSource>();
    return guidSource_;
}

void Runtime::SetGuidSource(std::shared_ptr<IGuidSource> source) {
    std::lock_guard lock(sourceMutex_);
    guidSource_ = std::move(source);
}

std::shared_ptr<IRandomSource> Runtime::RandomSource() const {
    std::lock_guard lock(sourceMutex_);
    return randomSource_;
}

void Runtime::SetRandomSource(std::shared_ptr<IRandomSource> source) {
    std::lock_guard lock(sourceMutex_);
    randomSource_ = source ? std::move(source) : defaultRandom_;
}

void Runtime::SeedRandom(uint32_t seed) {
    std::lock_guard lock(sourceMutex_);
    // Seeding also puts the default generator back in use, in place of any source set earlier.
    defaultRandom_->Seed(seed);
    randomSource_ = defaultRandom_;
}

// --- slots ------------------------------------------------------------------------------------

void* Runtime::FindSlotOf(const void* key) const {
    std::lock_guard lock(slotMutex_);
    // Keys are compared by address alone, so a caller must pass the same pointer each time to find
    // its slot.
    for (const auto& slot : slots_)
        if (slot.key == key) return slot.value.get();
    return nullptr;
}

void* Runtime::AddSlot(const void* key, std::shared_ptr<void> value) {
    // Declared before the lock, so it is destroyed after the lock is released: the rejected
    // value's destructor may then use the slots itself. The first value under a key wins, so a
    // caller that lost the race must use the returned pointer, not the value it passed in.
    std::shared_ptr<void> late;
    std::lock_guard lock(slotMutex_);
    for (const auto& slot : slots_)
        if (slot.key == key) {
            late = std::move(value);
            return slot.value.get();
        }
    slots_.push_back(SlotEntry{key, std::move(value)});
    return slots_.back().value.get();
}

Subscription Runtime::PublishOf(const void* key, void* instance) {
    std::lock_guard lock(slotMutex_);
    // The id tells apart two publications of the same instance under the same key, so ending one
    // leaves the other.
    const uint64_t id = nextPublication_++;
    published_.push_back(Publication{key, instance, id});
    // A subscription may outlive the runtime. Once life_ has expired the callback returns before
    // it touches this.
    std::weak_ptr<int> life = life_;
    return Subscription::Create([this, life, id] {
        if (life.expired()) return;
        std::lock_guard unpublish(slotMutex_);
        std::erase_if(published_, [id](const Publication& p) { return p.id == id; });
    });
}

void* Runtime::PublishedOf(const void* key) const {
    std::lock_guard lock(slotMutex_);
    // Searched from the back, so the latest publication wins: after A and then B, B is found, and
    // A again once B's subscription ends.
    for (auto it = published_.rbegin(); it != published_.rend(); ++it)
        if (it->key == key) return it->instance;
    return nullptr;
}

}  // namespace Engine
