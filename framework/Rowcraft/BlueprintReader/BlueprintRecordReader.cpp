#include "framework/Rowcraft/BlueprintReader/BlueprintRecordReader.h"

#include <algorithm>
#include <map>
#include <mutex>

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
    const Converter::CellType* recordCell = nullptr;
    std::vector<MemberInfo> fieldAndProperties;
    std::vector<MemberInfo> blueprintCollectionMemberInfos;
    // Nested-record members and whether each is a shared pointer (else a value in the record).
    std::vector<std::pair<MemberInfo, bool>> nested;
    std::string RequireKey;
    std::shared_ptr<const ICustomTypeConverter> customTypeConverter;
};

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

}  // namespace

bool BlueprintRecordReader::IsBlueprintCollection(Engine::Type type) {
    const Converter::CellType* cell = Converter::CellTypeRegistry::Find(type);
    return cell && cell->IsBlueprintCollection();
}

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

std::shared_ptr<const BlueprintRecordReader::Layout> BlueprintRecordReader::LayoutFor(
    Engine::Type blueprintType, Engine::Type recordType) {
    static std::map<std::pair<Engine::Type, Engine::Type>, std::shared_ptr<const Layout>> cache;
    {
        std::lock_guard lock(LayoutMutex());
        auto it = cache.find({blueprintType, recordType});
        if (it != cache.end()) return it->second;
    }
    auto layout = std::make_shared<Layout>();
    layout->blueprintType = blueprintType;
    layout->recordType = recordType;
    layout->recordCell = Converter::CellTypeRegistry::Find(recordType);
    if (auto key = recordType->GetAttribute<CsvHeaderKeyAttribute>())
        layout->RequireKey = key->HeaderKey;
    else if (auto tableKey = blueprintType->GetAttribute<CsvHeaderKeyAttribute>())
        layout->RequireKey = tableKey->HeaderKey;
    for (MemberInfo& member : CsvHelper::GetAllFieldAndProperties(recordType)) {
        if (IsBlueprintCollection(member.MemberType)) {
            layout->blueprintCollectionMemberInfos.push_back(std::move(member));
        } else if (IsBlueprintNested(member)) {
            bool pointer = member.MemberType->Kind() == TypeKind::Pointer;
            layout->nested.emplace_back(std::move(member), pointer);
        } else {
            if (layout->RequireKey.empty()) layout->RequireKey = member.MemberName;
            layout->fieldAndProperties.push_back(std::move(member));
        }
    }
    if (auto custom = recordType->GetAttribute<CustomTypeConverterAttribute>())
        layout->customTypeConverter = custom->TypeConverter;
    std::lock_guard lock(LayoutMutex());
    return cache.try_emplace({blueprintType, recordType}, std::move(layout)).first->second;
}

BlueprintRecordReader::BlueprintRecordReader(Engine::Type blueprintType, Engine::Type recordType)
    : BlueprintRecordReader(blueprintType, recordType, std::vector<Engine::Type>{}) {}

BlueprintRecordReader::BlueprintRecordReader(Engine::Type blueprintType, Engine::Type recordType,
                                             std::vector<Engine::Type> chain) {
    if (!blueprintType) throw Engine::ArgumentNullException("blueprintType");
    if (!recordType) throw Engine::ArgumentNullException("recordType");
    layout_ = LayoutFor(blueprintType, recordType);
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
                 new BlueprintRecordReader(nestedType, nestedType, chain))});
    }
}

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

void BlueprintRecordReader::Reset() {
    listBlueprintCollections.clear();
    for (auto& nested : nestedMemberInfoToRecordReader) nested.reader->Reset();
}

std::shared_ptr<void> BlueprintRecordReader::OwnedRecord(Converter::Value value) const {
    if (!value.HasValue()) return nullptr;
    if (value.GetType() != layout_->recordType)
        throw Engine::InvalidCastException("The custom converter made a " + value.GetType()->FullName() +
                                           " for a record of type " + layout_->recordType->FullName() + ".");
    if (!value.IsView()) return value.Owner();
    auto copy = layout_->recordType->Create();
    Converter::CellTypeRegistry::Require(layout_->recordType).Store(std::move(value), copy.get());
    return copy;
}

std::shared_ptr<void> BlueprintRecordReader::GetRecord(ICsvReader& row) {
    if (layout_->customTypeConverter) return OwnedRecord(layout_->customTypeConverter->ConvertFromCsv(row));
    std::shared_ptr<void> record;
    if (!CsvHelper::GetField(row, layout_->RequireKey).empty()) {
        record = layout_->recordType->Create();
        FillMembers(row, record.get(), record);
    }
    FeedSubTables(row);
    return record;
}

bool BlueprintRecordReader::Fill(ICsvReader& row, void* target, const std::shared_ptr<void>& owner) {
    const Converter::CellType& cell = Converter::CellTypeRegistry::Require(layout_->recordType);
    if (layout_->customTypeConverter) {
        Converter::Value value = layout_->customTypeConverter->ConvertFromCsv(row);
        bool made = value.HasValue();
        cell.Store(std::move(value), target);
        return made;
    }
    bool made = !CsvHelper::GetField(row, layout_->RequireKey).empty();
    if (made) FillMembers(row, target, owner);
    FeedSubTables(row);
    return made;
}

void BlueprintRecordReader::FillMembers(ICsvReader& row, void* target, const std::shared_ptr<void>& owner) {
    for (const MemberInfo& member : layout_->fieldAndProperties) {
        try {
            int index = row.GetFieldIndex(member.MemberName);
            member.SetValue(target, CsvHelper::GetField(row, member.MemberType, index));
        } catch (const Engine::IndexOutOfRangeException& e) {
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
            member.SetValue(target, {});
            nested.reader->Fill(row, member.Address(target), owner);
        }
    }
}

void BlueprintRecordReader::FeedSubTables(ICsvReader& row) {
    for (auto& collection : listBlueprintCollections) collection->Add(row);
}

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
            empty.emplace_back(nested.reader->FieldAndProperties().size(), std::string());
            append(empty, before);
        }
    }
    for (const MemberInfo& member : layout_->blueprintCollectionMemberInfos) {
        auto* collection = member.Cell()->AsBlueprintCollection(const_cast<void*>(member.Address(record)));
        append(collection->ToRawData(containHeader), width);
    }
    return rows;
}

}  // namespace Rowcraft::BlueprintReader
