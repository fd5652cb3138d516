// Fuzz entry of the table readers: arbitrary bytes go to the CSV reader, to keyed tables whose
// records use every kind of cell (with sub-tables, a nested record and JSON cells) and to a
// name-value table, and the keyed tables are written back. A text may be refused with one of the
// library's errors (Engine::Exception and its kinds); any other error escaping, a crash, a hang
// or a sanitizer report is a fault.
//
// The same entry runs every file of fuzz/corpus in the framework tests.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Log.h"
#include "engine/Runtime/Runtime.h"
#include "framework/Rowcraft/BlueprintReader/Attributes.h"
#include "framework/Rowcraft/BlueprintReader/CsvReader.h"
#include "framework/Rowcraft/BlueprintReader/GenericBlueprintReaderByCol.h"
#include "framework/Rowcraft/BlueprintReader/GenericBlueprintReaderByRow.h"
#include "framework/Rowcraft/BlueprintReader/RegisterBlueprintType.h"

namespace FuzzProbe {

using namespace Rowcraft::BlueprintReader;

enum class Mode : uint8_t { Off, On, Auto = 4 };
BOOST_DESCRIBE_ENUM(Mode, Off, On, Auto)

// A cell read as JSON.
struct Note {
    std::string Text;
    std::vector<std::string> Words;
};
inline void from_json(const nlohmann::json& j, Note& n) {
    n.Text = j.at("Text").get<std::string>();
    n.Words = j.at("Words").get<std::vector<std::string>>();
}
inline void to_json(nlohmann::json& j, const Note& n) {
    j = {{"Text", n.Text}, {"Words", n.Words}};
}

struct Leaf {
    std::string LeafId;
    std::optional<float> Weight;
    std::tuple<int, int, int> Triple;
};
BOOST_DESCRIBE_STRUCT(Leaf, (), (LeafId, Weight, Triple))

struct Inner {
    std::string InnerId;
    double Ratio = 0;
    BlueprintByRow<std::string, Leaf> Leaves;
};
BOOST_DESCRIBE_STRUCT(Inner, (), (InnerId, Ratio, Leaves))

struct Nest {
    std::string NestId;
    std::pair<int, std::string> Range;
    BlueprintByRow<Leaf> Loose;
};
BOOST_DESCRIBE_STRUCT(Nest, (), (NestId, Range, Loose))

struct Row {
    std::string Id;
    int32_t Count = 0;
    int64_t Big = 0;
    uint8_t Small = 0;
    bool Flag = false;
    char16_t Letter = 0;
    Mode Setting = Mode::Off;
    std::optional<int> Limit;
    std::vector<int> Values;
    std::optional<std::vector<std::string>> Names;
    std::map<std::string, int> Pairs;
    std::unordered_map<int, Mode> ByNumber;
    std::optional<std::vector<uint8_t>> Bytes;
    Note Remark;
    std::shared_ptr<Note> SharedRemark;
    std::shared_ptr<Nest> Nested;
    BlueprintByRow<std::string, Inner> Inners;
};
BOOST_DESCRIBE_STRUCT(Row, (),
                      (Id, Count, Big, Small, Flag, Letter, Setting, Limit, Values, Names, Pairs, ByNumber,
                       Bytes, Remark, SharedRemark, Nested, Inners))

class RowTable : public GenericBlueprintReaderByRow<std::string, Row> {
    using Base = GenericBlueprintReaderByRow<std::string, Row>;
    BOOST_DESCRIBE_CLASS(RowTable, (Base), (), (), ())
};

class LeafTable : public GenericBlueprintReaderByRow<int, Leaf> {
    using Base = GenericBlueprintReaderByRow<int, Leaf>;
    BOOST_DESCRIBE_CLASS(LeafTable, (Base), (), (), ())
};

class Settings : public GenericBlueprintReaderByCol {
public:
    int Count = 0;
    std::string Name;
    std::vector<double> Steps;
    std::optional<Mode> Setting;
    BOOST_DESCRIBE_CLASS(Settings, (GenericBlueprintReaderByCol), (Count, Name, Steps, Setting), (), ())
};

bool Setup() {
    // One runtime for the whole run; a missing key column logs every row, so it is quiet.
    Engine::Runtime::Options options;
    options.echoLog = false;
    static Engine::Runtime runtime(options);
    RegisterBlueprintType<RowTable>().Attr(BlueprintReaderAttribute("FuzzRows"));
    Engine::Register<Row>().MemberAttr("Nested", NestedBlueprintAttribute());
    RegisterBlueprintType<LeafTable>().Attr(CsvHeaderKeyAttribute("Key"));
    RegisterBlueprintType<Settings>();
    return true;
}

// Library errors are answers; anything else goes on to the fuzzer as a fault.
template <class F>
void Refusable(F&& step) {
    try {
        step();
    } catch (const Engine::Exception&) {
    }
}

void Tokenize(std::string_view text) {
    Refusable([&] {
        CsvReader csv(text);
        size_t cells = 0;
        while (csv.Read()) {
            for (int i = 0; i < csv.FieldCount(); ++i) cells += csv.GetField(i).size();
            Refusable([&] { csv.GetFieldIndex("Id"); });
        }
        (void)cells;
    });
}

template <class Table>
void ReadTable(const std::string& text) {
    Table table;
    Refusable([&] { table.DeserializeFromCsv(text).Result(); });
    if constexpr (requires { table.SerializeToRawData(); }) {
        Refusable([&] {
            RawRows rows = table.SerializeToRawData();
            (void)rows;
        });
    }
}

}  // namespace FuzzProbe

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = FuzzProbe::Setup();
    (void)ready;
    std::string text(reinterpret_cast<const char*>(data), size);
    FuzzProbe::Tokenize(text);
    FuzzProbe::ReadTable<FuzzProbe::RowTable>(text);
    FuzzProbe::ReadTable<FuzzProbe::LeafTable>(text);
    FuzzProbe::ReadTable<FuzzProbe::Settings>(text);
    return 0;
}
