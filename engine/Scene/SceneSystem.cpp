/*
 * Owns the scenes and their object trees and drives the life of components from waking to
 * destruction. Changes to activity, parent or scene go through Sync, which recomputes who runs and
 * lets Refresh issue the wake, enable and disable calls. Frame passes walk one flat update list,
 * in which removals leave holes until no pass is running. Destroyed parts first lose their handles
 * and move to a graveyard, and are freed later, since their own methods may still be on the stack.
 * User callbacks can change nearly anything, so loops around them hold handles and look objects up
 * again.
 */
#include "engine/Scene/SceneSystem.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Scene/EventSystem.h"
#include "engine/Scene/SceneBuiltHandler.h"
#include "engine/Scene/Transform.h"

namespace Engine {

namespace {

// Callers loop over these while callbacks run; a component destroyed meanwhile resolves to null,
// where a plain pointer or iterator would dangle.
std::vector<Handle<Component>> ComponentHandles(const GameObject& go) {
    std::vector<Handle<Component>> handles;
    handles.reserve(go.ComponentCount());
    for (size_t i = 0; i < go.ComponentCount(); ++i) handles.emplace_back(&go.ComponentAt(i));
    return handles;
}

// Lists a parent before its children and siblings in order, so loops over the result visit the
// tree from the top down.
void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    Transform& t = go.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) CollectSubtree(t.GetChild(i).GetGameObject(), out);
}

// A parent flattened to zero on an axis has no inverse scale, so that axis gets 0 instead of
// infinity or NaN.
float SafeDivide(float value, float by) {
    return by == 0.0f ? 0.0f : value / by;
}

}  // namespace

SceneSystem::SceneSystem(FrameLoop& loop) : layerNames_(32), loop_(loop) {
    layerNames_[0] = "Default";
    layerNames_[1] = "TransparentFX";
    layerNames_[2] = "Ignore Raycast";
    layerNames_[4] = "Water";
    layerNames_[5] = "UI";
    // Templates live in a scene of their own that is neither in the scene list nor marked live, so
    // FindScene does not return it and single loads leave it alone.
    templates_ = std::make_unique<SceneData>();
    templates_->kind = SceneData::Kind::Templates;
    templates_->name = "Templates";
    templates_->id = -1;
    EnsureSomeScene();
}

SceneSystem::~SceneSystem() {
    // An exception leaving a destructor would terminate the program.
    try {
        Reset();
    } catch (...) {
    }
}

// Returns the system to its starting state without sending disable or destroy callbacks itself. It
// refuses to run inside a component call, because that component would be freed under its own
// method.
void SceneSystem::Reset() {
    if (callDepth_ > 0)
        throw InvalidOperationException("The scene system cannot be reset from inside a component call.");
    // While this is set, Destroy and DestroyImmediate return at once, so destructors cannot queue
    // objects that are already going away.
    resetting_ = true;
    // Routine frames go first, while the objects their locals may refer to still exist.
    routines_.Clear();
    std::vector<std::unique_ptr<GameObject>> all;
    // Roots are moved aside so that the scenes and lists are already empty when the objects'
    // destructors run.
    auto take = [&all](SceneData& scene) {
        for (auto& root : scene.roots) all.push_back(std::move(root));
        scene.roots.clear();
    };
    for (auto& scene : scenes_) take(*scene);
    if (persistent_) take(*persistent_);
    take(*templates_);
    scenes_.clear();
    persistent_.reset();
    building_ = nullptr;
    updateList_.clear();
    updateHoles_ = 0;
    iterating_ = 0;
    startQueue_.clear();
    destroyQueue_.clear();
    all.clear();
    // Destructors may add to the graveyard, so it is emptied in rounds, with a cap against endless
    // refilling.
    for (int round = 0; round < 100 && !graveyard_.empty(); ++round) {
        auto graveyard = std::move(graveyard_);
        graveyard_.clear();
    }
    routines_.Clear();
    physics_.Reset();
    input_.Reset();
    pointer_.Reset();
    screen_ = ScreenState{};
    cameras_.clear();
    eventSystems_.clear();
    // Clears the custom layer names and keeps the five that the constructor sets.
    for (size_t i = 0; i < layerNames_.size(); ++i)
        if (i != 0 && i != 1 && i != 2 && i != 4 && i != 5) layerNames_[i].clear();
    builders_.clear();
    sceneLoaded.Clear();
    sceneUnloaded.Clear();
    activeSceneChanged.Clear();
    fixedSteps_ = 0;
    ++structureVersion_;
    lastEndOfFramePass_ = -1;
    callDepth_ = 0;
    activeScene_ = 0;
    resetting_ = false;
    // The scene id counter is not reset, so Scene values from before the reset do not match the
    // new Untitled scene.
    EnsureSomeScene();
}

// --- scenes ---------------------------------------------------------------------------------

SceneData* SceneSystem::FindScene(int id) const {
    for (auto& s : scenes_)
        if (s->id == id) return s.get();
    if (persistent_ && persistent_->id == id) return persistent_.get();
    return nullptr;
}

// The new scene is not live yet; the caller decides when its objects may run.
SceneData& SceneSystem::NewScene(std::string name, SceneData::Kind kind) {
    auto data = std::make_unique<SceneData>();
    data->id = nextSceneId_++;
    data->name = std::move(name);
    data->kind = kind;
    SceneData& ref = *data;
    if (kind == SceneData::Kind::Persistent)
        persistent_ = std::move(data);
    else
        scenes_.push_back(std::move(data));
    return ref;
}

void SceneSystem::EnsureSomeScene() {
    if (!scenes_.empty()) return;
    SceneData& scene = NewScene("Untitled", SceneData::Kind::Regular);
    scene.live = true;
    activeScene_ = scene.id;
}

// Picks the scene for new root objects: the one being built, else the active one, else the first
// loaded, creating an empty scene if there is none.
SceneData& SceneSystem::DefaultScene() {
    if (building_) return *building_;
    if (SceneData* active = ActiveSceneData(); active && active->kind == SceneData::Kind::Regular)
        return *active;
    EnsureSomeScene();
    activeScene_ = scenes_.front()->id;
    return *scenes_.front();
}

void SceneSystem::RegisterScene(std::string name, SceneBuilder builder) {
    if (!builder) throw ArgumentNullException("builder");
    if (builders_.count(name)) throw DuplicateKeyException(name);
    builders_.emplace(std::move(name), std::move(builder));
}

// Runs in a fixed order: unload the old scenes, build the new one while nothing in it wakes, mark
// it live, wake its objects, then raise the events.
Scene SceneSystem::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (building_)
        throw InvalidOperationException("A scene cannot be loaded while another scene is being built.");
    auto it = builders_.find(name);
    if (it == builders_.end())
        throw ArgumentException("Scene '" + name + "' couldn't be loaded because it has not been registered.",
                                "sceneName");
    // Copied so that the call does not depend on the map entry while unload callbacks and the
    // builder itself run.
    SceneBuilder builder = it->second;
    if (mode == LoadSceneMode::Single) {
        // Ids are gathered first because each unload removes an entry from the scene list and its
        // callbacks may remove more.
        std::vector<int> old;
        for (auto& s : scenes_) old.push_back(s->id);
        for (int id : old)
            if (SceneData* s = FindScene(id)) UnloadScene(*s);
    }
    SceneData& data = NewScene(name, SceneData::Kind::Regular);
    const int id = data.id;
    // From here DefaultScene returns this scene, so objects the builder creates without naming a
    // scene land in it.
    building_ = &data;
    try {
        builder(Scene(id));
        NotifyBuilt(id);
    } catch (...) {
        building_ = nullptr;
        // Nothing of the scene woke; free what the builder made, silently.
        auto pos = std::find_if(scenes_.begin(), scenes_.end(), [id](const auto& s) { return s->id == id; });
        std::unique_ptr<SceneData> failed = std::move(*pos);
        scenes_.erase(pos);
        // Objects must not keep pointing at scene data that is about to be freed.
        for (auto& root : failed->roots) SetSceneRecursive(*root, nullptr);
        failed.reset();
        // A failed single load has already unloaded the old scenes, so an empty one takes their
        // place.
        EnsureSomeScene();
        if (!ActiveSceneData()) activeScene_ = scenes_.front()->id;
        throw;
    }
    building_ = nullptr;
    data.live = true;
    const Scene previous(activeScene_);
    const bool becomesActive = mode == LoadSceneMode::Single || !ActiveSceneData();
    // Set before the objects wake, so that whatever they create in Awake goes into the new scene.
    if (becomesActive) activeScene_ = id;
    // Waking one root may destroy or add others; handles skip the destroyed ones, and added ones
    // are synced when they are created.
    std::vector<Handle<GameObject>> roots;
    for (auto& root : data.roots) roots.emplace_back(root.get());
    for (auto& h : roots)
        if (GameObject* root = h.Get()) Sync(*root);
    if (becomesActive) activeSceneChanged.Invoke(previous, Scene(id));
    sceneLoaded.Invoke(Scene(id), mode);
    return Scene(id);
}

// Collects the handlers before calling any, so objects a handler creates are not searched for
// further handlers. The calls are made directly, so an exception reaches LoadScene and fails the
// load.
void SceneSystem::NotifyBuilt(int id) {
    std::vector<Handle<Component>> handlers;
    if (SceneData* s = FindScene(id)) {
        std::vector<GameObject*> objects;
        for (auto& root : s->roots) CollectSubtree(*root, objects);
        for (GameObject* go : objects)
            for (auto& c : go->components_)
                if (dynamic_cast<ISceneBuiltHandler*>(c.get())) handlers.emplace_back(c.get());
    }
    for (auto& h : handlers)
        if (auto* handler = dynamic_cast<ISceneBuiltHandler*>(h.Get())) handler->OnSceneBuilt(Scene(id));
}

void SceneSystem::UnloadScene(SceneData& scene) {
    // Kept as a number because callbacks below may remove the scene, after which the reference is
    // no longer usable.
    const int id = scene.id;
    // Callbacks may add objects to the scene while it goes; take those too.
    for (int round = 0; round < 100; ++round) {
        SceneData* s = FindScene(id);
        if (!s || s->roots.empty()) break;
        std::vector<Handle<GameObject>> roots;
        for (auto& root : s->roots) roots.emplace_back(root.get());
        for (auto& h : roots)
            if (GameObject* root = h.Get()) DestroyObjectNow(*root);
    }
    auto pos = std::find_if(scenes_.begin(), scenes_.end(), [id](const auto& s) { return s->id == id; });
    if (pos == scenes_.end()) return;
    std::unique_ptr<SceneData> gone = std::move(*pos);
    scenes_.erase(pos);
    // Roots can remain only when callbacks kept adding them through all the rounds; they are freed
    // with the scene data, without callbacks.
    for (auto& root : gone->roots) SetSceneRecursive(*root, nullptr);
    gone.reset();
    if (activeScene_ == id) {
        // The first remaining scene takes over. When none is left the active id becomes 0 and no
        // change event is raised for it.
        activeScene_ = scenes_.empty() ? 0 : scenes_.front()->id;
        if (activeScene_ != 0) activeSceneChanged.Invoke(Scene(id), Scene(activeScene_));
    }
    // Raised after removal, so listeners get a Scene that is already invalid and serves only as an
    // id.
    sceneUnloaded.Invoke(Scene(id));
}

// The persistent scene and a scene still being built are refused. Choosing the scene that is
// already active succeeds without an event.
bool SceneSystem::SetActiveScene(int id) {
    SceneData* s = FindScene(id);
    if (!s || s->kind != SceneData::Kind::Regular || !s->live) return false;
    if (activeScene_ == id) return true;
    const Scene previous(activeScene_);
    activeScene_ = id;
    activeSceneChanged.Invoke(previous, Scene(id));
    return true;
}

// The visitor returns true to stop the walk. It runs over the live root lists, so it must not add,
// remove or move roots.
void SceneSystem::ForEachLoadedRoot(const std::function<bool(GameObject&)>& visit) const {
    auto visitScene = [&](const SceneData& s) {
        for (auto& root : s.roots)
            if (visit(*root)) return true;
        return false;
    };
    for (auto& s : scenes_)
        if (visitScene(*s)) return;
    if (persistent_) visitScene(*persistent_);
}

// --- objects --------------------------------------------------------------------------------

void SceneSystem::SetSceneRecursive(GameObject& go, SceneData* scene) {
    go.scene_ = scene;
    for (auto& child : go.children_) SetSceneRecursive(*child, scene);
}

// With a parent, the object takes the parent's scene and the scene argument is not used.
GameObject& SceneSystem::CreateObject(std::string name, SceneData& scene, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject& go = *owned;
    if (parent) {
        go.parent_ = parent;
        parent->children_.push_back(std::move(owned));
        SetSceneRecursive(go, parent->scene_);
    } else {
        scene.roots.push_back(std::move(owned));
        go.scene_ = &scene;
    }
    // In a live scene this marks the object as running, so components attached to it later wake at
    // once.
    Sync(go);
    return go;
}

Component& SceneSystem::Attach(GameObject& go, std::unique_ptr<Component> component,
                               Component::Cloner cloner) {
    Component& c = *component;
    ++structureVersion_;
    c.owner_ = &go;
    c.cloner_ = cloner;
    go.components_.push_back(std::move(component));
    // Comes before Awake and also happens on inactive objects, whose Awake waits until Sync finds
    // them running.
    Call(c, [](Component& x) { x.OnAttached(); });
    if (go.running_) Refresh(c);
    return c;
}

// A component wakes once, as soon as its object runs, even when the component itself is disabled.
// The flag is set before the call so that a change made inside Awake cannot wake it again.
void SceneSystem::EnsureAwake(Component& c) {
    if (c.awoken_ || c.destroyed_ || !c.owner_ || !c.owner_->running_) return;
    c.awoken_ = true;
    Call(c, [](Component& x) { x.Awake(); });
}

void SceneSystem::Refresh(Component& c) {
    EnsureAwake(c);
    // Worked out after Awake, because Awake may disable or destroy the component; in that case
    // OnEnable is not sent.
    const bool desired = !c.destroyed_ && c.awoken_ && c.enabled_ && c.owner_ && c.owner_->running_;
    if (desired == c.activeEnabled_) return;
    // Recorded before the callback, so a nested Refresh compares with the new state and does not
    // send the same call twice.
    c.activeEnabled_ = desired;
    if (desired) {
        if (c.WantsFrameCalls()) {
            AddToUpdateList(c);
            // A component switched off and on before its Start can be queued twice;
            // RunPendingStarts skips the second entry through the started flag.
            if (!c.started_) startQueue_.emplace_back(&c);
        }
        Call(c, [](Component& x) { x.OnEnable(); });
    } else {
        RemoveFromUpdateList(c);
        Call(c, [](Component& x) { x.OnDisable(); });
    }
}

void SceneSystem::SetEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    Refresh(c);
}

// Brings the running state of a whole subtree up to date. All flags are set before any callback
// runs, so callbacks see a consistent tree. For example, switching a parent off leaves a child's
// own active flag true but makes it inactive in the hierarchy, so the child stops too.
void SceneSystem::Sync(GameObject& root) {
    std::vector<Handle<GameObject>> up, down;
    std::function<void(GameObject&, bool)> walk = [&](GameObject& go, bool parentActive) {
        go.activeInHierarchy_ = go.activeSelf_ && parentActive;
        const bool run = go.activeInHierarchy_ && IsLive(go) && !go.destroyed_;
        if (run != go.running_) {
            go.running_ = run;
            (run ? up : down).emplace_back(&go);
        }
        for (auto& child : go.children_) walk(*child, go.activeInHierarchy_);
    };
    walk(root, root.parent_ ? root.parent_->activeInHierarchy_ : true);

    // Objects that stop are handled before those that start.
    for (auto& h : down) {
        GameObject* go = h.Get();
        if (!go) continue;
        auto components = ComponentHandles(*go);
        for (auto& ch : components)
            if (Component* c = ch.Get()) Refresh(*c);
        // Routines stop with their object.
        if (!go->running_)
            for (auto& ch : components)
                if (Component* c = ch.Get()) routines_.StopAll(c->InstanceId());
    }
    for (auto& h : up) {
        GameObject* go = h.Get();
        // An earlier callback may have switched this object off again; the nested Sync has then
        // dealt with it.
        if (!go || !go->running_) continue;
        // Each component gets Awake and OnEnable together before the next one is touched, so a
        // later component on the same object may not be awake yet.
        for (auto& ch : ComponentHandles(*go))
            if (Component* c = ch.Get()) Refresh(*c);
    }
}

void SceneSystem::SetActive(GameObject& go, bool active) {
    if (go.activeSelf_ == active) return;
    go.activeSelf_ = active;
    Sync(go);
}

// Hands ownership to the caller and leaves the parent and scene pointers unchanged, so the caller
// must set them. A root must still have its scene, since the list to search comes from there.
std::unique_ptr<GameObject> SceneSystem::Detach(GameObject& go) {
    auto& siblings = go.parent_ ? go.parent_->children_ : go.scene_->roots;
    auto pos = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &go; });
    if (pos == siblings.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*pos);
    siblings.erase(pos);
    return owned;
}

void SceneSystem::SetParent(GameObject& child, GameObject* parent, bool worldPositionStays) {
    if (child.destroyed_ || (parent && parent->destroyed_)) return;
    if (parent == child.parent_) return;
    // Walks up from the new parent; meeting the child on the way means the move would close a loop
    // and cut the subtree off from its scene.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == &child)
            throw ArgumentException("An object cannot become a child of itself or of its own children.",
                                    "parent");
    Transform& t = *child.transform_;
    // The world pose is read while the old parent is still in place, since the move changes what
    // the local values mean.
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    const Vector3 scale = t.LossyScale();
    // An object that loses its parent becomes a root of the scene it was already in.
    SceneData* scene = parent ? parent->scene_ : child.scene_;
    std::unique_ptr<GameObject> owned = Detach(child);
    if (!owned) return;
    ++structureVersion_;
    if (parent) {
        child.parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        child.parent_ = nullptr;
        scene->roots.push_back(std::move(owned));
    }
    SetSceneRecursive(child, scene);
    if (worldPositionStays) {
        t.SetPosition(position);
        t.SetRotation(rotation);
        // For example, a child with world scale 2 moved under a parent of scale 4 gets local scale
        // 0.5.
        const Vector3 parentScale = parent ? parent->transform_->LossyScale() : Vector3::One();
        t.SetLocalScale({SafeDivide(scale.x, parentScale.x), SafeDivide(scale.y, parentScale.y),
                         SafeDivide(scale.z, parentScale.z)});
    }
    // The new parent may be inactive or in a scene that is not live, so the subtree may have to
    // stop or start.
    Sync(child);
}

int SceneSystem::GetSiblingIndex(const GameObject& go) const {
    const auto& siblings = go.parent_ ? go.parent_->children_ : go.scene_->roots;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &go) return static_cast<int>(i);
    return 0;
}

void SceneSystem::SetSiblingIndex(GameObject& go, int index) {
    if (!go.scene_ && !go.parent_) return;
    auto& siblings = go.parent_ ? go.parent_->children_ : go.scene_->roots;
    const int from = GetSiblingIndex(go);
    // Out-of-range indexes are clamped, so a large one means last and a negative one first.
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) return;
    auto it = siblings.begin();
    // Rotation shifts just the range between the two places and keeps the order of the rest: in A
    // B C D, moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C.
    if (from < to)
        std::rotate(it + from, it + from + 1, it + to + 1);
    else
        std::rotate(it + to, it + from, it + from + 1);
}

// Moves a root into a separate live scene, made on first use. Single loads unload just the regular
// scene list, so objects here survive them.
void SceneSystem::DontDestroyOnLoad(GameObject& go) {
    if (go.destroyed_) return;
    if (go.parent_ || go.IsTemplate()) {
        Debug::LogWarning(
            "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    if (go.scene_ && go.scene_->kind == SceneData::Kind::Persistent) return;
    if (!persistent_) {
        SceneData& kept = NewScene("DontDestroyOnLoad", SceneData::Kind::Persistent);
        kept.live = true;
    }
    std::unique_ptr<GameObject> owned = Detach(go);
    if (!owned) return;
    persistent_->roots.push_back(std::move(owned));
    SetSceneRecursive(go, persistent_.get());
    // An object taken from a scene still being built enters a live one here, so it can wake before
    // the rest of that build.
    Sync(go);
}

// --- destruction ----------------------------------------------------------------------------

void SceneSystem::Destroy(Object* object) {
    // Destruction is only queued here. The pending flag keeps a second request out of the queue,
    // and the queue holds handles, so an object destroyed directly in the meantime is skipped.
    if (!object || resetting_ || !object->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->destroyPending_ || go->destroyed_) return;
        go->destroyPending_ = true;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c))
            throw InvalidOperationException(
                "Destroying the transform component is not permitted. Destroy the GameObject instead.");
        if (c->destroyPending_ || c->destroyed_) return;
        c->destroyPending_ = true;
    }
    destroyQueue_.emplace_back(object);
}

// Callbacks run and handles go empty before this returns, but the memory stays in the graveyard
// while a frame or component call is in progress.
void SceneSystem::DestroyImmediate(Object* object) {
    if (!object || resetting_ || !object->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyObjectNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c))
            throw InvalidOperationException(
                "Destroying the transform component is not permitted. Destroy the GameObject instead.");
        DestroyComponentNow(*c);
    }
    // Outside any frame and any component call, nothing can still run inside the object.
    if (!loop_.InFrame() && callDepth_ == 0) FreeGraveyard();
}

void SceneSystem::FinishComponent(Component& c) {
    // With this flag set, Refresh can only switch the component off: it sends OnDisable if the
    // component was active and can no longer wake it.
    c.destroyed_ = true;
    Refresh(c);
}

// Takes a subtree through disable, routine stop, OnDestroy, token cancellation and destroy hooks,
// then cuts it from the tree and empties its handles. Each step covers all parts before the next
// begins, so OnDestroy can still reach the other parts.
void SceneSystem::DestroyObjectNow(GameObject& root) {
    if (root.destroyed_) return;
    // Ids of components already handled, so that later rounds send callbacks only to newly added
    // ones.
    std::unordered_set<uint64_t> done;
    // Hooks and cancellations run user code too: count them as component calls.
    struct Depth {
        // While the depth is above zero, a nested DestroyImmediate does not free the graveyard and
        // Reset refuses to run.
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(callDepth_);
    // Callbacks may add children or components to the dying tree: they go with it.
    for (int round = 0; round < 16; ++round) {
        std::vector<GameObject*> objects;
        CollectSubtree(root, objects);
        std::vector<Handle<GameObject>> objectHandles;
        std::vector<Handle<Component>> fresh;
        for (GameObject* go : objects) {
            objectHandles.emplace_back(go);
            // The whole tree is marked before any callback, so a nested destroy of any part of it
            // returns at once.
            go->destroyed_ = true;
            go->running_ = false;
            for (auto& c : go->components_)
                if (!done.count(c->InstanceId())) fresh.emplace_back(c.get());
        }
        // A new child brings at least its transform, so a round without fresh components means
        // nothing was added.
        if (fresh.empty()) break;
        for (auto& h : fresh)
            if (Component* c = h.Get()) FinishComponent(*c);
        for (auto& h : fresh)
            if (Component* c = h.Get()) routines_.StopAll(c->InstanceId());
        // A component that never woke gets no OnDestroy.
        for (auto& h : fresh)
            if (Component* c = h.Get(); c && c->awoken_) Call(*c, [](Component& x) { x.OnDestroy(); });
        for (auto& h : fresh)
            if (Component* c = h.Get(); c && c->destroyToken_) c->destroyToken_->Cancel();
        for (auto& h : objectHandles) {
            if (GameObject* go = h.Get()) {
                try {
                    // A failing hook is logged so that the remaining objects are still torn down.
                    go->destroyHooks_.Invoke();
                } catch (...) {
                    Debug::LogException(std::current_exception());
                }
                go->destroyHooks_.Clear();
            }
        }
        for (auto& h : fresh) done.insert(h.Id());
    }
    // Collected again because callbacks may have changed the tree since the last list was made.
    std::vector<GameObject*> objects;
    CollectSubtree(root, objects);
    ++structureVersion_;
    // Must come before the parent pointer is cleared, since Detach uses it to find the list that
    // owns the object.
    std::unique_ptr<GameObject> owned = Detach(root);
    // A dead root must not lead back into the live tree it came from.
    root.parent_ = nullptr;
    for (GameObject* go : objects) {
        for (auto& c : go->components_) {
            RemoveFromUpdateList(*c);
            // From here handles to this part resolve to null, although its memory remains until
            // the graveyard is freed. During the callbacks above they still worked.
            detail::ReleaseSlot(c->slot_);
            c->slot_ = {};
        }
        detail::ReleaseSlot(go->slot_);
        go->slot_ = {};
        go->scene_ = nullptr;
    }
    if (owned) graveyard_.push_back(std::move(owned));
}

// Same order as for a whole object, for one component. The transform is turned away by the public
// callers.
void SceneSystem::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    ++structureVersion_;
    FinishComponent(c);
    routines_.StopAll(c.InstanceId());
    if (c.awoken_) Call(c, [](Component& x) { x.OnDestroy(); });
    if (c.destroyToken_) c.destroyToken_->Cancel();
    RemoveFromUpdateList(c);
    GameObject& go = *c.owner_;
    // Searched after the callbacks, because they may have added or removed components and shifted
    // the positions.
    auto pos = std::find_if(go.components_.begin(), go.components_.end(),
                            [&](const auto& p) { return p.get() == &c; });
    detail::ReleaseSlot(c.slot_);
    c.slot_ = {};
    if (pos != go.components_.end()) {
        graveyard_.push_back(std::move(*pos));
        go.components_.erase(pos);
    }
}

// OnDestroy may queue more objects, so the queue is taken in rounds; anything left after the last
// round waits for the next call.
void SceneSystem::ProcessDestroyQueue() {
    for (int round = 0; round < 100 && !destroyQueue_.empty(); ++round) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& h : queue) {
            Object* object = h.Get();
            if (!object) continue;
            if (auto* go = dynamic_cast<GameObject*>(object))
                DestroyObjectNow(*go);
            else if (auto* c = dynamic_cast<Component*>(object))
                DestroyComponentNow(*c);
        }
    }
}

// The list is moved out before its objects die, because their destructors may add to the graveyard
// while it is being emptied.
void SceneSystem::FreeGraveyard() {
    for (int round = 0; round < 100 && !graveyard_.empty(); ++round) {
        auto graveyard = std::move(graveyard_);
        graveyard_.clear();
    }
}

// --- instantiate ----------------------------------------------------------------------------

namespace {

using CloneMap = std::unordered_map<uint64_t, detail::SlotRef>;

// Makes `object` take the reserved slot (and drop the one it was built with).
void AdoptSlot(Object& object, detail::SlotRef& objectSlot, detail::SlotRef reserved) {
    detail::ReleaseSlot(objectSlot);
    detail::BindSlot(reserved, &object);
    objectSlot = reserved;
}

// While it lives, handle copies into the original tree are redirected to the copy.
struct CloneScope {
    // Kept so that a copy made during another copy restores the outer map when it ends.
    const void* previous;
    explicit CloneScope(const CloneMap& map) : previous(detail::t_cloneMap) { detail::t_cloneMap = &map; }
    CloneScope(const CloneScope&) = delete;
    CloneScope& operator=(const CloneScope&) = delete;
    ~CloneScope() { detail::t_cloneMap = previous; }
};

}  // namespace

// Copies a tree in stages: reserve identities, copy the parts, insert them, attach, place, let the
// caller adjust the copy, then wake it. When a component is being tracked, its counterpart in the
// copy is returned through trackedCopy.
GameObject& SceneSystem::Instantiate(const GameObject& original, const InstantiateOptions& options,
                                     const Component* track, Component** trackedCopy) {
    if (!original.IsAlive() || original.destroyed_)
        throw ArgumentException("The object to instantiate has been destroyed.", "original");
    GameObject* parent = options.parent ? &options.parent->GetGameObject() : nullptr;
    if (parent && (!parent->IsAlive() || parent->destroyed_))
        throw ArgumentException("The parent has been destroyed.", "parent");

    // Reserve an identity for every part of the copy first, so that handles between the parts
    // can be redirected while the components are copied.
    std::vector<GameObject*> sources;
    CollectSubtree(const_cast<GameObject&>(original), sources);
    CloneMap map;
    for (GameObject* go : sources) {
        // Maps each original id to an identity that has no object yet, so a handle can be
        // redirected to a part that has not been copied so far.
        map.emplace(go->InstanceId(), detail::AcquireSlot(nullptr));
        for (auto& c : go->components_) map.emplace(c->InstanceId(), detail::AcquireSlot(nullptr));
    }
    struct Reservations {
        CloneMap& map;
        // If copying fails halfway, identities that found no object are given back here.
        ~Reservations() {
            for (auto& [key, slot] : map)
                if (!detail::IsSlotBound(slot)) detail::ReleaseSlot(slot);
        }
    } reservations{map};

    std::function<std::unique_ptr<GameObject>(const GameObject&)> copyTree = [&](const GameObject& src) {
        auto go = std::unique_ptr<GameObject>(new GameObject(src.name_));
        AdoptSlot(*go, go->slot_, map.at(src.InstanceId()));
        // A new object already comes with a transform, so that one takes over the identity and
        // values, and the component loop below skips the original's.
        AdoptSlot(*go->transform_, go->transform_->slot_, map.at(src.transform_->InstanceId()));
        go->tag_ = src.tag_;
        go->layer_ = src.layer_;
        go->activeSelf_ = src.activeSelf_;
        go->transform_->localPosition_ = src.transform_->localPosition_;
        go->transform_->localRotation_ = src.transform_->localRotation_;
        go->transform_->localScale_ = src.transform_->localScale_;
        for (auto& sc : src.components_) {
            if (sc.get() == src.transform_) continue;
            std::unique_ptr<Component> c = sc->Clone();
            if (!c) throw InvalidOperationException("The copy of " + sc->TypeName() + " is empty.");
            AdoptSlot(*c, c->slot_, map.at(sc->InstanceId()));
            c->owner_ = go.get();
            c->cloner_ = sc->cloner_;
            c->enabled_ = sc->enabled_;
            go->components_.push_back(std::move(c));
        }
        for (auto& child : src.children_) {
            auto copy = copyTree(*child);
            copy->parent_ = go.get();
            go->children_.push_back(std::move(copy));
        }
        return go;
    };
    std::unique_ptr<GameObject> copy;
    {
        // Redirection covers only the copying itself; handles copied later, such as in Awake, keep
        // pointing where they did.
        CloneScope scope(map);
        copy = copyTree(original);
    }

    GameObject& root = *copy;
    ++structureVersion_;
    // Only the root is renamed: Rock becomes Rock (Clone), while its children keep their names.
    root.name_ += " (Clone)";
    SceneData* scene = parent ? parent->scene_ : &DefaultScene();
    if (parent) {
        root.parent_ = parent;
        parent->children_.push_back(std::move(copy));
    } else {
        scene->roots.push_back(std::move(copy));
    }
    SetSceneRecursive(root, scene);
    std::vector<GameObject*> parts;
    CollectSubtree(root, parts);
    for (GameObject* go : parts)
        for (auto& c : go->components_) Call(*c, [](Component& x) { x.OnAttached(); });

    Transform& t = *root.transform_;
    // If just one of position and rotation is given, the other is the original's world value.
    // Under a parent without worldSpace, the copied local pose is kept, so an original at local
    // (1, 0, 0) ends up one unit along the new parent's x axis.
    if (options.position || options.rotation) {
        t.SetPosition(options.position.value_or(original.transform_->Position()));
        t.SetRotation(options.rotation.value_or(original.transform_->Rotation()));
    } else if (!parent || options.worldSpace) {
        t.SetPosition(original.transform_->Position());
        t.SetRotation(original.transform_->Rotation());
    }

    const Handle<GameObject> rootHandle(&root);
    // Runs while the copy is complete and placed but not yet synced, so values set here are
    // visible to its Awake. If it throws, the copy is destroyed and the error is passed on.
    if (options.beforeAwake) {
        try {
            options.beforeAwake(root);
        } catch (...) {
            if (GameObject* r = rootHandle.Get()) {
                DestroyObjectNow(*r);
                if (!loop_.InFrame() && callDepth_ == 0) FreeGraveyard();
            }
            throw;
        }
    }
    // The callback may have destroyed the copy, hence the lookup through the handle.
    if (GameObject* r = rootHandle.Get()) Sync(*r);
    if (track) {
        // The reserved identity leads from the original component to its copy; it resolves to
        // nothing if the copy was destroyed while waking.
        const detail::SlotRef slot = map.at(track->InstanceId());
        auto* c = dynamic_cast<Component*>(detail::ResolveSlot(slot.index, slot.generation));
        if (!c)
            throw InvalidOperationException("The copied component was destroyed while its object woke up.");
        *trackedCopy = c;
    }
    return root;
}

// --- frame ----------------------------------------------------------------------------------

void SceneSystem::AddToUpdateList(Component& c) {
    // An index of zero or more means the component is already listed. New entries go to the end,
    // so frame calls follow the order of enabling.
    if (c.updateIndex_ >= 0) return;
    c.updateIndex_ = static_cast<int>(updateList_.size());
    updateList_.push_back(&c);
}

void SceneSystem::RemoveFromUpdateList(Component& c) {
    if (c.updateIndex_ < 0) return;
    // Leaves a hole instead of erasing, so the positions used by a running pass and the other
    // components' stored indexes stay right.
    updateList_[static_cast<size_t>(c.updateIndex_)] = nullptr;
    c.updateIndex_ = -1;
    ++updateHoles_;
    // Compacts only when holes are many and make up more than half the list: 65 holes in 128
    // entries qualify, 65 in 200 do not.
    if (iterating_ == 0 && updateHoles_ > 64 && updateHoles_ * 2 > updateList_.size()) CompactUpdateList();
}

void SceneSystem::CompactUpdateList() {
    if (updateHoles_ == 0) return;
    std::erase(updateList_, nullptr);
    // Erasing shifts the entries, so every stored index must be rewritten or later removals would
    // blank the wrong component.
    for (size_t i = 0; i < updateList_.size(); ++i) updateList_[i]->updateIndex_ = static_cast<int>(i);
    updateHoles_ = 0;
}

size_t SceneSystem::UpdateListSize() const {
    return updateList_.size() - updateHoles_;
}

// Calls the listed components by index, because callbacks may grow the list and move its storage.
// The length is fixed at the start, so components enabled during the pass wait for the next one.
template <class F>
void SceneSystem::ForEachRunning(F&& call, bool startedOnly) {
    ++iterating_;
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (!c || (startedOnly && !c->started_)) continue;
        Call(*c, call);
    }
    --iterating_;
    // Passes can nest; only the outermost may move entries.
    if (iterating_ == 0) CompactUpdateList();
}

void SceneSystem::RunPendingStarts() {
    // The size is read again each time, so components enabled by another's Start are started in
    // the same pass. One that is disabled by now is dropped and queued again when it is next
    // enabled.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].Get();
        if (!c || c->started_ || !c->activeEnabled_) continue;
        c->started_ = true;
        Call(*c, [](Component& x) { x.Start(); });
    }
    startQueue_.clear();
}

// Frees objects for good, so it must not be called while a component's method is on the stack.
void SceneSystem::FlushDestroyed() {
    FreeGraveyard();
    ProcessDestroyQueue();
    FreeGraveyard();
}

void SceneSystem::RunFixedUpdate() {
    // Counted before the calls, so a wait begun inside this step's FixedUpdate ends with the next
    // step, while one begun earlier ends with this one.
    ++fixedSteps_;
    RunPendingStarts();
    ForEachRunning([](Component& c) { c.FixedUpdate(); });
}

void SceneSystem::RunUpdate() {
    // Pending starts run first, so Start comes before a component's first Update.
    RunPendingStarts();
    ForEachRunning([](Component& c) { c.Update(); });
}

void SceneSystem::RunLateUpdate() {
    ForEachRunning([](Component& c) { c.LateUpdate(); });
}

void SceneSystem::OnApplicationPause(bool paused) {
    // Passing false includes components whose Start has not run yet.
    ForEachRunning([paused](Component& c) { c.OnApplicationPause(paused); }, false);
}

void SceneSystem::OnApplicationQuit() {
    ForEachRunning([](Component& c) { c.OnApplicationQuit(); }, false);
}

void SceneSystem::MarkEndOfFrame() {
    // End-of-frame waits begun after this mark see that this frame's pass has come and aim for the
    // next frame.
    lastEndOfFramePass_ = loop_.FrameCount();
}

void SceneSystem::FlushDestroyQueue() {
    // Runs the queued destructions first, so that the objects they move to the graveyard are freed
    // in the same call.
    ProcessDestroyQueue();
    FreeGraveyard();
}

}  // namespace Engine
