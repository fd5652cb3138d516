#pragma once
// The converters by member type. Filled with the scalar converters when made; converters for
// enumerations, optionals, arrays, dictionaries, lists, pairs and triples are made on first
// use and kept. Safe for lookups and insertions from any number of threads.
#include <atomic>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "engine/Kernel/TypeRegistry.h"
#include "framework/Rowcraft/BlueprintReader/Converter/ITypeConverter.h"

namespace Rowcraft::BlueprintReader::Converter {

// A converter registered for this type serves every enumeration that has none of its own.
struct AnyEnum {};

class TypeConverterCache {
public:
    TypeConverterCache();
    TypeConverterCache(const TypeConverterCache&) = delete;
    TypeConverterCache& operator=(const TypeConverterCache&) = delete;

    // Stores the converter for the type, replacing any earlier one.
    void AddConverter(Engine::Type type, std::shared_ptr<const ITypeConverter> converter);
    // Stores a converter for every instance of the template that `anyInstance` is made from
    // (for example every std::set, whatever its element), used when no exact one is found.
    void AddGenericConverter(Engine::Type anyInstance, std::shared_ptr<const ITypeConverter> converter);
    void RemoveConverter(Engine::Type type);
    // The converter for a member type: the exact one; for an enumeration the one of AnyEnum or
    // a new EnumConverter; a new converter for an optional (NullableConverter), an optional
    // list (ArrayGenericConverter), a map (DictionaryGenericConverter), a list
    // (ListGenericConverter), a pair or two-item tuple (PairGenericConverter), a three-item
    // tuple (Tuple3GenericConverter), each kept for the type; else a generic one; else for any
    // other container the EnumerableConverter; else the JSON conversion (DefaultTypeConverter).
    std::shared_ptr<const ITypeConverter> GetConverter(Engine::Type type);

    // Changes whenever a registration or removal may change what GetConverter answers, so that
    // what was looked up before can be told stale.
    uint64_t Generation() const { return generation_.load(std::memory_order_acquire); }

    // The name a generic converter is stored under: the template's name ("std.set").
    static std::string GenericDefinitionOf(Engine::Type type);

private:
    std::shared_ptr<const ITypeConverter> Find(Engine::Type type) const;
    std::shared_ptr<const ITypeConverter> Lookup(Engine::Type type, bool& kept);
    std::shared_ptr<const ITypeConverter> MakeFor(Engine::Type type) const;

    // Every thread keeps the converters it looked up until a registration changes the cache:
    // cells are converted without taking the lock.
    const uint64_t id_;
    std::atomic<uint64_t> generation_{0};
    mutable std::shared_mutex mutex_;
    std::unordered_map<Engine::Type, std::shared_ptr<const ITypeConverter>> typeConverters;
    std::unordered_map<std::string, std::shared_ptr<const ITypeConverter>> genericConverters_;
};

}  // namespace Rowcraft::BlueprintReader::Converter
