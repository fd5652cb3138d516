/*
 * Turns table rows into records and records back into rows. A cached Layout sorts a record type's
 * members into plain cells, nested records and sub-tables, and a Plan holds the converters of the
 * plain ones. For each row, GetRecord or Fill refreshes the column positions, fills a record when
 * the key cell has text, then offers the row to the sub-tables of the latest record; a custom
 * converter replaces all of this. A reader remembers those sub-tables between calls, so rows have
 * to arrive in table order. Locks guard the shared Layout cache and plans, not the reader itself.
 */
#include "framework/Rowcraft/BlueprintReader/BlueprintRecordReader.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

#include "engine/Kernel/Errors.h"
#include "framework/Rowcraft/BlueprintReader/BlueprintErrors.h"
#include "framework/Rowcraft/BlueprintReader/Converter/CellType.h"
#include "framework/Rowcraft/BlueprintReader/CsvHelper.h"

namespace Rowcraft::BlueprintReader {

using Engine::TypeKind;

// What Setup works out for a pair of table and record types; the same for every reader of
// that pair, so it is made once and shared.
struct BlueprintRecordReader::Layout {
    Engine::Type blueprintType = nullptr;
    Engine::Type recordType = nullptr;
    Engine::Type keyType = nullptr;
    const Converter::CellType* recordCell = nullptr;
    std::vector<MemberInfo> fieldAndProperties;
    std::vector<MemberInfo> blueprintCollectionMemberInfos;
    // Nested-record members and whether each is a shared pointer (else a value in the record).
    std::vector<std::pair<MemberInfo, bool>> nested;
    // The column whose text starts a new record: the record type's header key, else the table
    // type's, else the first plain member.
    std::string RequireKey;
    std::shared_ptr<const ICustomTypeConverter> customTypeConverter;
    // The plan of the latest generation of the converter cache that any reader asked for.
    mutable std::mutex planMutex;
    mutable std::shared_ptr<const Plan> plan;
};

// The converters of the plain members, looked up once per table rather than on every cell, and
// their writers, which fill members without making a Value.
struct BlueprintRecordReader::Plan {
    struct Member {
        std::shared_ptr<const Converter::ITypeConverter> converter;  // none: looked up on every cell
        Converter::CellWriterPtr writer;                             // none: ConvertFromString
    };
    uint64_t generation = 0;
    std::vector<Member> members;  // in the order of the plain members
    Converter::CellWriterPtr key;
};

// member points into the cached Layout's nested list, so that list must not change once the Layout
// is shared.
struct BlueprintRecordReader::Nested {
    const MemberInfo* member;
    bool pointer;
    std::unique_ptr<BlueprintRecordReader> reader;
};

namespace {

Engine::Type NestedRecordType(const MemberInfo& member) {
    return member.MemberType->Kind() == TypeKind::Pointer ? member.MemberType->Arguments().at(0)
                                                          : member.MemberType;
}

std::string Describe(const std::exception& e) {
    return Engine::ExceptionKindName(e) + ": " + e.what();
}

// The column of a header name, -1 for none. A missing column fails on the rows that reach it,
// where the error names the member, so nothing is raised here.
int FindColumn(const ICsvReader& row, const std::string& name) {
    try {
        return row.GetFieldIndex(name);
    } catch (...) {
        return -1;
    }
}

}  // namespace

bool BlueprintRecordReader::IsBlueprintCollection(Engine::Type type) {
    const Converter::CellType* cell = Converter::CellTypeRegistry::Find(type);
    return cell && cell->IsBlueprintCollection();
}

// The attribute alone is not enough: when the type, or the type pointed to, is not a class,
// LayoutFor treats the member as a plain cell.
bool BlueprintRecordReader::IsBlueprintNested(const MemberInfo& member) {
    if (!member.IsDefined<NestedBlueprintAttribute>()) return false;
    return NestedRecordType(member)->Kind() == TypeKind::Class;
}

namespace {

std::mutex& LayoutMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

// The table type is part of the cache key because the key column and error texts can come from it,
// and the key type because the Plan has a writer for it. Two threads may build the same Layout at
// once, as the lock is not held meanwhile; try_emplace keeps the first and both callers get that
// one.
std::shared_ptr<const BlueprintRecordReader::Layout> BlueprintRecordReader::LayoutFor(
    Engine::Type blueprintType, Engine::Type recordType, Engine::Type keyType) {
    using Key = std::tuple<Engine::Type, Engine::Type, Engine::Type>;
    static std::map<Key, std::shared_ptr<const Layout>> cache;
    const Key types{blueprintType, recordType, keyType};
    {
        std::lock_guard lock(LayoutMutex());
        auto it = cache.find(types);
        if (it != cache.end()) return it->second;
    }
    auto layout = std::make_shared<Layout>();
    layout->blueprintType = blueprintType;
    layout->recordType = recordType;
    layout->keyType = keyType;
    layout->recordCell = Converter::CellTypeRegistry::Find(recordType);
    if (auto key = recordType->GetAttribute<CsvHeaderKeyAttribute>())
        layout->RequireKey = key->HeaderKey;
    else if (auto tableKey = blueprintType->GetAttribute<CsvHeaderKeyAttribute>())
        layout->RequireKey = tableKey->HeaderKey;
    for (MemberInfo& member : CsvHelper::GetAllFieldAndProperties(recordType)) {
        // Tested before the nested attribute, so a collection member is a sub-table even when it
        // carries that attribute.
        if (IsBlueprintCollection(member.MemberType)) {
            layout->blueprintCollectionMemberInfos.push_back(std::move(member));
        } else if (IsBlueprintNested(member)) {
            bool pointer = member.MemberType->Kind() == TypeKind::Pointer;
            layout->nested.emplace_back(std::move(member), pointer);
        } else {
            // Takes effect only when neither type names a key: with plain members Id and Name in
            // that order, Id becomes the key column.
            if (layout->RequireKey.empty()) layout->RequireKey = member.MemberName;
            layout->fieldAndProperties.push_back(std::move(member));
        }
    }
    if (auto custom = recordType->GetAttribute<CustomTypeConverterAttribute>())
        layout->customTypeConverter = custom->TypeConverter;
    std::lock_guard lock(LayoutMutex());
    return cache.try_emplace(types, std::move(layout)).first->second;
}

std::shared_ptr<const BlueprintRecordReader::Plan> BlueprintRecordReader::PlanFor(const Layout& layout,
                                                                                  uint64_t generation) {
    {
        std::lock_guard lock(layout.planMutex);
        if (layout.plan && layout.plan->generation == generation) return layout.plan;
    }
    // Made outside the lock: looking converters up may make and register new ones. A lookup
    // that fails is left to the cells, whose errors name their members.
    auto plan = std::make_shared<Plan>();
    plan->generation = generation;
    for (const MemberInfo& member : layout.fieldAndProperties) {
        Plan::Member& slot = plan->members.emplace_back();
        try {
            // If this lookup throws, both pointers stay empty and FillMembers looks the converter
            // up itself. If only MakeWriter throws, the converter stays and cells go through
            // ConvertFromString.
            slot.converter = CsvHelper::GetTypeConverter(member.MemberType);
            slot.writer = slot.converter->MakeWriter(member.MemberType);
        } catch (const std::exception&) {
            slot.writer.reset();
        }
    }
    if (layout.keyType) {
        try {
            plan->key = CsvHelper::GetTypeConverter(layout.keyType)->MakeWriter(layout.keyType);
        } catch (const std::exception&) {
            plan->key.reset();
        }
    }
    std::lock_guard lock(layout.planMutex);
    // A slower thread must not put an older plan back: with generation 7 stored, a caller that
    // built for 5 leaves it there and still gets its own.
    if (!layout.plan || layout.plan->generation < generation) layout.plan = plan;
    return plan;
}

BlueprintRecordReader::BlueprintRecordReader(Engine::Type blueprintType, Engine::Type recordType,
                                             Engine::Type keyType)
    : BlueprintRecordReader(blueprintType, recordType, keyType, std::vector<Engine::Type>{}) {}

// chain holds the record types from the outermost reader down to this one's parent. If A nests B
// and B nests A, the third reader gets {A, B}, finds A and throws. It is passed by value, so each
// branch has its own list and two sibling members of one type are allowed.
BlueprintRecordReader::BlueprintRecordReader(Engine::Type blueprintType, Engine::Type recordType,
                                             Engine::Type keyType, std::vector<Engine::Type> chain) {
    if (!blueprintType) throw Engine::ArgumentNullException("blueprintType");
    if (!recordType) throw Engine::ArgumentNullException("recordType");
    layout_ = LayoutFor(blueprintType, recordType, keyType);
    // A record type that nests itself would read the same row without end.
    if (std::find(chain.begin(), chain.end(), recordType) != chain.end())
        throw Engine::InvalidOperationException("Record type " + recordType->FullName() +
                                                " contains itself as a nested record.");
    chain.push_back(recordType);
    for (auto& [member, pointer] : layout_->nested) {
        Engine::Type nestedType = NestedRecordType(member);
        nestedMemberInfoToRecordReader.push_back(
            {&member, pointer,
             std::unique_ptr<BlueprintRecordReader>(
                 new BlueprintRecordReader(nestedType, nestedType, nullptr, chain))});
    }
}

// Defaulted here because Nested is defined in this file, and destroying the nested readers needs
// the complete type.
BlueprintRecordReader::~BlueprintRecordReader() = default;

Engine::Type BlueprintRecordReader::BlueprintType() const {
    return layout_->blueprintType;
}
Engine::Type BlueprintRecordReader::RecordType() const {
    return layout_->recordType;
}
const std::string& BlueprintRecordReader::RequireKey() const {
    return layout_->RequireKey;
}
const std::vector<MemberInfo>& BlueprintRecordReader::FieldAndProperties() const {
    return layout_->fieldAndProperties;
}

// Lets go of the last record's sub-tables, so rows with an empty key cell add to none until a new
// record starts. The plan and column positions are kept.
void BlueprintRecordReader::Reset() {
    listBlueprintCollections.clear();
    for (auto& nested : nestedMemberInfoToRecordReader) nested.reader->Reset();
}

// Null stands for no record. The type has to match exactly, since the result is an untyped pointer
// taken to be of the record type.
std::shared_ptr<void> BlueprintRecordReader::OwnedRecord(Converter::Value value) const {
    if (!value.HasValue()) return nullptr;
    if (value.GetType() != layout_->recordType)
        throw Engine::InvalidCastException("The custom converter made a " + value.GetType()->FullName() +
                                           " for a record of type " + layout_->recordType->FullName() + ".");
    // A view borrows memory owned elsewhere, so its content is stored into a fresh record; an
    // owning value is handed over as it is.
    if (!value.IsView()) return value.Owner();
    auto copy = layout_->recordType->Create();
    Converter::CellTypeRegistry::Require(layout_->recordType).Store(std::move(value), copy.get());
    return copy;
}

// Two things are remembered between rows: converters, valid for one cache generation, and column
// positions, valid for one header id. A header id of 0 never counts as a match, so on such rows
// the columns are set to -1 and FillMembers looks each cell up by name.
void BlueprintRecordReader::Prepare(const ICsvReader& row) {
    uint64_t generation = CsvHelper::Cache().Generation();
    bool stale = !plan_ || plan_->generation != generation;
    uint64_t header = row.HeaderId();
    if (!stale && header != 0 && header == header_) return;
    const auto& members = layout_->fieldAndProperties;
    if (stale) {
        plan_ = PlanFor(*layout_, generation);
        // The cells borrow raw pointers from plan_, which keeps the converters and writers alive,
        // so both are replaced together.
        cells_.resize(members.size());
        for (size_t i = 0; i < members.size(); ++i) {
            cells_[i].writer = plan_->members[i].writer.get();
            cells_[i].converter = plan_->members[i].converter.get();
        }
    }
    if (header != 0 && header == header_) return;
    header_ = header;
    for (size_t i = 0; i < members.size(); ++i)
        cells_[i].column = header == 0 ? -1 : FindColumn(row, members[i].MemberName);
    keyColumn_ = header == 0 ? -1 : FindColumn(row, layout_->RequireKey);
}

bool BlueprintRecordReader::KeyCellEmpty(const ICsvReader& row) const {
    if (keyColumn_ >= 0 && keyColumn_ < row.FieldCount()) return row.GetField(keyColumn_).empty();
    // Looked up by name, which logs why the cell cannot be read.
    return CsvHelper::GetField(row, layout_->RequireKey).empty();
}

// On false, BlueprintByRow::Add reads the key through CsvHelper instead. This is the case for
// records built by a custom converter, since GetRecord then returns before Prepare and no plan is
// set, and for a row whose header this reader has not prepared.
bool BlueprintRecordReader::ReadKey(const ICsvReader& row, void* key) const {
    if (!plan_ || !plan_->key || header_ == 0 || row.HeaderId() != header_) return false;
    if (keyColumn_ < 0 || keyColumn_ >= row.FieldCount()) return false;
    return plan_->key->Write(row.GetField(keyColumn_), key);
}

// Null means the row started no record. With key cells a, empty and b, rows one and three give
// records; the sub-tables of a are offered rows one and two, those of b row three. FeedSubTables
// has to come last, because FillMembers points the list at the new record's sub-tables.
std::shared_ptr<void> BlueprintRecordReader::GetRecord(ICsvReader& row) {
    if (layout_->customTypeConverter) return OwnedRecord(layout_->customTypeConverter->ConvertFromCsv(row));
    Prepare(row);
    std::shared_ptr<void> record;
    if (!KeyCellEmpty(row)) {
        record = layout_->recordType->Create();
        FillMembers(row, record.get(), record);
    }
    FeedSubTables(row);
    return record;
}

// The in-place form of GetRecord, for nested records held by value. owner is the shared record
// that contains target, and sub-tables inside target share its ownership.
bool BlueprintRecordReader::Fill(ICsvReader& row, void* target, const std::shared_ptr<void>& owner) {
    const Converter::CellType& cell = Converter::CellTypeRegistry::Require(layout_->recordType);
    if (layout_->customTypeConverter) {
        Converter::Value value = layout_->customTypeConverter->ConvertFromCsv(row);
        bool made = value.HasValue();
        cell.Store(std::move(value), target);
        return made;
    }
    Prepare(row);
    bool made = !KeyCellEmpty(row);
    if (made) FillMembers(row, target, owner);
    FeedSubTables(row);
    return made;
}

void BlueprintRecordReader::FillMembers(ICsvReader& row, void* target, const std::shared_ptr<void>& owner) {
    const auto& members = layout_->fieldAndProperties;
    for (size_t i = 0; i < cells_.size(); ++i) {
        const Cell& cell = cells_[i];
        const MemberInfo& member = members[i];
        try {
            int index = cell.column >= 0 ? cell.column : row.GetFieldIndex(member.MemberName);
            std::string_view text = row.GetField(index);
            if (cell.writer && cell.writer->Write(text, member.Address(target))) continue;
            std::shared_ptr<const Converter::ITypeConverter> lookedUp;
            const Converter::ITypeConverter* converter = cell.converter;
            // lookedUp keeps a converter found just now alive until the conversion is done; the
            // raw pointer alone would not.
            if (!converter) converter = (lookedUp = CsvHelper::GetTypeConverter(member.MemberType)).get();
            member.SetValue(target, converter->ConvertFromString(text, member.MemberType));
        } catch (const Engine::IndexOutOfRangeException& e) {
            // Caught ahead of the general handler, so that an index out of range keeps an error
            // kind of its own. For a table Shop and a member Price, the text starts with "Shop -
            // Price- ".
            throw FieldDontExistInBlueprint(layout_->blueprintType->FullName() + " - " + member.MemberName +
                                            "- " + Describe(e));
        } catch (const std::exception& e) {
            throw Engine::Exception(layout_->blueprintType->FullName() + " - " + member.MemberName + "- " +
                                    Describe(e));
        }
    }
    if (!layout_->blueprintCollectionMemberInfos.empty()) {
        listBlueprintCollections.clear();
        for (const MemberInfo& member : layout_->blueprintCollectionMemberInfos) {
            // The sub-table lives inside the record: share the record's ownership.
            IBlueprintCollection* collection = member.Cell()->AsBlueprintCollection(member.Address(target));
            collection->CleanUp();
            // An aliasing pointer: it counts references to the whole record but points at the
            // sub-table, so the record stays alive until the list is cleared, even if the table
            // did not keep it.
            listBlueprintCollections.emplace_back(owner, collection);
        }
    }
    for (Nested& nested : nestedMemberInfoToRecordReader) {
        const MemberInfo& member = *nested.member;
        if (nested.pointer) {
            std::shared_ptr<void> record = nested.reader->GetRecord(row);
            member.SetValue(target,
                            record ? member.Cell()->FromPointee(std::move(record)) : Converter::Value());
        } else {
            // Fill writes no plain members when the nested key cell is empty, so the empty value
            // is stored first rather than leaving what the member held.
            member.SetValue(target, {});
            nested.reader->Fill(row, member.Address(target), owner);
        }
    }
}

// Also runs for the row that started the record, so a sub-table's first entry can share that row.
void BlueprintRecordReader::FeedSubTables(ICsvReader& row) {
    for (auto& collection : listBlueprintCollections) collection->Add(row);
}

// Columns run plain members, nested records, sub-tables. With 2 plain members, a nested record of
// 3 and a sub-table of 2 columns and 3 entries, the first data row has 7 cells and the other two
// have 5 blanks followed by 2 cells.
RawRows BlueprintRecordReader::ToRawData(const void* record, bool containHeader) const {
    RawRows rows;
    size_t width = layout_->fieldAndProperties.size();
    std::vector<std::string> header, data;
    for (const MemberInfo& member : layout_->fieldAndProperties) {
        if (containHeader) header.push_back(member.MemberName);
        data.push_back(CsvHelper::GetTypeConverter(member.MemberType)
                           ->ConvertToString(member.View(record), member.MemberType));
    }
    if (containHeader) rows.push_back(std::move(header));
    rows.push_back(std::move(data));
    auto append = [&](const RawRows& more, size_t padding) {
        for (size_t i = 0; i < more.size(); ++i) {
            if (i >= rows.size()) rows.emplace_back(padding, std::string());
            rows[i].insert(rows[i].end(), more[i].begin(), more[i].end());
        }
    };
    for (const Nested& nested : nestedMemberInfoToRecordReader) {
        const MemberInfo& member = *nested.member;
        const void* inner = member.Address(record);
        if (nested.pointer) {
            auto parts = member.Cell()->Decompose(inner);
            inner = parts.empty() ? nullptr : parts[0].Address();
        }
        size_t before = width;
        width += nested.reader->FieldAndProperties().size();
        if (inner) {
            append(nested.reader->ToRawData(inner, containHeader), before);
        } else {
            // No nested record: its columns stay empty.
            RawRows empty;
            if (containHeader) {
                empty.emplace_back();
                for (const MemberInfo& m : nested.reader->FieldAndProperties())
                    empty.back().push_back(m.MemberName);
            }
            // Blanks as wide as the nested record's plain members keep the columns after it in
            // place.
            empty.emplace_back(nested.reader->FieldAndProperties().size(), std::string());
            append(empty, before);
        }
    }
    for (const MemberInfo& member : layout_->blueprintCollectionMemberInfos) {
        // The cast only satisfies the signature: the collection's ToRawData is const, so the
        // record is not changed.
        auto* collection = member.Cell()->AsBlueprintCollection(const_cast<void*>(member.Address(record)));
        append(collection->ToRawData(containHeader), width);
    }
    return rows;
}

}  // namespace Rowcraft::BlueprintReader
