#pragma once
// Row collections: BlueprintByRow<TRecord> is a list of records, BlueprintByRow<TKey, TRecord>
// a dictionary of records by their key column, in the order they were read. Keyed tables
// derive from the dictionary form; records use either form for a sub-table member.
//
// Records are shared objects: a sub-table keeps taking rows into the record it belongs to, so
// the collections hand out std::shared_ptr<TRecord>.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/TypeRegistry.h"
#include "framework/Rowcraft/BlueprintReader/BlueprintRecordReader.h"
#include "framework/Rowcraft/BlueprintReader/Converter/CellType.h"
#include "framework/Rowcraft/BlueprintReader/CsvHelper.h"
#include "framework/Rowcraft/BlueprintReader/IBlueprintCollection.h"

namespace Rowcraft::BlueprintReader {

namespace detail {
// The registered type of a collection object as it is at run time (a derived table class),
// else `fallback`.
Engine::Type RuntimeBlueprintType(const std::type_info& runtime, Engine::Type fallback);
}  // namespace detail

template <class... T>
class BlueprintByRow;

template <class TRecord>
class BlueprintByRow<TRecord> : public IBlueprintCollection {
public:
    using RecordType = TRecord;

    BlueprintByRow() {
        static const bool described = (Converter::DescribeCellType<BlueprintByRow>(), true);
        (void)described;
    }
    BlueprintByRow(const BlueprintByRow& other) : records_(other.records_) {}
    BlueprintByRow& operator=(const BlueprintByRow& other) {
        records_ = other.records_;
        reader_.reset();
        return *this;
    }
    BlueprintByRow(BlueprintByRow&&) noexcept = default;
    BlueprintByRow& operator=(BlueprintByRow&&) noexcept = default;

    // A new record is appended; a continuation row adds nothing here.
    void Add(ICsvReader& row) override {
        auto [isNew, record] = Reader().GetRecord(row);
        if (isNew) records_.push_back(std::move(record));
    }
    RawRows ToRawData(bool containHeader = false) const override {
        RawRows rows;
        for (size_t i = 0; i < records_.size(); ++i) {
            auto more = Reader().ToRawData(*records_[i], containHeader && i == 0);
            rows.insert(rows.end(), std::make_move_iterator(more.begin()),
                        std::make_move_iterator(more.end()));
        }
        return rows;
    }
    void CleanUp() override {
        records_.clear();
        if (reader_) reader_->Reset();
    }

    size_t Count() const { return records_.size(); }
    const std::shared_ptr<TRecord>& operator[](size_t index) const {
        if (index >= records_.size()) throw Engine::ArgumentOutOfRangeException("index");
        return records_[index];
    }
    auto begin() const { return records_.begin(); }
    auto end() const { return records_.end(); }

protected:
    BlueprintRecordReaderOf<TRecord>& Reader() const {
        if (!reader_)
            reader_ = std::make_unique<BlueprintRecordReaderOf<TRecord>>(
                detail::RuntimeBlueprintType(typeid(*this), Engine::TypeOf<BlueprintByRow>()));
        return *reader_;
    }

private:
    std::vector<std::shared_ptr<TRecord>> records_;
    mutable std::unique_ptr<BlueprintRecordReaderOf<TRecord>> reader_;
};

template <class TKey, class TRecord>
class BlueprintByRow<TKey, TRecord> : public IBlueprintCollection {
public:
    using KeyType = TKey;
    using RecordType = TRecord;
    using Entry = std::pair<TKey, std::shared_ptr<TRecord>>;

    BlueprintByRow() {
        static const bool described = (Converter::DescribeCellType<BlueprintByRow>(), true);
        (void)described;
    }
    BlueprintByRow(const BlueprintByRow& other) : entries_(other.entries_), slots_(other.slots_) {}
    BlueprintByRow& operator=(const BlueprintByRow& other) {
        entries_ = other.entries_;
        slots_ = other.slots_;
        reader_.reset();
        return *this;
    }
    BlueprintByRow(BlueprintByRow&&) noexcept = default;
    BlueprintByRow& operator=(BlueprintByRow&&) noexcept = default;

    // A new record is added under the key read from its key column; a key already present
    // raises a DuplicateKeyException. A continuation row adds nothing here.
    void Add(ICsvReader& row) override {
        auto& reader = Reader();
        auto [isNew, record] = reader.GetRecord(row);
        if (!isNew) return;
        TKey key{};
        if (!reader.ReadKey(row, &key)) key = CsvHelper::GetField<TKey>(row, reader.RequireKey());
        Add(std::move(key), std::move(record));
    }
    void Add(TKey key, std::shared_ptr<TRecord> record) {
        if ((entries_.size() + 1) * 2 > slots_.size()) Rehash((entries_.size() + 1) * 4);
        size_t slot = FirstSlot(key);
        for (; slots_[slot] != 0; slot = NextSlot(slot))
            if (entries_[slots_[slot] - 1].first == key)
                throw Engine::DuplicateKeyException(Converter::detail::KeyText(key));
        entries_.emplace_back(std::move(key), std::move(record));
        slots_[slot] = entries_.size();
    }
    RawRows ToRawData(bool containHeader = false) const override {
        RawRows rows;
        for (size_t i = 0; i < entries_.size(); ++i) {
            auto more = Reader().ToRawData(*entries_[i].second, containHeader && i == 0);
            rows.insert(rows.end(), std::make_move_iterator(more.begin()),
                        std::make_move_iterator(more.end()));
        }
        return rows;
    }
    void CleanUp() override {
        entries_.clear();
        slots_.clear();
        if (reader_) reader_->Reset();
    }

    size_t Count() const { return entries_.size(); }
    bool ContainsKey(const TKey& key) const { return Find(key) != nullptr; }
    bool TryGetValue(const TKey& key, std::shared_ptr<TRecord>& record) const {
        const Entry* entry = Find(key);
        if (!entry) return false;
        record = entry->second;
        return true;
    }
    // The record under the key; a KeyNotFoundException when there is none.
    std::shared_ptr<TRecord> operator[](const TKey& key) const {
        const Entry* entry = Find(key);
        if (!entry)
            throw Engine::KeyNotFoundException("The given key '" + Converter::detail::KeyText(key) +
                                               "' was not present in the dictionary.");
        return entry->second;
    }
    // The entry at a position in reading order.
    const Entry& ElementAt(size_t index) const {
        if (index >= entries_.size()) throw Engine::ArgumentOutOfRangeException("index");
        return entries_[index];
    }
    std::vector<TKey> Keys() const {
        std::vector<TKey> keys;
        for (auto& e : entries_) keys.push_back(e.first);
        return keys;
    }
    std::vector<std::shared_ptr<TRecord>> Values() const {
        std::vector<std::shared_ptr<TRecord>> values;
        for (auto& e : entries_) values.push_back(e.second);
        return values;
    }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

protected:
    BlueprintRecordReaderOf<TRecord>& Reader() const {
        if (!reader_)
            reader_ = std::make_unique<BlueprintRecordReaderOf<TRecord>>(
                detail::RuntimeBlueprintType(typeid(*this), Engine::TypeOf<BlueprintByRow>()),
                Engine::TypeOf<TKey>());
        return *reader_;
    }
    void Reserve(size_t records) {
        entries_.reserve(records);
        if (records * 2 > slots_.size()) Rehash(records * 2);
    }

private:
    // The entries are found by key through slots_: open addressing with linear probing over a
    // prime number of slots kept at most half full, each slot the position of an entry plus one
    // (0: free). Unlike a node-based map it makes no allocation per record; the prime keeps
    // keys of any stride apart, and consecutive integer keys in consecutive slots.
    size_t FirstSlot(const TKey& key) const { return std::hash<TKey>{}(key) % slots_.size(); }
    size_t NextSlot(size_t slot) const { return slot + 1 == slots_.size() ? 0 : slot + 1; }
    const Entry* Find(const TKey& key) const {
        if (slots_.empty()) return nullptr;
        for (size_t slot = FirstSlot(key); slots_[slot] != 0; slot = NextSlot(slot)) {
            const Entry& entry = entries_[slots_[slot] - 1];
            if (entry.first == key) return &entry;
        }
        return nullptr;
    }
    // At least `least` slots, a prime number of them.
    void Rehash(size_t least) {
        size_t slots = std::max<size_t>(least, 17) | 1;
        auto prime = [](size_t n) {
            for (size_t d = 3; d <= n / d; d += 2)
                if (n % d == 0) return false;
            return true;
        };
        while (!prime(slots)) slots += 2;
        slots_.assign(slots, 0);
        for (size_t i = 0; i < entries_.size(); ++i) {
            size_t slot = FirstSlot(entries_[i].first);
            while (slots_[slot] != 0) slot = NextSlot(slot);
            slots_[slot] = i + 1;
        }
    }

    std::vector<Entry> entries_;
    std::vector<size_t> slots_;
    mutable std::unique_ptr<BlueprintRecordReaderOf<TRecord>> reader_;
};

}  // namespace Rowcraft::BlueprintReader
