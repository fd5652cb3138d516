#pragma once
// Prefabs and scene documents: object trees written as JSON.
//
//   {"name": "Popup", "tag": "Untagged", "layer": "UI", "active": true,
//    "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//    "components": [{"type": "Lorvane.Snapfolk.PopupView", "enabled": true,
//                    "fields": {"title": "Hello", "okButton": "Panel/OkButton"}}],
//    "children": [{"name": "Panel", "children": [{"name": "OkButton"}]}]}
//
// Only "name" is required (not empty, without "/"). The layer is a number 0..31 or a layer name;
// the rotation is Euler angles in degrees (three numbers) or a quaternion (four). Components are
// registered component types (ComponentRegistry.h) named by their full or unique short name;
// their "fields" are set as ComponentRegistry.h describes. A prefab document is one object; a
// scene document is {"roots": [objects]}.
//
// References are paths of object names: inside a prefab from its root ("Panel/OkButton"; "."
// is the root itself), inside a scene from its roots ("Canvas/Panel").
//
// Every error (a key that is not known, a value of the wrong kind, an unknown component type or
// field, a broken reference) is a PrefabException naming the document, the object path and the
// field.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Assets/ComponentRegistry.h"
#include "engine/Kernel/Json.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/GameObject.h"

namespace Engine {

class PrefabDocument {
public:
    // Parses and checks the document's shape, component types and field names; `name` is used in
    // messages (the asset key).
    static PrefabDocument Parse(std::string name, std::string_view text, bool isScene = false);
    static PrefabDocument FromValue(std::string name, const Json::Value& value, bool isScene = false);

    const std::string& Name() const { return name_; }
    bool IsScene() const { return scene_; }
    size_t RootCount() const { return roots_.size(); }

    // Makes the objects as a template tree outside every scene (nothing wakes): a prefab's root,
    // or for a scene a shell named after the document whose children are the scene's roots.
    // Field values and references are read here; on an error nothing is left behind.
    GameObject& MakeTemplate() const;

private:
    struct ComponentEntry {
        Type type = nullptr;
        const ComponentFactory* factory = nullptr;
        bool enabled = true;
        Json::Value fields = Json::Value::object();
    };
    struct Node {
        std::string name;
        std::string path;
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::One();
        std::vector<ComponentEntry> components;
        std::vector<Node> children;
    };
    class Reader;

    std::string Where(const std::string& objectPath) const;
    void MakeNode(const Node& node, Transform* parent, GameObject*& made,
                  std::vector<std::pair<Component*, const ComponentEntry*>>& components,
                  std::vector<const Node*>& order, std::vector<GameObject*>& objects) const;

    std::string name_;
    bool scene_ = false;
    std::vector<Node> roots_;
};

}  // namespace Engine
