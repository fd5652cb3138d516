#pragma once
// Turns one table row into one record and a record back into rows.
//
// The plain members of the record type are filled from the columns of their names. The key
// column (named by CsvHeaderKeyAttribute on the record type, else on the table type, else the
// first plain member) decides: a row whose key cell is empty continues the record above and
// only feeds its sub-tables. Sub-table members (implementers of IBlueprintCollection) take the
// record's own row and every continuation row below it; members marked with
// NestedBlueprintAttribute are records of their own type read from the same row.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Kernel/TypeRegistry.h"
#include "framework/Rowcraft/BlueprintReader/Attributes.h"
#include "framework/Rowcraft/BlueprintReader/Converter/ITypeConverter.h"
#include "framework/Rowcraft/BlueprintReader/IBlueprintCollection.h"
#include "framework/Rowcraft/BlueprintReader/MemberInfo.h"

namespace Rowcraft::BlueprintReader {

class BlueprintRecordReader {
public:
    // `blueprintType` is the table that owns the records: it names them in errors and is the
    // second place looked at for the key attribute. `keyType` is the type the table keys its
    // records by, for ReadKey; none for a list.
    BlueprintRecordReader(Engine::Type blueprintType, Engine::Type recordType,
                          Engine::Type keyType = nullptr);
    BlueprintRecordReader(const BlueprintRecordReader&) = delete;
    BlueprintRecordReader& operator=(const BlueprintRecordReader&) = delete;
    virtual ~BlueprintRecordReader();

    // The new record (an object of the record type) for the current row, or null for a
    // continuation row. A member that cannot be filled raises FieldDontExistInBlueprint (its
    // column is missing, or a converter indexed past the parts of its cell) or a plain error,
    // both with the message "<table type> - <member>- <error>".
    std::shared_ptr<void> GetRecord(ICsvReader& row);
    // Converts the key cell of the row just handed to GetRecord into `key`, an object of the key
    // type, as CsvHelper::GetField over the key column would; false when it cannot do so without
    // that lookup, which the caller then makes.
    bool ReadKey(const ICsvReader& row, void* key) const;
    // The record as rows of cell texts: its plain members, then nested records' columns, then
    // its sub-tables' rows, whose later rows start with empty cells under the record's columns.
    RawRows ToRawData(const void* record, bool containHeader = false) const;
    // Forgets the sub-tables of the last record read, so that rows of a new read at the top of
    // the text cannot feed records of an earlier read.
    void Reset();

    Engine::Type BlueprintType() const;
    Engine::Type RecordType() const;
    const std::string& RequireKey() const;
    const std::vector<MemberInfo>& FieldAndProperties() const;

    static bool IsBlueprintCollection(Engine::Type type);
    static bool IsBlueprintNested(const MemberInfo& member);

private:
    struct Layout;
    struct Plan;
    struct Nested;
    static std::shared_ptr<const Layout> LayoutFor(Engine::Type blueprintType, Engine::Type recordType,
                                                   Engine::Type keyType);
    static std::shared_ptr<const Plan> PlanFor(const Layout& layout, uint64_t generation);
    BlueprintRecordReader(Engine::Type blueprintType, Engine::Type recordType, Engine::Type keyType,
                          std::vector<Engine::Type> chain);
    std::shared_ptr<void> OwnedRecord(Converter::Value value) const;
    // Brings the converters up to date with the cache and finds the columns of a new header.
    void Prepare(const ICsvReader& row);
    bool KeyCellEmpty(const ICsvReader& row) const;
    bool Fill(ICsvReader& row, void* target, const std::shared_ptr<void>& owner);
    void FillMembers(ICsvReader& row, void* target, const std::shared_ptr<void>& owner);
    void FeedSubTables(ICsvReader& row);

    std::shared_ptr<const Layout> layout_;
    // The converters and writers of the plain members, as of a generation of the cache.
    std::shared_ptr<const Plan> plan_;
    // Per plain member, from the plan and the header: its column (-1 where the header has none,
    // or the cursor has no header id: looked up by name on every row), and its writer and
    // converter (kept by plan_; null where the plan has none).
    struct Cell {
        int column = -1;
        const Converter::CellWriter* writer = nullptr;
        const Converter::ITypeConverter* converter = nullptr;
    };
    std::vector<Cell> cells_;
    uint64_t header_ = 0;  // the header the columns were found under
    int keyColumn_ = -1;
    // The sub-tables of the record most recently built.
    std::vector<std::shared_ptr<IBlueprintCollection>> listBlueprintCollections;
    std::vector<Nested> nestedMemberInfoToRecordReader;
};

template <class TRecord>
class BlueprintRecordReaderOf : public BlueprintRecordReader {
public:
    explicit BlueprintRecordReaderOf(Engine::Type blueprintType, Engine::Type keyType = nullptr)
        : BlueprintRecordReader(blueprintType, Engine::TypeOf<TRecord>(), keyType) {}

    // Whether the row made a new record, and that record.
    std::pair<bool, std::shared_ptr<TRecord>> GetRecord(ICsvReader& row) {
        auto record = BlueprintRecordReader::GetRecord(row);
        return {record != nullptr, std::static_pointer_cast<TRecord>(std::move(record))};
    }
    RawRows ToRawData(const TRecord& record, bool containHeader = false) const {
        return BlueprintRecordReader::ToRawData(&record, containHeader);
    }
};

}  // namespace Rowcraft::BlueprintReader
