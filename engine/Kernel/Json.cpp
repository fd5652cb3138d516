/*
 * Converts between JSON text, JSON values and registered C++ objects. Parse feeds the library's
 * parser events to ValueBuilder, which builds the tree; FromValueObject then picks the type, from
 * "$type" when the object has one, creates an instance and lets the type's FromJson fill it.
 * Writing goes through the type's ToJson, and WriteTyped adds the "$type" that ReadTyped looks up.
 * Two per-thread stacks carry context: the path that read errors report, and the objects now being
 * written.
 */
#include "engine/Kernel/Json.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::Json {

namespace detail {

namespace {
// Outermost segment first. Being thread_local, reads on different threads do not mix their
// locations.
thread_local std::vector<PathSegment> t_path;
thread_local std::vector<ObjectId> t_writing;

// nlohmann's messages start with "[json.exception.type_error.302] "; the tag helps nobody.
std::string_view WithoutTag(std::string_view message) {
    // "[json.exception.type_error.302] type must be string" gives "type must be string"; text
    // without the tag comes back whole. The result is a view into `message`, which must outlive
    // it.
    if (!message.starts_with("[json.exception.")) return message;
    auto end = message.find("] ");
    return end == std::string_view::npos ? message : message.substr(end + 2);
}

// The value must be a string, as ReadTyped has checked by then. The name comes from the data, so a
// long one is cut to keep the error message short.
std::string TypeText(const Value& typeText) {
    std::string text = typeText.get_ref<const std::string&>();
    constexpr size_t kShown = 200;
    if (text.size() > kShown) text = text.substr(0, kShown) + "...";
    return text;
}
[[noreturn]] void RejectType(const Value& typeText, Type declared, std::string_view why);
}  // namespace

std::vector<PathSegment>& Path() {
    return t_path;
}

// Writes the path as a JSON Pointer: key "a/b" followed by index 2 gives "/a~1b/2". "~" is escaped
// too, so that a key holding "~1" is not mistaken for one holding "/". An empty result means the
// root.
std::string CurrentPath() {
    std::string out;
    for (auto& segment : t_path) {
        out += '/';
        if (segment.isIndex) {
            out += std::to_string(segment.index);
            continue;
        }
        for (char c : segment.key) {
            if (c == '~')
                out += "~0";
            else if (c == '/')
                out += "~1";
            else
                out += c;
        }
    }
    return out;
}

// Numbers and booleans are shown by value, but strings, arrays and objects only by kind, which
// keeps messages short whatever the data holds.
std::string Describe(const Value& found) {
    switch (found.type()) {
        case Value::value_t::null:
            return "null";
        case Value::value_t::boolean:
            return found.get<bool>() ? "true" : "false";
        case Value::value_t::number_integer:
        case Value::value_t::number_unsigned:
        case Value::value_t::number_float:
            return "the number " + found.dump();
        case Value::value_t::string:
            return "a string";
        case Value::value_t::array:
            return "an array";
        case Value::value_t::object:
            return "an object";
        case Value::value_t::binary:
            return "binary data";
        case Value::value_t::discarded:
            break;
    }
    return "nothing";
}

// Adds the location in front and the full stop behind, so messages are passed without one. A
// library message can be passed with its tag, which is removed here.
void FailMessage(std::string_view message) {
    std::string path = CurrentPath();
    throw FormatException("JSON at " + (path.empty() ? std::string("the root") : path) + ": " +
                          std::string(WithoutTag(message)) + ".");
}

void Fail(std::string_view expected, const Value& found) {
    FailMessage("expected " + std::string(expected) + " but found " + Describe(found));
}

// The type is compared as well as the address because an object and its first member can share an
// address; by address alone, writing that member would look like a cycle.
bool IsBeingWritten(const void* address, std::type_index type) {
    for (auto& id : t_writing)
        if (id.address == address && id.type == type) return true;
    return false;
}

WritingScope::WritingScope(const void* address, std::type_index type) {
    t_writing.push_back({address, type});
}

// Pops the last entry without looking at it, so scopes must end in the reverse order of their
// creation and on the thread that made them.
WritingScope::~WritingScope() {
    t_writing.pop_back();
}

// `mostDerived` must be the address of the whole object of type `concrete`: ToJson gets it as a
// bare void pointer and cannot adjust it from a base.
void WriteTyped(const void* mostDerived, std::type_index concrete, Type declared, Value& out) {
    Type type = TypeRegistry::Instance().Find(concrete);
    if (!type || !type->IsRegistered() || !type->ToJson)
        throw InvalidOperationException(
            "Type " + (type ? type->FullName() : TypeRegistry::Demangle(concrete.name())) + ", held as " +
            declared->FullName() + ", cannot be written as JSON: register it with Json::RegisterRecord.");
    Value body;
    type->ToJson(mostDerived, body);
    if (!body.is_object())
        throw InvalidOperationException("Type " + type->FullName() + ", held as " + declared->FullName() +
                                        ", is not written as a JSON object and cannot carry \"$type\".");
    // The object is rebuilt so that "$type" comes first: {"hp":5} becomes {"$type":"...","hp":5}.
    // As emplace leaves an existing key alone, a "$type" member in the body cannot replace the one
    // set here.
    out = Value::object();
    out.emplace("$type", type->FullName());
    for (auto it = body.begin(); it != body.end(); ++it) out.emplace(it.key(), std::move(it.value()));
}

std::shared_ptr<void> ReadTyped(const Value& object, const Value& typeText, Type declared) {
    if (!typeText.is_string()) {
        // The scope adds "/$type" to the location of this error only; the rejections below are
        // reported at the object itself.
        PathScope scope("$type");
        Fail("a type name", typeText);
    }
    const std::string& name = typeText.get_ref<const std::string&>();
    // Only a full name of an explicitly registered type counts: a short name or a type the
    // registry merely saw is not a type that the data may ask for.
    Type type = TypeRegistry::Instance().FindByName(name);
    if (!type || type->FullName() != name || !type->IsRegistered())
        RejectType(typeText, declared, "is not a registered type");
    // The checks all come before Create, so a refused name constructs nothing.
    if (!type->IsAssignableTo(declared)) RejectType(typeText, declared, "is not assignable to it");
    if (type->IsAbstract() || !type->CanCreate()) RejectType(typeText, declared, "cannot be created");
    if (!type->FromJson) RejectType(typeText, declared, "is not registered for JSON");
    std::shared_ptr<void> made = type->Create();
    // FromJson works on the concrete object, so it must run before Upcast turns the pointer into
    // one for the declared type. It receives the whole object, "$type" member included.
    type->FromJson(object, made.get());
    return type->Upcast(made, declared);
}

namespace {
void RejectType(const Value& typeText, Type declared, std::string_view why) {
    FailMessage("declared type " + declared->FullName() + ": \"$type\" \"" + TypeText(typeText) + "\" " +
                std::string(why));
}
}  // namespace

void FailNoConcreteType(Type declared, const Value& found) {
    Fail("an object with \"$type\" naming a concrete type for " + declared->FullName(), found);
}

void FailCannotCreate(Type declared) {
    FailMessage("type " + declared->FullName() + " cannot be created without arguments");
}

}  // namespace detail

namespace {

[[noreturn]] void FailParse(std::string_view why) {
    throw FormatException("JSON text does not parse: " + std::string(why));
}

using Members = Value::object_t::Container;

// The members of a large object by key, for finding a repeated key in constant time: an open
// table of (hash, position) pairs. Positions, not keys, because the keys move when the members
// grow; the hashes spare the members a visit for every probe.
class MemberIndex {
public:
    // Sized for twice the members at the start, so the Add calls here never have to grow the
    // table.
    explicit MemberIndex(const Members& members) : members_(members) {
        Grow(members.size() * 2);
        for (size_t i = 0; i < members.size(); ++i) Add(i);
    }
    // Linear probing: a search walks on from the key's home slot and ends at the first empty one.
    // Add keeps at least half the slots empty, so the loop ends.
    std::optional<size_t> Find(std::string_view key) const {
        const size_t hash = Hash(key);
        for (size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
            const Slot& s = slots_[slot];
            if (s.position == kEmpty) return std::nullopt;
            if (s.hash == hash && members_[s.position].first == key) return s.position;
        }
    }
    // `position` holds a key not in the index yet.
    void Add(size_t position) {
        // Grows before the table would be more than half full: 64 slots take 32 entries, and the
        // 33rd doubles them to 128.
        if ((count_ + 1) * 2 > slots_.size()) Grow(slots_.size() * 2);
        Place({Hash(members_[position].first), position});
        ++count_;
    }

private:
    static constexpr size_t kEmpty = static_cast<size_t>(-1);
    struct Slot {
        size_t hash = 0;
        size_t position = kEmpty;
    };
    static size_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }
    // Does not look for an equal key, and needs a free slot or the loop would not end.
    void Place(const Slot& entry) {
        size_t slot = entry.hash & mask_;
        while (slots_[slot].position != kEmpty) slot = (slot + 1) & mask_;
        slots_[slot] = entry;
    }
    // Sizes are powers of two from 64 up (100 wanted gives 128), so that `hash & mask_` stays in
    // range. Every entry is placed again, since its home slot depends on the mask; the stored
    // hashes make reading the keys needless.
    void Grow(size_t wanted) {
        size_t size = 64;
        while (size < wanted) size *= 2;
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(size));
        mask_ = size - 1;
        for (const Slot& entry : old)
            if (entry.position != kEmpty) Place(entry);
    }

    // Refers to the live member list, which must outlive the index and may only grow at its end: a
    // removed or reordered member would make the stored positions wrong.
    const Members& members_;
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

// Builds a value from the parser's events in time linear in the text. Members are appended to
// their object directly: the ordered object's own insert compares the key with every member
// before it. A repeated key keeps its first place and takes the last value, as that insert does.
class ValueBuilder {
public:
    // Moves the tree out, so it is called once, after the parser has finished.
    Value Take() { return std::move(root_); }

    // The handlers return true to let the parser go on; failures leave by exception instead.
    bool null() { return Put(Value(nullptr)); }
    bool boolean(bool value) { return Put(Value(value)); }
    bool number_integer(Value::number_integer_t value) { return Put(Value(value)); }
    bool number_unsigned(Value::number_unsigned_t value) { return Put(Value(value)); }
    bool number_float(Value::number_float_t value, const Value::string_t&) { return Put(Value(value)); }
    bool string(Value::string_t& value) { return Put(Value(std::move(value))); }
    bool binary(Value::binary_t& value) { return Put(Value(std::move(value))); }
    bool start_object(size_t) { return Open(Value::object()); }
    // Held until the member's value arrives. When that value is an object, Open places it under
    // this key before the inner keys overwrite `key_`.
    bool key(Value::string_t& key) {
        key_ = std::move(key);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(size_t) { return Open(Value::array()); }
    bool end_array() { return Close(); }
    // Throws rather than returning false, so Parse never reaches Take with a half-built tree.
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& e) {
        FailParse(detail::WithoutTag(e.what()));
    }

private:
    // Objects this large find repeated keys through an index; smaller ones look through.
    static constexpr size_t kIndexedFrom = 16;

    // An open container, pointing into the tree under `root_`. The index stays null until an
    // object is large enough to need one.
    struct Nest {
        Value* value;
        std::unique_ptr<MemberIndex> index;
    };

    // Puts the value into the innermost open container, or makes it the root when none is open,
    // and returns where it now lives so that Open can point to it.
    Value& Place(Value&& value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return root_;
        }
        Nest& parent = open_.back();
        if (parent.value->is_array()) {
            auto& items = parent.value->get_ref<Value::array_t&>();
            items.push_back(std::move(value));
            return items.back();
        }
        // Seen as its underlying vector, the object accepts appends with no check for repeated
        // keys, so the search below must come before each append.
        auto& members = static_cast<Members&>(parent.value->get_ref<Value::object_t&>());
        if (!parent.index && members.size() >= kIndexedFrom)
            parent.index = std::make_unique<MemberIndex>(members);
        std::optional<size_t> found;
        if (parent.index) {
            found = parent.index->Find(key_);
        } else {
            for (size_t i = 0; i < members.size() && !found; ++i)
                if (members[i].first == key_) found = i;
        }
        // {"a":1,"b":2,"a":3} becomes {"a":3,"b":2}. The positions do not change, so the index
        // needs no update.
        if (found) {
            members[*found].second = std::move(value);
            return members[*found].second;
        }
        members.emplace_back(std::move(key_), std::move(value));
        // Comes after the append because Add reads the key from the member list.
        if (parent.index) parent.index->Add(members.size() - 1);
        return members.back().second;
    }
    bool Put(Value&& value) {
        Place(std::move(value));
        return true;
    }
    // A container's members go into it while it is the innermost one open: nothing moves it
    // meanwhile, so the pointer to it holds.
    bool Open(Value&& empty) {
        // Objects and arrays count together, and the check comes before the new container is
        // placed: kMaxDepth may be open at once, and one more fails.
        if (open_.size() >= kMaxDepth)
            FailParse("it nests deeper than " + std::to_string(kMaxDepth) + " levels");
        Value& placed = Place(std::move(empty));
        open_.push_back({&placed, nullptr});
        return true;
    }
    // Drops the container's index with it; the value itself stays in the tree.
    bool Close() {
        open_.pop_back();
        return true;
    }

    Value root_;
    std::vector<Nest> open_;
    std::string key_;
};

}  // namespace

Value Parse(std::string_view text) {
    // The parser takes a NUL for the end of the text and would ignore what follows it.
    if (auto nul = text.find('\0'); nul != std::string_view::npos)
        FailParse("it holds a NUL byte at offset " + std::to_string(nul));
    ValueBuilder builder;
    try {
        // The parser runs in its default strict mode, so anything but blanks after the value is an
        // error too.
        Value::sax_parse(text.begin(), text.end(), &builder);
    } catch (const nlohmann::json::exception& e) {
        FailParse(detail::WithoutTag(e.what()));
    }
    return builder.Take();
}

// Text that is not valid UTF-8 makes the library throw, which comes out as FormatException. A
// negative indent gives one compact line.
std::string Dump(const Value& value, int indent) {
    try {
        return value.dump(indent);
    } catch (const nlohmann::json::exception& e) {
        throw FormatException("JSON cannot be written: " + std::string(detail::WithoutTag(e.what())));
    }
}

// `object` must really be of `type`, since the void pointer cannot be checked. No "$type" is added
// at this level.
Value ToValue(const void* object, Type type) {
    if (!type || !type->ToJson)
        throw InvalidOperationException("Type " + (type ? type->FullName() : std::string("(none)")) +
                                        " cannot be written as JSON: register it with Json::RegisterRecord.");
    Value out;
    type->ToJson(object, out);
    return out;
}

std::string SerializeObject(const void* object, Type type, int indent) {
    return Dump(ToValue(object, type), indent);
}

// JSON null gives a null pointer before the type is examined, so it is accepted even for an
// abstract type. A "$type" member takes precedence over the declared type; without one, the
// declared type itself must be concrete and creatable.
std::shared_ptr<void> FromValueObject(const Value& json, Type type) {
    if (!type) throw ArgumentNullException("type");
    if (json.is_null()) return nullptr;
    if (json.is_object()) {
        auto typeText = json.find("$type");
        if (typeText != json.end()) return detail::ReadTyped(json, *typeText, type);
    }
    if (type->IsAbstract()) detail::FailNoConcreteType(type, json);
    if (!type->CanCreate()) detail::FailCannotCreate(type);
    // A different exception from the bad-data errors: here the program has not registered the
    // type, whatever the JSON holds.
    if (!type->FromJson)
        throw InvalidOperationException("Type " + type->FullName() +
                                        " cannot be read from JSON: register it with Json::RegisterRecord.");
    // If FromJson throws, the shared pointer destroys the partly filled object.
    std::shared_ptr<void> made = type->Create();
    type->FromJson(json, made.get());
    return made;
}

// The text is parsed before `type` is checked, so bad text is reported first, even when `type` is
// null.
std::shared_ptr<void> DeserializeObject(std::string_view text, Type type) {
    return FromValueObject(Parse(text), type);
}

}  // namespace Engine::Json
