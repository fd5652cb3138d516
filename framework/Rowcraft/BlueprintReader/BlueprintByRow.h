#pragma once
// Row collections: BlueprintByRow<TRecord> is a list of records, BlueprintByRow<TKey, TRecord>
// a dictionary of records by their key column, in the order they were read. Keyed tables
// derive from the dictionary form; records use either form for a sub-table member.
//
// Records are shared objects: a sub-table keeps taking rows into the record it belongs to, so
// the collections hand out std::shared_ptr<TRecord>.
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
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
    BlueprintByRow(const BlueprintByRow& other) : entries_(other.entries_), index_(other.index_) {}
    BlueprintByRow& operator=(const BlueprintByRow& other) {
        entries_ = other.entries_;
        index_ = other.index_;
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
        auto [it, added] = index_.try_emplace(key, entries_.size());
        if (!added) throw Engine::DuplicateKeyException(Converter::detail::KeyText(key));
        entries_.emplace_back(std::move(key), std::move(record));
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
        index_.clear();
        if (reader_) reader_->Reset();
    }

    size_t Count() const { return entries_.size(); }
    bool ContainsKey(const TKey& key) const { return index_.count(key) != 0; }
    bool TryGetValue(const TKey& key, std::shared_ptr<TRecord>& record) const {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        record = entries_[it->second].second;
        return true;
    }
    // The record under the key; a KeyNotFoundException when there is none.
    std::shared_ptr<TRecord> operator[](const TKey& key) const {
        auto it = index_.find(key);
        if (it == index_.end())
            throw Engine::KeyNotFoundException("The given key '" + Converter::detail::KeyText(key) +
                                               "' was not present in the dictionary.");
        return entries_[it->second].second;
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
        index_.reserve(records);
    }

private:
    std::vector<Entry> entries_;
    std::unordered_map<TKey, size_t> index_;
    mutable std::unique_ptr<BlueprintRecordReaderOf<TRecord>> reader_;
};

}  // namespace Rowcraft::BlueprintReader
