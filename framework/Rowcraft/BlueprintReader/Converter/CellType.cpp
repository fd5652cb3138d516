/*
 * Holds the process-wide map from a type to its cell type, with a per-thread cache in front so
 * that repeated lookups take no lock, plus the lock and the throwing helpers that the templates in
 * the header call.
 */
#include "framework/Rowcraft/BlueprintReader/Converter/CellType.h"

#include <shared_mutex>

namespace Rowcraft::BlueprintReader::Converter {

namespace {
struct Registry {
    std::shared_mutex mutex;
    std::unordered_map<Engine::Type, std::unique_ptr<CellType>> cells;
};
Registry& TheRegistry() {
    // Built on first call, so descriptions made during static initialisation find it ready.
    static Registry registry;
    return registry;
}
}  // namespace

const CellType* CellTypeRegistry::Find(Engine::Type type) {
    // Entries are never removed or replaced, so what a thread has found stays true.
    thread_local std::unordered_map<Engine::Type, const CellType*> found;
    auto known = found.find(type);
    if (known != found.end()) return known->second;
    auto& r = TheRegistry();
    std::shared_lock lock(r.mutex);
    auto it = r.cells.find(type);
    // A miss is not cached, because another thread may add the type later.
    if (it == r.cells.end()) return nullptr;
    found.emplace(type, it->second.get());
    return it->second.get();
}

const CellType& CellTypeRegistry::Require(Engine::Type type) {
    if (const CellType* cell = Find(type)) return *cell;
    throw Engine::InvalidOperationException(
        "Type " + (type ? type->FullName() : std::string("(none)")) +
        " is not described for table cells; describe the table or record that "
        "holds it with RegisterBlueprintType.");
}

const CellType& CellTypeRegistry::Add(std::unique_ptr<CellType> cell) {
    auto& r = TheRegistry();
    std::unique_lock lock(r.mutex);
    // Read before the move below, which may leave the pointer null.
    Engine::Type type = cell->Type();
    // For a type already present nothing is inserted, and the first cell type is returned.
    auto [it, added] = r.cells.try_emplace(type, std::move(cell));
    return *it->second;
}

namespace detail {

// Recursive because DescribeCellType calls itself for parts while holding it: describing a vector
// of int locks again for int.
std::recursive_mutex& DescribeMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

void ThrowWrongType(Engine::Type wanted, Engine::Type given) {
    throw Engine::InvalidCastException("A value of type " + given->FullName() + " cannot be stored as " +
                                       wanted->FullName() + ".");
}

void ThrowNotSupported(Engine::Type type, const char* what) {
    throw Engine::NotSupportedException("Type " + type->FullName() + " cannot be " + what + ".");
}

}  // namespace detail
}  // namespace Rowcraft::BlueprintReader::Converter
