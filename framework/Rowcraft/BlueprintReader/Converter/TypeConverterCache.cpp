/*
 * Answers which converter serves a member type, trying cheap sources before costly ones.
 * GetConverter looks first in a table private to the thread, and Lookup then goes through the
 * shared map, the converters made by kind, the generic ones and the fallbacks. The shared maps are
 * guarded by one mutex. Registrations and removals raise the generation under that mutex, and a
 * thread that sees another generation or another cache empties its table. Converters made on
 * demand are stored without raising it, since they do not replace an entry.
 */
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConverterCache.h"

#include <mutex>
#include <optional>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "framework/Rowcraft/BlueprintReader/Converter/CellType.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/ByteArrayConverter.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/CollectionConverters.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/EnumConverter.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/NullableConverter.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/ScalarConverters.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/TupleConverters.h"
#include "framework/Rowcraft/BlueprintReader/Converter/TypeConversion/ValueTypeConverters.h"

namespace Rowcraft::BlueprintReader::Converter {

using namespace TypeConversion;
using Engine::TypeKind;
using Engine::TypeOf;

namespace {
// Numbering starts at 1 so that the 0 in a new ThreadLookups matches no cache. A number, unlike an
// address, is not taken over by a cache made after another was destroyed.
std::atomic<uint64_t> nextCacheId{1};

// The converters one thread has looked up in one cache, valid while that cache's generation holds.
struct ThreadLookups {
    uint64_t cache = 0;
    uint64_t generation = 0;
    // Shared ownership keeps a converter alive for this thread after its removal from the cache,
    // until the table is next cleared.
    std::unordered_map<Engine::Type, std::shared_ptr<const ITypeConverter>> converters;
};
// One table serves all caches on the thread, so going back and forth between two caches empties it
// at each change.
thread_local ThreadLookups lookups;
}  // namespace

TypeConverterCache::TypeConverterCache() : id_(nextCacheId.fetch_add(1)) {
    // Numbers and dates are read and written culture-independently by the converters
    // themselves; the process locale is left alone.
    DescribeCellType<bool>();
    DescribeCellType<uint8_t>();
    DescribeCellType<std::optional<std::vector<uint8_t>>>();
    DescribeCellType<char16_t>();
    DescribeCellType<double>();
    DescribeCellType<float>();
    DescribeCellType<int16_t>();
    DescribeCellType<int32_t>();
    DescribeCellType<int64_t>();
    DescribeCellType<int8_t>();
    DescribeCellType<std::string>();
    DescribeCellType<uint16_t>();
    DescribeCellType<uint32_t>();
    DescribeCellType<uint64_t>();
    AddConverter(TypeOf<bool>(), std::make_shared<BooleanConverter>());
    AddConverter(TypeOf<uint8_t>(), std::make_shared<ByteConverter>());
    // The exact entry keeps byte arrays away from MakeFor, which would treat this optional list as
    // comma-separated items.
    AddConverter(TypeOf<std::optional<std::vector<uint8_t>>>(), std::make_shared<ByteArrayConverter>(9));
    AddConverter(TypeOf<char16_t>(), std::make_shared<CharConverter>());
    AddConverter(TypeOf<double>(), std::make_shared<DoubleConverter>());
    AddConverter(TypeOf<float>(), std::make_shared<SingleConverter>());
    AddConverter(TypeOf<int16_t>(), std::make_shared<Int16Converter>());
    AddConverter(TypeOf<int32_t>(), std::make_shared<Int32Converter>());
    AddConverter(TypeOf<int64_t>(), std::make_shared<Int64Converter>());
    AddConverter(TypeOf<int8_t>(), std::make_shared<SByteConverter>());
    AddConverter(TypeOf<std::string>(), std::make_shared<StringConverter>());
    AddConverter(TypeOf<uint16_t>(), std::make_shared<UInt16Converter>());
    AddConverter(TypeOf<uint32_t>(), std::make_shared<UInt32Converter>());
    AddConverter(TypeOf<uint64_t>(), std::make_shared<UInt64Converter>());
    RegisterValueTypeConverters(*this);
}

void TypeConverterCache::AddConverter(Engine::Type type, std::shared_ptr<const ITypeConverter> converter) {
    if (!type) throw Engine::ArgumentNullException("type");
    if (!converter) throw Engine::ArgumentNullException("typeConverter");
    std::unique_lock lock(mutex_);
    typeConverters[type] = std::move(converter);
    // Raised after the map is changed and while the lock is still held. A thread that reads the
    // new number therefore finds the new entry; raised earlier, the number could be paired with
    // the old converter and keep it in a thread's table.
    generation_.fetch_add(1, std::memory_order_acq_rel);
}

void TypeConverterCache::AddGenericConverter(Engine::Type anyInstance,
                                             std::shared_ptr<const ITypeConverter> converter) {
    if (!anyInstance) throw Engine::ArgumentNullException("type");
    if (!converter) throw Engine::ArgumentNullException("typeConverter");
    // Only the template's name is used, so the arguments of the given instance do not matter. A
    // type that is not a template instance has an empty name here and is refused.
    std::string definition = GenericDefinitionOf(anyInstance);
    if (definition.empty())
        throw Engine::ArgumentException("Type " + anyInstance->FullName() + " is not made from a template.",
                                        "type");
    std::unique_lock lock(mutex_);
    genericConverters_[definition] = std::move(converter);
    generation_.fetch_add(1, std::memory_order_acq_rel);
}

void TypeConverterCache::RemoveConverter(Engine::Type type) {
    if (!type) throw Engine::ArgumentNullException("type");
    std::unique_lock lock(mutex_);
    // This also drops a converter that was made on demand, and the next lookup makes a new one.
    // Generic converters stay. The generation rises even when nothing was stored for the type.
    typeConverters.erase(type);
    generation_.fetch_add(1, std::memory_order_acq_rel);
}

std::string TypeConverterCache::GenericDefinitionOf(Engine::Type type) {
    const std::string& name = type->FullName();
    // Cutting at the first '<' leaves nested arguments out: "std.set<std.pair<A,B>>" gives
    // "std.set".
    size_t open = name.find('<');
    return open == std::string::npos ? std::string() : name.substr(0, open);
}

// Returns a shared pointer, so the converter stays usable after the lock is released and even if
// another thread removes it.
std::shared_ptr<const ITypeConverter> TypeConverterCache::Find(Engine::Type type) const {
    std::shared_lock lock(mutex_);
    auto it = typeConverters.find(type);
    return it == typeConverters.end() ? nullptr : it->second;
}

// Chooses by the kind of type alone and touches neither the maps nor the lock. Null tells Lookup
// to go on to the generic converters and the fallbacks.
std::shared_ptr<const ITypeConverter> TypeConverterCache::MakeFor(Engine::Type type) const {
    switch (type->Kind()) {
        case TypeKind::Enum:
            return std::make_shared<EnumConverter>(type);
        case TypeKind::Optional:
            // An optional list is this system's array: no value for an empty cell.
            if (type->Arguments().at(0)->Kind() == TypeKind::List)
                return std::make_shared<ArrayGenericConverter>(',');
            return std::make_shared<NullableConverter>(type);
        case TypeKind::Map:
            return std::make_shared<DictionaryGenericConverter>(',', ':');
        case TypeKind::List:
            return std::make_shared<ListGenericConverter>(',');
        case TypeKind::Pair:
            return std::make_shared<PairGenericConverter>(':');
        case TypeKind::Tuple:
            if (type->Arguments().size() == 2) return std::make_shared<PairGenericConverter>(':');
            if (type->Arguments().size() == 3) return std::make_shared<Tuple3GenericConverter>(':');
            // A tuple of one item, or of four or more, has no built-in converter.
            return nullptr;
        default:
            return nullptr;
    }
}

std::shared_ptr<const ITypeConverter> TypeConverterCache::GetConverter(Engine::Type type) {
    if (!type) throw Engine::ArgumentNullException("type");
    // Read before the lookup: a registration racing with it leaves a stale generation behind,
    // so what this lookup keeps is dropped at the next one.
    uint64_t generation = generation_.load(std::memory_order_acquire);
    // Both numbers must match, since two caches can stand at the same generation with different
    // converters.
    if (lookups.cache != id_ || lookups.generation != generation) {
        lookups.converters.clear();
        lookups.cache = id_;
        lookups.generation = generation;
    } else {
        auto it = lookups.converters.find(type);
        if (it != lookups.converters.end()) return it->second;
    }
    bool kept = true;
    auto converter = Lookup(type, kept);
    // A fallback converter is left out of the table, so its type passes through all the steps of
    // Lookup again next time.
    if (kept) lookups.converters.emplace(type, converter);
    return converter;
}

std::shared_ptr<const ITypeConverter> TypeConverterCache::Lookup(Engine::Type type, bool& kept) {
    // The exact entry comes first, which lets a registered converter take the place of the one
    // MakeFor would build.
    if (auto exact = Find(type)) return exact;
    if (type->Kind() == TypeKind::Enum) {
        // Returned without being stored under the enumeration's own type, so replacing the AnyEnum
        // converter reaches this enumeration too.
        if (auto anyEnum = Find(TypeOf<AnyEnum>())) return anyEnum;
    }
    // Made outside the lock: making one may look up the converters of its parts.
    if (auto made = MakeFor(type)) {
        std::unique_lock lock(mutex_);
        // Two threads may both have made a converter for the type by now. try_emplace keeps the
        // first one stored, and the second thread discards its own and returns that one, so both
        // share a single object.
        return typeConverters.try_emplace(type, std::move(made)).first->second;
    }
    std::string definition = GenericDefinitionOf(type);
    if (!definition.empty()) {
        std::shared_lock lock(mutex_);
        auto it = genericConverters_.find(definition);
        if (it != genericConverters_.end()) return it->second;
    }
    // Neither of these is kept: each lookup makes a new one.
    kept = false;
    // Find may give null for a type without a description, which then falls through to the JSON
    // conversion.
    const CellType* cell = CellTypeRegistry::Find(type);
    if (cell && cell->IsSequence()) return std::make_shared<EnumerableConverter>();
    return std::make_shared<DefaultTypeConverter>();
}

}  // namespace Rowcraft::BlueprintReader::Converter
