/*
 * Creates scene objects and templates, and finds active objects by name, path or tag. Creation,
 * activation and attaching go through the runtime's SceneSystem, while an object itself holds its
 * name, components and parent link. The searches share one pre-order walk, so they agree on order
 * and skip inactive branches alike.
 */
#include "engine/Scene/GameObject.h"

#include <string>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/Scene.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Scene/Transform.h"

namespace Engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    // The transform is put in place by hand instead of through Attach, so it is the first
    // component and transform_ is set before anyone can see the object. components_ owns it;
    // transform_ only points to it.
    auto transform = std::unique_ptr<Transform>(new Transform());
    transform_ = transform.get();
    transform_->owner_ = this;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) {
    auto& system = Runtime::Current().Scenes();
    return system.CreateObject(std::move(name), system.DefaultScene(), nullptr);
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    auto& system = Runtime::Current().Scenes();
    if (!parent) return Create(std::move(name));
    return system.CreateObject(std::move(name), system.DefaultScene(), &parent->GetGameObject());
}

GameObject& GameObject::CreateTemplate(std::string name) {
    auto& system = Runtime::Current().Scenes();
    return system.CreateObject(std::move(name), system.Templates(), nullptr);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw ArgumentOutOfRangeException("layer", std::to_string(layer),
                                          "A layer is a number from 0 to 31.");
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    Runtime::Current().Scenes().SetActive(*this, active);
}

bool GameObject::IsTemplate() const {
    return scene_ && scene_->kind == SceneData::Kind::Templates;
}

Scene GameObject::GetScene() const {
    if (!scene_ || scene_->kind == SceneData::Kind::Templates) return Scene();
    return Scene(scene_->id);
}

std::string GameObject::HierarchyPath() const {
    std::vector<const GameObject*> chain;
    // Collected from this object upward, then read backwards: c, b, a becomes "a/b/c".
    for (const GameObject* go = this; go; go = go->parent_) chain.push_back(go);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->name_;
    }
    return path;
}

Component& GameObject::ComponentAt(size_t index) const {
    if (index >= components_.size())
        throw ArgumentOutOfRangeException("index", std::to_string(index), "No component at this index.");
    return *components_[index];
}

Component& GameObject::Attach(std::unique_ptr<Component> component, Component::Cloner cloner) {
    return Runtime::Current().Scenes().Attach(*this, std::move(component), cloner);
}

bool GameObject::HasComponentOfType(const std::function<bool(const Component&)>& test) const {
    for (auto& c : components_)
        if (test(*c)) return true;
    return false;
}

Subscription GameObject::AddDestroyHook(std::function<void()> hook) {
    return destroyHooks_.Add(std::move(hook));
}

namespace {

// Pre-order over the active objects of the loaded scenes until `visit` returns true.
GameObject* FindActive(const std::function<bool(GameObject&)>& match) {
    GameObject* found = nullptr;
    // A std::function and not a plain lambda, because the walk calls itself for the children.
    std::function<bool(GameObject&)> walk = [&](GameObject& go) {
        // Skips the whole branch: below an inactive object nothing is active in the hierarchy.
        if (!go.ActiveInHierarchy()) return false;
        if (match(go)) {
            found = &go;
            return true;
        }
        Transform& t = go.GetTransform();
        for (int i = 0; i < t.ChildCount(); ++i)
            if (walk(t.GetChild(i).GetGameObject())) return true;
        return false;
    };
    Runtime::Current().Scenes().ForEachLoadedRoot(walk);
    return found;
}

// Keeps empty parts, so "a//b" gives "a", "", "b", and the result has at least one part. The parts
// are views into `path` and must not outlive its text.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        parts.push_back(
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') == std::string_view::npos)
        return FindActive([&](GameObject& go) { return go.Name() == nameOrPath; });
    // front() is valid here because a "/" was found, so the text is not empty.
    const bool fromRoot = nameOrPath.front() == '/';
    auto parts = SplitPath(fromRoot ? nameOrPath.substr(1) : nameOrPath);
    // Paths such as "/", "a/" or "a//b" match nothing.
    for (auto part : parts)
        if (part.empty()) return nullptr;
    const std::string_view first = parts.front();
    std::string rest;
    for (size_t i = 1; i < parts.size(); ++i) {
        if (!rest.empty()) rest += '/';
        rest += parts[i];
    }
    GameObject* result = nullptr;
    // Each active object with the first name is tried in turn: for "a/b", an "a" without a child
    // "b" does not end the search. Without a leading "/", that first object may sit at any depth.
    FindActive([&](GameObject& go) {
        if (go.Name() != first || (fromRoot && go.parent_)) return false;
        Transform* t = rest.empty() ? &go.GetTransform() : go.GetTransform().Find(rest);
        // The walk only proves that the starting object is active; the one at the end of the path
        // may still be switched off.
        if (!t || !t->GetGameObject().ActiveInHierarchy()) return false;
        result = &t->GetGameObject();
        return true;
    });
    return result;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindActive([&](GameObject& go) { return go.CompareTag(tag); });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    // Returning false keeps the walk going through all active objects, so the result of FindActive
    // itself is not needed.
    FindActive([&](GameObject& go) {
        if (go.CompareTag(tag)) found.push_back(&go);
        return false;
    });
    return found;
}

}  // namespace Engine
