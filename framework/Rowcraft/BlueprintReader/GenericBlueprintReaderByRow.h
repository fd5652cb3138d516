#pragma once
// The base of keyed tables: a dictionary of records by their key column, filled from one CSV
// text. A table class derives from it, is described with it as its base (through an alias:
// the comma of the template arguments would split the macro's base list) and carries a
// BlueprintReaderAttribute:
//
//   class LevelBlueprint : public GenericBlueprintReaderByRow<int, LevelRecord> {
//       using Base = GenericBlueprintReaderByRow<int, LevelRecord>;
//       BOOST_DESCRIBE_CLASS(LevelBlueprint, (Base), (), (), ())
//   };
//   RegisterBlueprintType<LevelBlueprint>().Attr(BlueprintReaderAttribute("Level")).Attr(CsvHeaderKeyAttribute("ID"));
#include <cstring>
#include <memory>
#include <string>

#include "engine/Kernel/Task.h"
#include "framework/Rowcraft/BlueprintReader/BlueprintByRow.h"
#include "framework/Rowcraft/BlueprintReader/BlueprintErrors.h"
#include "framework/Rowcraft/BlueprintReader/CsvHelper.h"
#include "framework/Rowcraft/BlueprintReader/IGenericBlueprintReader.h"

namespace Rowcraft::BlueprintReader {

template <class TKey, class TRecord>
class GenericBlueprintReaderByRow : public BlueprintByRow<TKey, TRecord>, public IGenericBlueprintReader {
    using Rows = BlueprintByRow<TKey, TRecord>;

public:
    // Empties the table, then adds every data row in order. The first row that fails ends the
    // read with its error; the rows before it stay in the table.
    Engine::Task<> DeserializeFromCsv(std::string rawCsv) override {
        this->CleanUp();
        // At most one record per line after the header.
        size_t lines = 0;
        for (const char *p = rawCsv.data(), *end = p + rawCsv.size();
             (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))); ++p)
            ++lines;
        this->Reserve(lines);
        CsvReader csv(rawCsv, CsvHelper::Options());
        while (csv.Read()) this->Add(csv);
        co_return;
    }
    // The records as rows of cell texts, header first.
    virtual RawRows SerializeToRawData() { return this->ToRawData(true); }
    // The record under the key; an InvalidDataException "Blueprint <table> doesn't contain Id
    // <key>" when there is none.
    virtual std::shared_ptr<TRecord> GetDataById(const TKey& id) const {
        std::shared_ptr<TRecord> record;
        if (this->TryGetValue(id, record)) return record;
        Engine::Type self =
            detail::RuntimeBlueprintType(typeid(*this), Engine::TypeOf<GenericBlueprintReaderByRow>());
        throw InvalidDataException("Blueprint " + self->Name() + " doesn't contain Id " +
                                   Converter::detail::KeyText(id));
    }
    std::shared_ptr<TRecord> operator[](const TKey& id) const { return GetDataById(id); }

    BOOST_DESCRIBE_CLASS(GenericBlueprintReaderByRow, (Rows, IGenericBlueprintReader), (), (), ())
};

}  // namespace Rowcraft::BlueprintReader
