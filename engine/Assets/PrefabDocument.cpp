/*
 * Turns JSON into a checked tree of nodes, then builds game objects from that tree. Reading goes
 * through Reader, which walks the JSON recursively and rejects bad shapes, unknown keys, component
 * types and field names before any object exists. MakeTemplate later creates all objects and
 * components first, and only then reads the stored field values, because a reference may point at
 * an object anywhere in the tree. Enabled and active flags are applied last. The nodes stay
 * unchanged by building, so one document can make many templates.
 */
#include "engine/Assets/PrefabDocument.h"

#include <initializer_list>

#include "engine/Assets/AssetErrors.h"
#include "engine/Scene/LayerMask.h"
#include "engine/Scene/Transform.h"

namespace Engine {

namespace {

// A root has an empty parent path, so its path is just its name: "Popup", then "Popup/Panel" for
// its child.
std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Resolves paths under a template root (a prefab's root, or a scene's shell).
class TemplateResolver final : public IReferenceResolver {
public:
    TemplateResolver(GameObject& root, bool scene) : root_(root), scene_(scene) {}
    // In a scene "." finds nothing, because the root there is the shell, which is not an object of
    // the document. An empty path is refused before it reaches Find.
    GameObject* FindObject(std::string_view path) const override {
        if (path == ".") return scene_ ? nullptr : &root_;
        if (path.empty()) return nullptr;
        Transform* t = root_.GetTransform().Find(path);
        return t ? &t->GetGameObject() : nullptr;
    }

private:
    GameObject& root_;
    bool scene_;
};

}  // namespace

// Checks JSON and converts it to nodes. It keeps a reference to the document for error texts, so
// the document's name and scene flag must be set before the first Fail.
class PrefabDocument::Reader {
public:
    explicit Reader(const PrefabDocument& doc) : doc_(doc) {}

    // Adds the closing full stop itself, so messages are passed without one. Callers rely on it
    // never returning: the code after a failed check uses the value as if the check had passed.
    [[noreturn]] void Fail(const std::string& objectPath, const std::string& message) const {
        throw PrefabException(doc_.Where(objectPath) + ": " + message + ".");
    }

    // Compares each key with the short known list and fails on the first stranger, listing the
    // accepted keys. A misspelt optional key is thus an error instead of a silently used default.
    void CheckKeys(const Json::Value& object, std::initializer_list<const char*> known,
                   const std::string& path, const std::string& what) const {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool found = false;
            for (const char* k : known) found = found || it.key() == k;
            if (!found) {
                std::string list;
                for (const char* k : known) list += std::string(list.empty() ? "" : ", ") + "\"" + k + "\"";
                Fail(path, "unknown key \"" + it.key() + "\" in " + what + " (known: " + list + ")");
            }
        }
    }

    // Reads a plain value such as a vector through the same reader that component fields use. That
    // reader wants a resolver, so it gets one that finds nothing. Its errors are rethrown with the
    // object path and the name of the part in front.
    template <class T>
    void ReadPart(const Json::Value& j, T& out, const std::string& path, const std::string& what) const {
        struct NoReferences final : IReferenceResolver {
            GameObject* FindObject(std::string_view) const override { return nullptr; }
        } none;
        try {
            detail::ReadField(j, out, none);
        } catch (const Exception& e) {
            Fail(path, what + ": " + e.what());
        }
    }

    // Reads one object and, by recursion, everything below it. Keys that are absent leave the
    // defaults of Node in place. Until the name is known, errors can only name the parent; after
    // that they name the object itself.
    Node ReadNode(const Json::Value& j, const std::string& parentPath) const {
        if (!j.is_object())
            Fail(parentPath, "an object must be a JSON object, found " + Json::detail::Describe(j));
        Node node;
        auto name = j.find("name");
        if (name == j.end() || !name->is_string()) Fail(parentPath, "every object needs a \"name\" (text)");
        node.name = name->get<std::string>();
        // "/" separates names in reference paths, so a name containing it could not be addressed.
        if (node.name.empty() || node.name.find('/') != std::string::npos)
            Fail(parentPath, "the object name \"" + node.name + "\" must not be empty or contain \"/\"");
        node.path = JoinPath(parentPath, node.name);
        const std::string& path = node.path;
        CheckKeys(j, {"name", "tag", "layer", "active", "transform", "components", "children"}, path,
                  "an object");

        if (auto it = j.find("tag"); it != j.end()) {
            if (!it->is_string()) Fail(path, "\"tag\" must be text");
            node.tag = it->get<std::string>();
        }
        if (auto it = j.find("layer"); it != j.end()) {
            if (it->is_string()) {
                // A negative result means that no layer has this name. It must be caught here,
                // since the number is later handed to SetLayer as it is.
                node.layer = LayerMask::NameToLayer(it->get<std::string>());
                if (node.layer < 0) Fail(path, "no layer is named \"" + it->get<std::string>() + "\"");
            } else if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= 31) {
                node.layer = static_cast<int>(it->get<int64_t>());
            } else {
                Fail(path, "\"layer\" must be a number from 0 to 31 or a layer name");
            }
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (!it->is_boolean()) Fail(path, "\"active\" must be true or false");
            node.active = it->get<bool>();
        }
        if (auto it = j.find("transform"); it != j.end()) ReadTransform(*it, node);
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) Fail(path, "\"components\" must be an array");
            for (auto& c : *it) node.components.push_back(ReadComponent(c, path));
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) Fail(path, "\"children\" must be an array");
            for (auto& c : *it) node.children.push_back(ReadNode(c, path));
        }
        return node;
    }

private:
    void ReadTransform(const Json::Value& j, Node& node) const {
        const std::string& path = node.path;
        if (!j.is_object()) Fail(path, "\"transform\" must be an object");
        CheckKeys(j, {"position", "rotation", "scale"}, path, "the transform");
        if (auto it = j.find("position"); it != j.end())
            ReadPart(*it, node.position, path, "transform position");
        if (auto it = j.find("scale"); it != j.end()) ReadPart(*it, node.scale, path, "transform scale");
        if (auto it = j.find("rotation"); it != j.end()) {
            // Three numbers, or an object without "w", are Euler angles: [0, 90, 0] is a quarter
            // turn about y. Everything else is read as a quaternion, so a value of the wrong shape
            // is reported by the quaternion's reader.
            if ((it->is_array() && it->size() == 3) || (it->is_object() && !it->contains("w"))) {
                Vector3 euler;
                ReadPart(*it, euler, path, "transform rotation");
                node.rotation = Quaternion::Euler(euler);
            } else {
                ReadPart(*it, node.rotation, path, "transform rotation");
                // Hand-written quaternions are rarely of exact unit length, and a rotation needs
                // one: (0, 0, 0, 2) becomes (0, 0, 0, 1).
                node.rotation = node.rotation.Normalized();
            }
        }
    }

    // Resolves the type and its factory once, so that building needs no further lookup by name.
    // Field names are checked here, but their values stay raw JSON until MakeTemplate, when there
    // are objects for references to find.
    ComponentEntry ReadComponent(const Json::Value& j, const std::string& path) const {
        if (!j.is_object()) Fail(path, "a component must be a JSON object");
        CheckKeys(j, {"type", "enabled", "fields"}, path, "a component");
        auto type = j.find("type");
        if (type == j.end() || !type->is_string()) Fail(path, "every component needs a \"type\" (text)");
        const std::string typeName = type->get<std::string>();
        // The object already comes with a Transform, so listing one as a component would ask for a
        // second.
        if (typeName == "Transform" || typeName == "Engine.Transform")
            Fail(path, "every object has its Transform: set it under \"transform\"");
        ComponentEntry entry;
        entry.type = FindComponentType(typeName);
        if (!entry.type)
            Fail(path, "unknown component type \"" + typeName + "\" (not a registered component)");
        entry.factory = ComponentFactoryOf(entry.type);
        if (auto it = j.find("enabled"); it != j.end()) {
            if (!it->is_boolean())
                Fail(path, "component " + typeName + ": \"enabled\" must be true or false");
            entry.enabled = it->get<bool>();
        }
        if (auto it = j.find("fields"); it != j.end()) {
            if (!it->is_object()) Fail(path, "component " + typeName + ": \"fields\" must be an object");
            for (auto f = it->begin(); f != it->end(); ++f)
                if (!entry.factory->FindField(f.key()))
                    Fail(path, "component " + entry.type->FullName() + ": unknown field \"" + f.key() + "\"");
            entry.fields = *it;
        }
        return entry;
    }

    const PrefabDocument& doc_;
};

// Malformed JSON is reported as a PrefabException, like every later error. The prefix is put
// together by hand because there is no document yet whose Where could be called.
PrefabDocument PrefabDocument::Parse(std::string name, std::string_view text, bool isScene) {
    Json::Value value;
    try {
        value = Json::Parse(text);
    } catch (const FormatException& e) {
        throw PrefabException(std::string(isScene ? "Scene" : "Prefab") + " '" + name + "': " + e.what());
    }
    return FromValue(std::move(name), value, isScene);
}

// The name and the scene flag are set before the reader runs, since its errors print both. A
// prefab gets exactly one root, which MakeTemplate depends on; a scene may have none, and then
// yields an empty shell.
PrefabDocument PrefabDocument::FromValue(std::string name, const Json::Value& value, bool isScene) {
    PrefabDocument doc;
    doc.name_ = std::move(name);
    doc.scene_ = isScene;
    Reader reader(doc);
    if (!isScene) {
        doc.roots_.push_back(reader.ReadNode(value, ""));
        return doc;
    }
    if (!value.is_object()) reader.Fail("", "a scene document must be an object {\"roots\": [...]}");
    reader.CheckKeys(value, {"roots"}, "", "a scene document");
    auto roots = value.find("roots");
    if (roots == value.end() || !roots->is_array())
        reader.Fail("", "a scene document needs \"roots\" (an array)");
    for (auto& r : *roots) doc.roots_.push_back(reader.ReadNode(r, ""));
    return doc;
}

// Gives for example "Prefab 'Popup', object 'Popup/Panel'". With an empty path only the document
// is named.
std::string PrefabDocument::Where(const std::string& objectPath) const {
    std::string where = std::string(scene_ ? "Scene" : "Prefab") + " '" + name_ + "'";
    if (!objectPath.empty()) where += ", object '" + objectPath + "'";
    return where;
}

// Creates the object, its components and its children, parents first. Entry i of `order` is the
// node that made entry i of `objects`, so the two must grow together. Fields, enabled flags and
// active flags are left to MakeTemplate.
void PrefabDocument::MakeNode(const Node& node, Transform* parent, GameObject*& made,
                              std::vector<std::pair<Component*, const ComponentEntry*>>& components,
                              std::vector<const Node*>& order, std::vector<GameObject*>& objects) const {
    GameObject& go = parent ? GameObject::Create(node.name, parent) : GameObject::CreateTemplate(node.name);
    // Set before any later step can throw, so that the caller already holds the root and can
    // destroy a half-built tree.
    made = &go;
    go.SetTag(node.tag);
    go.SetLayer(node.layer);
    Transform& t = go.GetTransform();
    t.SetLocalPosition(node.position);
    t.SetLocalRotation(node.rotation);
    t.SetLocalScale(node.scale);
    order.push_back(&node);
    objects.push_back(&go);
    for (auto& entry : node.components) {
        Component& c = entry.factory->Add(go);
        // The entry's address points into the document, which does not change while the template
        // is being built.
        components.emplace_back(&c, &entry);
    }
    for (auto& child : node.children) {
        GameObject* ignored = nullptr;
        MakeNode(child, &t, ignored, components, order, objects);
    }
}

// Works in passes over the whole tree: objects and components, then field values with each
// component's enabled flag, then active flags. A failure in any pass destroys what was made and
// passes the exception on.
GameObject& PrefabDocument::MakeTemplate() const {
    GameObject* root = nullptr;
    std::vector<std::pair<Component*, const ComponentEntry*>> components;
    std::vector<const Node*> order;
    std::vector<GameObject*> objects;
    try {
        if (scene_) {
            root = &GameObject::CreateTemplate(name_);
            for (auto& node : roots_) {
                GameObject* ignored = nullptr;
                MakeNode(node, &root->GetTransform(), ignored, components, order, objects);
            }
        } else {
            MakeNode(roots_.front(), nullptr, root, components, order, objects);
        }
        // Created only now that the tree is complete, so a field can refer to an object written
        // later in the document.
        TemplateResolver resolver(*root, scene_);
        for (auto& [component, entry] : components) {
            for (auto f = entry->fields.begin(); f != entry->fields.end(); ++f) {
                const ComponentField* field = entry->factory->FindField(f.key());
                try {
                    field->Read(*component, f.value(), resolver);
                } catch (const Exception& e) {
                    // A scene object's hierarchy path begins with the shell's name, which the
                    // document's author never wrote. Cutting it and the slash turns
                    // "Main/Canvas/Panel" into "Canvas/Panel" for a scene named "Main".
                    const std::string objectPath =
                        scene_ ? component->GetGameObject().HierarchyPath().substr(name_.size() + 1)
                               : component->GetGameObject().HierarchyPath();
                    throw PrefabException(Where(objectPath) + ", component " + entry->type->FullName() +
                                          ", field '" + f.key() + "': " + e.what());
                }
            }
            if (!entry->enabled) component->SetEnabled(false);
        }
        for (size_t i = 0; i < objects.size(); ++i)
            if (!order[i]->active) objects[i]->SetActive(false);
    } catch (...) {
        // Destroying the root takes the whole tree with it. The root is still null if creating it
        // was what failed.
        if (root) Object::DestroyImmediate(root);
        throw;
    }
    return *root;
}

}  // namespace Engine
