/*
 * Turns a JSON index of assets into shared, reference-counted loads that finish on later frames.
 * The index is read on first use into a list of entries, and the address, GUID and label tables
 * refer to those entries by position. Each request becomes an operation in the pending list, which
 * the early-update pass ticks; bad keys and index errors also come back as operations that fail,
 * not as exceptions at the call. Requests for the same entry share one operation, while label
 * lists, scenes and copies are further operations that name the loads they need as dependencies.
 * Callbacks hold the catalogue weakly, since operations can outlive it.
 */
#include "engine/Assets/AssetCatalog.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/Assets/AssetErrors.h"
#include "engine/Assets/PrefabDocument.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Kernel/Log.h"
#include "engine/Kernel/Paths.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Scene/Transform.h"

namespace Engine {

namespace {

using Op = detail::AsyncOperation;
using OpPtr = std::shared_ptr<Op>;

// --- descriptors --------------------------------------------------------------------------------

struct SizeDescriptor {
    int width = 0;
    int height = 0;
};
// ReadDescriptor walks this member list to decide which keys are known, so a field missing from it
// would be refused in the JSON.
BOOST_DESCRIBE_STRUCT(SizeDescriptor, (), (width, height))

struct SpriteDescriptor {
    int width = 0;
    int height = 0;
    // Left empty, the sprite covers the whole texture.
    std::optional<std::vector<float>> rect;
    // A vector accepts any number of values here; Execute checks for exactly two before it indexes
    // them.
    std::vector<float> pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
};
BOOST_DESCRIBE_STRUCT(SpriteDescriptor, (), (width, height, rect, pivot, pixelsPerUnit))

struct AudioDescriptor {
    float length = 0.0f;
};
BOOST_DESCRIBE_STRUCT(AudioDescriptor, (), (length))

// Reads a descriptor, refusing keys it does not have (a typo would otherwise go unnoticed).
template <class T>
T ReadDescriptor(const Json::Value& j, const std::string& key) {
    // Checked first because the loop below asks each element for its key, and only objects have
    // keys.
    if (!j.is_object()) throw FormatException("Asset '" + key + "': the descriptor must be a JSON object.");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        // Compares the key with each described member name at compile-time-generated steps. For
        // SizeDescriptor, "width" matches, while "widht" matches neither member and is refused.
        boost::mp11::mp_for_each<boost::describe::describe_members<T, boost::describe::mod_public>>(
            [&](auto D) { known = known || it.key() == D.name; });
        if (!known)
            throw FormatException("Asset '" + key + "': unknown key \"" + it.key() + "\" in its descriptor.");
    }
    // The conversion error does not know which asset it belongs to, so it is thrown again with the
    // key in front.
    try {
        return Json::FromValue<T>(j);
    } catch (const FormatException& e) {
        throw FormatException("Asset '" + key + "': " + e.what());
    }
}

// Zero passes; only negative sizes are refused.
void CheckSize(int width, int height, const std::string& key) {
    if (width < 0 || height < 0)
        throw FormatException("Asset '" + key + "': width and height must not be negative.");
}

// A resource can fail in two ways, by an exception or by an empty result. Both leave here as an
// IOException that names the asset and its path.
std::string ReadResource(const AssetEntry& entry) {
    std::optional<std::string> text;
    try {
        text = Resources::ReadText(entry.path);
    } catch (const std::exception& e) {
        throw IOException("Asset '" + entry.key + "': resource \"" + entry.path +
                          "\" cannot be read: " + e.what());
    }
    if (!text) throw IOException("Asset '" + entry.key + "': resource \"" + entry.path + "\" was not found.");
    return *text;
}

// An empty path selects the inline data. ParseIndex has already made sure that the types read
// through here have exactly one of the two. Only parse errors need the key added, as ReadResource
// names the asset itself.
Json::Value ReadJsonData(const AssetEntry& entry) {
    if (entry.path.empty()) return entry.data;
    try {
        return Json::Parse(ReadResource(entry));
    } catch (const FormatException& e) {
        throw FormatException("Asset '" + entry.key + "': " + e.what());
    }
}

// Scene documents loaded now, by scene name; the registered builders read them. The builders
// are the runtime's, so are the documents.
struct DocumentSceneMap {
    // Weak pointers, so this map does not keep a document alive; its load operation does. Once
    // that load is gone, the lookup in BuildDocumentScene yields null.
    std::map<std::string, std::weak_ptr<Prefab>, std::less<>> scenes;
};
// The map belongs to whichever runtime is current at the call, so registering and building must
// happen under the same runtime.
std::map<std::string, std::weak_ptr<Prefab>, std::less<>>& DocumentScenes() {
    return Runtime::Current().Slot<DocumentSceneMap>().scenes;
}

// Runs as the scene's builder and finds the document by name at that moment. A name never stored,
// a released document and a destroyed template all end in the same exception.
void BuildDocumentScene(const std::string& name) {
    auto it = DocumentScenes().find(name);
    std::shared_ptr<Prefab> prefab = it == DocumentScenes().end() ? nullptr : it->second.lock();
    GameObject* shell = prefab ? prefab->Root() : nullptr;
    if (!shell) throw InvalidOperationException("The scene asset '" + name + "' is not loaded.");
    // One copy of the whole document keeps the references between its roots; then the roots
    // leave the shell.
    GameObject& copy = Object::Instantiate(*shell);
    // Child 0 is taken again and again because each detached root shortens the list; counting an
    // index upwards would skip every second root. The roots also leave in their original order.
    Transform& t = copy.GetTransform();
    while (t.ChildCount() > 0) t.GetChild(0).SetParent(nullptr, false);
    // Destroyed only after the loop, when no root is left under it to be destroyed along with it.
    Object::DestroyImmediate(copy);
}

// ParseIndex refuses an entry with a key outside this list, so a new entry field must be added
// here as well.
const char* kEntryKeys[] = {"key", "type", "path", "labels", "guid", "scene", "data"};

}  // namespace

// --- the catalogue --------------------------------------------------------------------------------

struct AssetCatalog::Impl : std::enable_shared_from_this<Impl> {
    std::string indexPath;
    // While false, the next call that needs the index reads it again. Load and Reset clear it for
    // that purpose.
    bool indexLoaded = false;
    // FindEntry hands out pointers into this vector and the tables store positions in it, so it
    // changes only when the index is read.
    std::vector<AssetEntry> entries;
    std::unordered_map<std::string, size_t> byAddress;
    std::unordered_map<std::string, size_t> byGuid;
    // Labels in order of first appearance, which the hash map below cannot give; Keys lists them
    // from here.
    std::vector<std::string> labelOrder;
    std::unordered_map<std::string, std::vector<size_t>> byLabel;

    std::unordered_map<size_t, OpPtr> loads;  // by entry index: loading or loaded
    // Tracked copies: the catalogue holds their loads until they are released or destroyed.
    std::unordered_map<uint64_t, OpPtr> instances;
    // Operations still to be ticked. Finished or destroyed ones are dropped at the end of each
    // pass, so some may sit here a little longer.
    std::vector<OpPtr> pending;
    // Given to each entry load when it starts; at least 1.
    int loadFrames = 1;

    // Not owned, and read on each pass that has pending work, so the loop must outlive the
    // ticking.
    FrameLoop* loop = nullptr;
    // Set only by the constructor that takes no loop; otherwise the owner drives the loads through
    // TickLoads.
    Subscription hook;

    void EnsureIndex();
    void ParseIndex(const std::string& text);
    void OnEarlyUpdate();
    OpPtr Start(std::string name, int frames, std::function<void(Op&)> execute);
    OpPtr Failed(std::string name, std::exception_ptr error);
    OpPtr LoadEntry(size_t index);
    void Execute(size_t index, Op& op);
};

// A missing index is not an error: it warns and counts as loaded, so the warning is not repeated
// at each request. A malformed one throws and leaves indexLoaded false, so the next call tries
// again.
void AssetCatalog::Impl::EnsureIndex() {
    if (indexLoaded) return;
    // Read before the tables are cleared, so an exception from the read leaves them as they were.
    std::optional<std::string> text = Resources::ReadText(indexPath);
    entries.clear();
    byAddress.clear();
    byGuid.clear();
    labelOrder.clear();
    byLabel.clear();
    if (!text) {
        Debug::LogWarning("[AssetCatalog] No asset catalogue \"" + indexPath +
                          "\" in the resources: it is empty.");
    } else {
        try {
            ParseIndex(*text);
        } catch (...) {
            // Parsing fills the tables entry by entry, so a failure halfway would leave part of an
            // index visible without this.
            entries.clear();
            byAddress.clear();
            byGuid.clear();
            labelOrder.clear();
            byLabel.clear();
            throw;
        }
    }
    indexLoaded = true;
}

// Appends to the tables and expects them to be empty. The first invalid entry ends the parse with
// an exception.
void AssetCatalog::Impl::ParseIndex(const std::string& text) {
    const std::string where = "Asset catalogue \"" + indexPath + "\"";
    Json::Value doc;
    try {
        doc = Json::Parse(text);
    } catch (const FormatException& e) {
        throw FormatException(where + ": " + e.what());
    }
    // The size check, together with the presence of "assets", means that no other top-level key is
    // accepted.
    if (!doc.is_object() || !doc.contains("assets") || !doc["assets"].is_array() || doc.size() != 1)
        throw FormatException(where + ": expected {\"assets\": [...]}.");
    const auto& list = doc["assets"];
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& j = list[i];
        // This lambda always throws, so the code after a call to it can rely on the condition,
        // such as reading *type below. The entry is named by its key if it has one, otherwise by
        // position: the third without a key is "#2".
        auto fail = [&](const std::string& message) -> void {
            std::string name = j.is_object() && j.contains("key") && j["key"].is_string()
                                   ? "'" + j["key"].get<std::string>() + "'"
                                   : "#" + std::to_string(i);
            throw FormatException(where + ", asset " + name + ": " + message + ".");
        };
        if (!j.is_object()) fail("an asset must be a JSON object");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find(std::begin(kEntryKeys), std::end(kEntryKeys), it.key()) == std::end(kEntryKeys))
                fail("unknown key \"" + it.key() + "\"");
        // A missing key and an empty text both come back as an empty string, so later checks treat
        // them alike. A value of another type is refused.
        auto text_of = [&](const char* name) {
            auto it = j.find(name);
            if (it == j.end()) return std::string();
            if (!it->is_string()) fail(std::string("\"") + name + "\" must be text");
            return it->get<std::string>();
        };
        AssetEntry entry;
        entry.key = text_of("key");
        if (entry.key.empty()) fail("every asset needs a \"key\"");
        auto type = ParseAssetType(text_of("type"));
        if (!type)
            fail("\"type\" must be one of Prefab, Sprite, Texture, AudioClip, Text, Json, Sequence, Scene");
        entry.type = *type;
        entry.path = text_of("path");
        entry.guid = text_of("guid");
        entry.scene = text_of("scene");
        if (auto it = j.find("labels"); it != j.end()) {
            if (!it->is_array()) fail("\"labels\" must be an array of texts");
            for (auto& l : *it) {
                if (!l.is_string() || l.get<std::string>().empty())
                    fail("\"labels\" must be an array of texts");
                // A label repeated within one entry is kept once; otherwise the entry would be
                // listed twice under that label.
                if (std::find(entry.labels.begin(), entry.labels.end(), l.get<std::string>()) ==
                    entry.labels.end())
                    entry.labels.push_back(l.get<std::string>());
            }
        }
        // Kept apart from the value because an explicit "data": null counts as present.
        const bool hasData = j.contains("data");
        if (hasData) entry.data = j["data"];
        switch (entry.type) {
            case AssetType::Prefab:
            case AssetType::Text:
                // A text may carry its content inline, but only as a string, which lets Execute
                // read it without a further check. A prefab must have a path.
                if (entry.path.empty() &&
                    !(entry.type == AssetType::Text && hasData && entry.data.is_string()))
                    fail("needs a \"path\"");
                if (hasData && entry.type == AssetType::Prefab)
                    fail("a prefab takes a \"path\", not \"data\"");
                break;
            case AssetType::Scene:
                if (hasData) fail("a scene takes a \"path\" or a \"scene\", not \"data\"");
                // A scene may also have neither; LoadSceneAsync then uses its key as the scene
                // name.
                if (!entry.path.empty() && !entry.scene.empty())
                    fail("a scene takes a \"path\" or a \"scene\", not both");
                break;
            default:
                // Exactly one source is required. With neither, both sides are true and it fails;
                // with both, both sides are false and it fails; with just one, the sides differ
                // and it passes.
                if (entry.path.empty() == !hasData) fail("needs either a \"path\" or inline \"data\"");
                break;
        }
        if (!entry.scene.empty() && entry.type != AssetType::Scene) fail("only a scene takes \"scene\"");
        // FindEntry accepts a key or a GUID in the same argument, so each is checked against both
        // tables of the earlier entries to keep a lookup unambiguous.
        if (byAddress.count(entry.key) || byGuid.count(entry.key)) fail("the key is used twice");
        if (!entry.guid.empty() && (byGuid.count(entry.guid) || byAddress.count(entry.guid)))
            fail("the GUID is used twice");
        // The position the entry will have after the push_back below. The move comes last because
        // the label loop still reads the entry.
        const size_t index = entries.size();
        byAddress.emplace(entry.key, index);
        if (!entry.guid.empty()) byGuid.emplace(entry.guid, index);
        for (auto& l : entry.labels) {
            auto& members = byLabel[l];
            // An empty member list means the label has just been created, so it is recorded once
            // in the order list.
            if (members.empty()) labelOrder.push_back(l);
            members.push_back(index);
        }
        entries.push_back(std::move(entry));
    }
}

// One pass over the pending operations, run by the frame hook or by TickLoads.
void AssetCatalog::Impl::OnEarlyUpdate() {
    if (pending.empty()) return;
    const int64_t frame = loop->FrameCount();
    // Ticking can run callbacks that start new operations and so grow the pending list, which
    // would break iteration over it. The copy also keeps each operation alive during its tick; new
    // ones wait for the next pass.
    auto snapshot = pending;
    for (auto& op : snapshot) {
        // An exception from one operation is logged so that the others still get their tick.
        try {
            op->Tick(frame);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    std::erase_if(pending, [](const OpPtr& op) { return op->IsDone() || op->IsDestroyed(); });
}

// Queues the work and returns at once; execute runs later. The operation comes back with one
// reference already taken for the caller, who must release it. Because nothing runs here, callers
// can still add dependencies afterwards, as long as they do so before the next pass.
OpPtr AssetCatalog::Impl::Start(std::string name, int frames, std::function<void(Op&)> execute) {
    auto op = std::make_shared<Op>(std::move(name), frames);
    op->execute = std::move(execute);
    op->Acquire();
    pending.push_back(op);
    return op;
}

// Throws the stored error from inside the operation, so the caller learns of it through the same
// path as a failed load.
OpPtr AssetCatalog::Impl::Failed(std::string name, std::exception_ptr error) {
    return Start(std::move(name), 1, [error](Op&) { std::rethrow_exception(error); });
}

// Gives one operation per entry, whether still loading or finished. Every call adds a reference:
// two requests for the same entry give a count of 2 and need two releases.
OpPtr AssetCatalog::Impl::LoadEntry(size_t index) {
    if (auto it = loads.find(index); it != loads.end()) {
        it->second->Acquire();
        return it->second;
    }
    // Weak, because the catalogue stores this operation; owning the catalogue from its callbacks
    // would make a cycle that never frees.
    std::weak_ptr<Impl> self = weak_from_this();
    auto op = Start(entries[index].key, loadFrames, [self, index](Op& o) {
        auto impl = self.lock();
        if (!impl) throw InvalidOperationException("The asset catalogue is gone.");
        impl->Execute(index, o);
    });
    loads.emplace(index, op);
    // Weak for the same reason: the callbacks below are stored in the operation itself.
    std::weak_ptr<Op> weakOp = op;
    auto forget = [self, index, weakOp] {
        auto impl = self.lock();
        if (!impl) return;
        auto it = impl->loads.find(index);
        // After a failure, a newer load may already hold this slot. Comparing the operations keeps
        // the late destruction of the old one from removing the new one.
        if (it != impl->loads.end() && it->second == weakOp.lock()) impl->loads.erase(it);
    };
    // A failure does not stick: the next request loads again.
    op->OnCompleted([weakOp, forget] {
        if (auto o = weakOp.lock(); o && o->Status() == AsyncOperationStatus::Failed) forget();
    });
    // Execute wraps this handler for prefabs and scenes rather than replacing it; losing it would
    // leave a destroyed load in the table.
    op->onDestroy = forget;
    return op;
}

// Does the real loading when the operation runs. Each case ends in Succeed or leaves by an
// exception, with the asset's key in the messages made here.
void AssetCatalog::Impl::Execute(size_t index, Op& op) {
    const AssetEntry& entry = entries[index];
    const std::string& key = entry.key;
    switch (entry.type) {
        case AssetType::Prefab:
        case AssetType::Scene: {
            const bool scene = entry.type == AssetType::Scene;
            PrefabDocument doc = PrefabDocument::Parse(key, ReadResource(entry), scene);
            GameObject& root = doc.MakeTemplate();
            auto prefab = std::make_shared<Prefab>(key, root);
            // The earlier handler is moved into the new one and runs first, so the load is
            // forgotten before its template is destroyed. The template is held by handle because
            // it may already have been destroyed elsewhere.
            op.onDestroy = [previous = std::move(op.onDestroy), handle = prefab->RootHandle()] {
                if (previous) previous();
                if (GameObject* go = handle.Get()) Object::DestroyImmediate(go);
            };
            op.Succeed(prefab, TypeOf<Prefab>());
            return;
        }
        case AssetType::Texture: {
            auto d = ReadDescriptor<SizeDescriptor>(ReadJsonData(entry), key);
            CheckSize(d.width, d.height, key);
            op.Succeed(std::make_shared<Texture2D>(Texture2D{key, d.width, d.height}), TypeOf<Texture2D>());
            return;
        }
        case AssetType::Sprite: {
            auto d = ReadDescriptor<SpriteDescriptor>(ReadJsonData(entry), key);
            CheckSize(d.width, d.height, key);
            if (d.pivot.size() != 2)
                throw FormatException("Asset '" + key + "': \"pivot\" must be two numbers.");
            // The default covers the full image: a 64 by 32 sprite without "rect" gets Rect(0, 0,
            // 64, 32).
            Rect rect(0.0f, 0.0f, static_cast<float>(d.width), static_cast<float>(d.height));
            if (d.rect) {
                if (d.rect->size() != 4)
                    throw FormatException("Asset '" + key + "': \"rect\" must be four numbers.");
                rect = Rect((*d.rect)[0], (*d.rect)[1], (*d.rect)[2], (*d.rect)[3]);
            }
            // The sprite gets a texture of its own, described by the same entry and named after
            // the sprite's key; no Texture entry is looked up.
            auto texture = std::make_shared<Texture2D>(Texture2D{key, d.width, d.height});
            op.Succeed(Sprite::Create(texture, rect, Vector2(d.pivot[0], d.pivot[1]), d.pixelsPerUnit),
                       TypeOf<Sprite>());
            return;
        }
        case AssetType::AudioClip: {
            auto d = ReadDescriptor<AudioDescriptor>(ReadJsonData(entry), key);
            // The negated comparison also catches NaN, for which every ordering test is false;
            // isfinite then catches infinity.
            if (!(d.length >= 0.0f) || !std::isfinite(d.length))
                throw FormatException("Asset '" + key + "': length must be a finite number, not negative.");
            op.Succeed(std::make_shared<AudioClip>(key, d.length), TypeOf<AudioClip>());
            return;
        }
        case AssetType::Text: {
            std::string text = entry.path.empty() ? entry.data.get<std::string>() : ReadResource(entry);
            op.Succeed(std::make_shared<TextAsset>(TextAsset{key, std::move(text)}), TypeOf<TextAsset>());
            return;
        }
        case AssetType::Json:
            op.Succeed(std::make_shared<JsonAsset>(JsonAsset{key, ReadJsonData(entry)}), TypeOf<JsonAsset>());
            return;
        case AssetType::Sequence: {
            // The sequence document itself (SequenceAsset.h); named after its key unless it says.
            Json::Value document = ReadJsonData(entry);
            if (!document.is_object())
                throw FormatException("Asset '" + key + "': the sequence must be a JSON object.");
            // Changes only the local copy of the document, not the entry's inline data.
            if (!document.contains("name")) document["name"] = key;
            std::shared_ptr<SequenceAsset> sequence;
            try {
                // FromJson takes text, so the document is written out again with the name
                // included.
                sequence = SequenceAsset::FromJson(document.dump());
            } catch (const FormatException& e) {
                throw FormatException("Asset '" + key + "': " + e.what());
            }
            op.Succeed(std::move(sequence), TypeOf<SequenceAsset>());
            return;
        }
    }
    // Reached only if the type matches none of the cases, since each of them returns.
    throw InvalidOperationException("Asset '" + key + "' has an unknown type.");
}

// --- public side ----------------------------------------------------------------------------------

AssetCatalog::AssetCatalog(std::string indexPath, FrameLoop& loop) : impl_(std::make_shared<Impl>()) {
    impl_->indexPath = std::move(indexPath);
    impl_->loop = &loop;
}

AssetCatalog::AssetCatalog(std::string indexPath)
    : AssetCatalog(std::move(indexPath), Runtime::Current().Loop()) {
    std::weak_ptr<Impl> self = impl_;
    // The hook holds the catalogue weakly, so a subscription alone cannot keep it alive.
    impl_->hook = impl_->loop->Add(FramePhase::EarlyUpdate, [self] {
        if (auto impl = self.lock()) impl->OnEarlyUpdate();
    });
}

void AssetCatalog::TickLoads() {
    impl_->OnEarlyUpdate();
}

AssetCatalog::~AssetCatalog() {
    // Scene objects may already be gone at exit: drop the state without unloading.
    try {
        // A destructor must not let an exception out, so a failing Dispose is swallowed.
        impl_->hook.Dispose();
    } catch (...) {
    }
}

// Reads the index again even if it was loaded. Errors are thrown straight to the caller here,
// unlike in the asynchronous calls, which return a failed operation.
void AssetCatalog::Load() {
    impl_->indexLoaded = false;
    impl_->EnsureIndex();
}

// The reference and its contents hold until the index is read again.
const std::vector<AssetEntry>& AssetCatalog::Entries() {
    impl_->EnsureIndex();
    return impl_->entries;
}

// Tries the address first, then the GUID, and returns null if neither matches. The pointer goes
// into the entry list, which lets callers compute the entry's position from it, and is good until
// the index is read again.
const AssetEntry* AssetCatalog::FindEntry(std::string_view addressOrGuid) {
    impl_->EnsureIndex();
    const std::string key(addressOrGuid);
    if (auto it = impl_->byAddress.find(key); it != impl_->byAddress.end())
        return &impl_->entries[it->second];
    if (auto it = impl_->byGuid.find(key); it != impl_->byGuid.end()) return &impl_->entries[it->second];
    return nullptr;
}

// Collects matches in a fixed order: the address, the GUID, then label members in index order. A
// label member already found by address or GUID is not added again. The type filter comes last, so
// an unmatched type gives an empty list.
std::vector<ResourceLocation> AssetCatalog::Locate(std::string_view key, std::optional<AssetType> type) {
    impl_->EnsureIndex();
    std::vector<size_t> found;
    const std::string k(key);
    if (auto it = impl_->byAddress.find(k); it != impl_->byAddress.end()) found.push_back(it->second);
    if (auto it = impl_->byGuid.find(k); it != impl_->byGuid.end()) found.push_back(it->second);
    if (auto it = impl_->byLabel.find(k); it != impl_->byLabel.end())
        for (size_t i : it->second)
            if (std::find(found.begin(), found.end(), i) == found.end()) found.push_back(i);
    std::vector<ResourceLocation> out;
    for (size_t i : found) {
        const AssetEntry& e = impl_->entries[i];
        if (type && e.type != *type) continue;
        // An entry without a path, such as one with inline data, reports its key in place of the
        // path.
        out.push_back({e.key, e.path.empty() ? e.key : e.path, e.type, e.guid, e.labels});
    }
    return out;
}

// Lists keys first, then GUIDs, then labels. A text used in more than one role, such as a label
// equal to a key, appears once, at its first place.
std::vector<std::string> AssetCatalog::Keys() {
    impl_->EnsureIndex();
    std::vector<std::string> keys;
    std::set<std::string> seen;
    auto add = [&](const std::string& k) {
        if (seen.insert(k).second) keys.push_back(k);
    };
    for (auto& e : impl_->entries) add(e.key);
    for (auto& e : impl_->entries)
        if (!e.guid.empty()) add(e.guid);
    for (auto& l : impl_->labelOrder) add(l);
    return keys;
}

// A bad index, an unknown key, a scene and a wrong type all give a failed operation, so callers
// handle one kind of result.
std::shared_ptr<detail::AsyncOperation> AssetCatalog::LoadAsset(std::string_view key,
                                                                std::optional<AssetType> type) {
    const std::string k(key);
    const AssetEntry* entry = nullptr;
    try {
        entry = FindEntry(k);
    } catch (...) {
        return impl_->Failed(k, std::current_exception());
    }
    if (!entry || entry->type == AssetType::Scene || (type && entry->type != *type)) {
        std::string message = "No asset found for key '" + k + "'";
        if (type) message += " of type " + std::string(ToString(*type));
        if (entry && entry->type == AssetType::Scene)
            message += " (it is a scene: load it with LoadSceneAsync)";
        return impl_->Failed(k, std::make_exception_ptr(InvalidKeyException(message + ".")));
    }
    // The distance from the start of the list is the entry's position, which is the key of the
    // loads table.
    return impl_->LoadEntry(static_cast<size_t>(entry - impl_->entries.data()));
}

AsyncOperationHandle<> AssetCatalog::LoadAssetAsync(const ResourceLocation& location) {
    return AsyncOperationHandle<>(LoadAsset(location.PrimaryKey, location.ResourceType));
}

// Loads everything a label or key matches and gathers the handles into one list. A single failed
// member fails the whole operation.
AsyncOperationHandle<AssetList> AssetCatalog::LoadAssetsAsync(std::string_view labelOrKey) {
    const std::string label(labelOrKey);
    std::vector<ResourceLocation> locations;
    try {
        locations = Locate(label);
    } catch (...) {
        return AsyncOperationHandle<AssetList>(impl_->Failed(label, std::current_exception()));
    }
    // LoadAsset refuses scenes, so one left in would make the whole list fail.
    std::erase_if(locations, [](const ResourceLocation& l) { return l.ResourceType == AssetType::Scene; });
    if (locations.empty())
        return AsyncOperationHandle<AssetList>(impl_->Failed(
            label, std::make_exception_ptr(
                       InvalidKeyException("No asset found for the label or key '" + label + "'."))));
    std::vector<OpPtr> children;
    // Each child carries its own reference, taken on behalf of the combined operation.
    for (auto& l : locations) children.push_back(LoadAsset(l.PrimaryKey, l.ResourceType));
    auto op = impl_->Start(label, 1, [](Op& o) {
        auto list = std::make_shared<AssetList>();
        // Every dependency is visited, but only the first error in list order is kept and thrown.
        std::exception_ptr firstError;
        for (auto& d : o.dependencies) {
            list->push_back(AsyncOperationHandle<>(d));
            if (d->Status() == AsyncOperationStatus::Failed && !firstError) firstError = d->Error();
        }
        if (firstError) std::rethrow_exception(firstError);
        o.Succeed(list, TypeOf<AssetList>());
    });
    op->dependencies = std::move(children);
    return AsyncOperationHandle<AssetList>(op);
}

// Handles two kinds of scene: one with a path is loaded as a document and built from it, one
// without relies on a builder already registered under its name.
AsyncOperationHandle<SceneInstance> AssetCatalog::LoadSceneAsync(std::string_view key, LoadSceneMode mode,
                                                                 bool activateOnLoad) {
    const std::string k(key);
    const AssetEntry* entry = nullptr;
    try {
        entry = FindEntry(k);
    } catch (...) {
        return AsyncOperationHandle<SceneInstance>(impl_->Failed(k, std::current_exception()));
    }
    if (!entry || entry->type != AssetType::Scene)
        return AsyncOperationHandle<SceneInstance>(impl_->Failed(
            k, std::make_exception_ptr(InvalidKeyException("No scene found for key '" + k + "'."))));
    const bool document = !entry->path.empty();
    // A document scene goes by its key. Otherwise key "level" with scene "Arena" uses "Arena", and
    // with no scene given it uses "level".
    const std::string sceneName = document ? entry->key : (entry->scene.empty() ? entry->key : entry->scene);
    OpPtr documentLoad =
        document ? impl_->LoadEntry(static_cast<size_t>(entry - impl_->entries.data())) : nullptr;
    // For a document the configured load time is spent by the entry load, so this step asks for
    // one frame only.
    auto op =
        impl_->Start(k, document ? 1 : impl_->loadFrames, [sceneName, mode, activateOnLoad, document](Op& o) {
            if (document) {
                auto& load = *o.dependencies.front();
                if (load.Status() == AsyncOperationStatus::Failed) std::rethrow_exception(load.Error());
                // Must come before activation, because the builder finds the document by name.
                // Storing it on each load also lets a builder registered earlier use the newest
                // document.
                DocumentScenes()[sceneName] = std::static_pointer_cast<Prefab>(load.Result());
                // Registered once per name; the builder captures only the name, so it needs no
                // replacement when the document is loaded again.
                if (!SceneManager::HasScene(sceneName))
                    SceneManager::RegisterScene(sceneName,
                                                [sceneName](Scene) { BuildDocumentScene(sceneName); });
            } else if (!SceneManager::HasScene(sceneName)) {
                throw InvalidKeyException("The scene '" + sceneName + "' has no registered builder.");
            }
            // The instance becomes the result of this operation, so a strong pointer in its
            // callback would keep both alive for good.
            std::weak_ptr<Op> weakOp = o.weak_from_this();
            auto instance = std::make_shared<SceneInstance>(sceneName, mode, [weakOp, sceneName] {
                auto self = weakOp.lock();
                if (!self || self->IsDestroyed())
                    throw InvalidOperationException("The load of the scene '" + sceneName +
                                                    "' has been released.");
            });
            // Activated before Succeed, so an exception while activating fails the load. If false,
            // activation is left to the holder of the instance.
            if (activateOnLoad) instance->Activate();
            o.Succeed(instance, TypeOf<SceneInstance>());
        });
    if (documentLoad) op->dependencies.push_back(documentLoad);
    return AsyncOperationHandle<SceneInstance>(op);
}

// Runs as an operation of its own, which keeps the load object alive through its capture. A failed
// load has no scene to unload, so the unload still succeeds, with a null instance.
AsyncOperationHandle<SceneInstance> AssetCatalog::UnloadSceneAsync(AsyncOperationHandle<SceneInstance> scene,
                                                                   bool autoReleaseHandle) {
    if (!scene.IsValid())
        return AsyncOperationHandle<SceneInstance>(impl_->Failed(
            "UnloadScene", std::make_exception_ptr(InvalidOperationException(
                               "Attempting to unload a scene through an invalid operation handle."))));
    OpPtr load = scene.Operation();
    auto op = impl_->Start("Unload " + load->Name(), 1, [load, autoReleaseHandle](Op& o) {
        // Checked when the operation runs, since the load may be released between the request and
        // this point.
        if (load->IsDestroyed()) throw InvalidOperationException("The scene load has been released.");
        // An unload can be asked for while the load is still pending; finishing it first gives an
        // instance to unload.
        load->CompleteNow();
        std::shared_ptr<SceneInstance> instance =
            load->Status() == AsyncOperationStatus::Succeeded
                ? std::static_pointer_cast<SceneInstance>(load->Result())
                : nullptr;
        if (instance && instance->GetScene().IsValid()) {
            auto& system = Runtime::Current().Scenes();
            // Thrown before the release below, so a refused unload keeps the caller's reference to
            // the load.
            if (system.LoadedScenes().size() <= 1)
                throw InvalidOperationException("Unloading the last loaded scene is not supported.");
            if (SceneData* data = system.FindScene(instance->GetScene().Id())) system.UnloadScene(*data);
        }
        // Checked again here because unloading the scene can run other code that releases the
        // load.
        if (autoReleaseHandle && !load->IsDestroyed() && load->ReferenceCount() > 0) load->Release();
        o.Succeed(instance, TypeOf<SceneInstance>());
    });
    return AsyncOperationHandle<SceneInstance>(op);
}

// Loads the prefab, then copies its template one step later. With trackHandle, destroying the copy
// gives back the operation's reference; without it, only releasing the handle does.
AsyncOperationHandle<GameObject> AssetCatalog::InstantiateAsync(std::string_view key,
                                                                InstantiateOptions options,
                                                                bool trackHandle) {
    OpPtr prefab = LoadAsset(key, AssetType::Prefab);
    // The parent may go away before the copy is made: hold it by handle.
    const bool hasParent = options.parent != nullptr;
    Handle<Transform> parent(options.parent);
    options.parent = nullptr;
    std::weak_ptr<Impl> self = impl_;
    auto op =
        impl_->Start(std::string(key), 1, [self, options, hasParent, parent, trackHandle](Op& o) mutable {
            // A failed copy holds nothing: nobody may be left to release a tracked one.
            struct DropOnFailure {
                Op& op;
                bool done = false;
                ~DropOnFailure() {
                    if (done) return;
                    // The list is moved out before anything is released, so code run by a release
                    // finds no dependencies left to release a second time.
                    auto deps = std::move(op.dependencies);
                    op.dependencies.clear();
                    for (auto& d : deps)
                        if (!d->IsDestroyed()) d->Release();
                }
            } guard{o};
            auto& load = *o.dependencies.front();
            if (load.Status() == AsyncOperationStatus::Failed) std::rethrow_exception(load.Error());
            GameObject* root = static_cast<Prefab*>(load.Result().get())->Root();
            if (!root)
                throw InvalidOperationException("The template of '" + load.Name() + "' has been destroyed.");
            if (hasParent) {
                options.parent = parent.Get();
                if (!options.parent) throw ArgumentException("The parent has been destroyed.", "parent");
            }
            GameObject& instance = Object::Instantiate(*root, options);
            auto result = std::make_shared<Handle<GameObject>>(&instance);
            if (trackHandle) {
                auto impl = self.lock();
                // Taken while the copy exists; the callbacks below use this id to find the table
                // entry without touching the object.
                const uint64_t id = instance.InstanceId();
                if (impl) impl->instances[id] = o.shared_from_this();
                // Destroying the copy gives its reference back.
                auto hook = std::make_shared<Subscription>(instance.AddDestroyHook([self, id] {
                    auto owner = self.lock();
                    if (!owner) return;
                    auto found = owner->instances.find(id);
                    if (found == owner->instances.end()) return;
                    // Keeps the operation alive after its table entry is erased. Erasing comes
                    // first, so that handlers run by the release find nothing left to release.
                    OpPtr held = found->second;
                    owner->instances.erase(found);
                    if (!held->IsDestroyed()) held->Release();
                }));
                // When the handle is released first, the destroy hook is removed and the copy is
                // no longer tracked. This handler does not destroy the copy itself.
                o.onDestroy = [self, id, hook] {
                    hook->Dispose();
                    if (auto owner = self.lock()) owner->instances.erase(id);
                };
            }
            // From here the operation keeps its prefab reference, so the template stays loaded as
            // long as the operation needs it.
            guard.done = true;
            o.Succeed(result, TypeOf<Handle<GameObject>>());
        });
    op->dependencies.push_back(prefab);
    return AsyncOperationHandle<GameObject>(op);
}

// Returns false and leaves the object alone if it was not created with tracking or has already
// been released.
bool AssetCatalog::ReleaseInstance(GameObject& instance) {
    auto it = impl_->instances.find(instance.InstanceId());
    if (it == impl_->instances.end()) return false;
    OpPtr op = it->second;
    // Erased before the copy is destroyed, so the destroy hook finds no entry and does not release
    // the same reference again. The local pointer keeps the operation usable until the end.
    impl_->instances.erase(it);
    Object::Destroy(instance);
    if (op && !op->IsDestroyed()) op->Release();
    return true;
}

// Checks only that the key, GUID or label matches something; it loads no asset, and its result is
// null.
AsyncOperationHandle<> AssetCatalog::DownloadDependenciesAsync(std::string_view key) {
    const std::string k(key);
    std::vector<ResourceLocation> found;
    try {
        found = Locate(k);
    } catch (...) {
        return AsyncOperationHandle<>(impl_->Failed(k, std::current_exception()));
    }
    if (found.empty())
        return AsyncOperationHandle<>(impl_->Failed(
            k, std::make_exception_ptr(InvalidKeyException("No asset found for key '" + k + "'."))));
    return AsyncOperationHandle<>(impl_->Start(k, 1, [](Op& o) { o.Succeed(nullptr, nullptr); }));
}

// Gives 0 both for an unknown address and for an asset that is not loaded. The count includes
// references taken for copies and label lists, as they too go through LoadAsset.
int AssetCatalog::ReferenceCount(std::string_view addressOrGuid) {
    const AssetEntry* entry = FindEntry(addressOrGuid);
    if (!entry) return 0;
    auto it = impl_->loads.find(static_cast<size_t>(entry - impl_->entries.data()));
    return it == impl_->loads.end() ? 0 : it->second->ReferenceCount();
}

// The table also holds loads still in progress, so only the successful ones are counted.
size_t AssetCatalog::LoadedCount() const {
    return static_cast<size_t>(std::count_if(impl_->loads.begin(), impl_->loads.end(), [](const auto& p) {
        return p.second->Status() == AsyncOperationStatus::Succeeded;
    }));
}

// Finished operations stay in the list until the end of a pass, so they are filtered out here.
size_t AssetCatalog::PendingCount() const {
    return static_cast<size_t>(
        std::count_if(impl_->pending.begin(), impl_->pending.end(),
                      [](const OpPtr& op) { return !op->IsDone() && !op->IsDestroyed(); }));
}

// Applies to loads started later; those already queued keep the number they were given.
void AssetCatalog::SetLoadFrames(int frames) {
    if (frames < 1)
        throw ArgumentOutOfRangeException("frames", std::to_string(frames), "At least one frame.");
    impl_->loadFrames = frames;
}

// Cancels what is pending, then releases what is loaded, whatever references callers still hold;
// their handles then refer to destroyed operations.
void AssetCatalog::Reset() {
    // The list is emptied before any operation fails, because completion callbacks may start new
    // operations and add to it during the loop.
    auto pending = std::move(impl_->pending);
    impl_->pending.clear();
    for (auto& op : pending)
        op->Fail(std::make_exception_ptr(OperationCanceledException("The asset catalogue was reset.")));
    // Releasing runs handlers that erase from both tables, so the operations are copied out before
    // the first release. Copies come before entry loads, since they hold references to prefabs.
    std::vector<OpPtr> live;
    for (auto& [id, op] : impl_->instances) live.push_back(op);
    for (auto& [index, op] : impl_->loads) live.push_back(op);
    for (auto& op : live)
        while (!op->IsDestroyed() && op->ReferenceCount() > 0) op->Release();
    impl_->instances.clear();
    impl_->loads.clear();
    // The old entries stay in memory until the next request reads the index and replaces them.
    impl_->indexLoaded = false;
    impl_->loadFrames = 1;
}

}  // namespace Engine
