// Reading a generated table of 100,000 rows by 10 typed columns: a plain byte loop that finds
// the cell boundaries (no quoting), tokenizing alone, and into typed records, all over the same
// bytes, so that the cost of the tokenizer and of cell conversion shows as the differences.
#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "framework/Rowcraft/BlueprintReader/CsvReader.h"
#include "framework/Rowcraft/BlueprintReader/GenericBlueprintReaderByRow.h"
#include "framework/Rowcraft/BlueprintReader/RegisterBlueprintType.h"

namespace BenchProbe {

using namespace Rowcraft::BlueprintReader;

// Generates one CSV text on first use and shares it among the benchmarks, which read it in place
// and report bytes and rows per second. TableText registers Table and then writes a header and
// rows whose columns carry the names and order of Record's described members. The typed benchmark
// fills a Table from that text, while the other two merely add up cell sizes.
enum class Kind { Plain, Rare, Epic };
BOOST_DESCRIBE_ENUM(Kind, Plain, Rare, Epic)

struct Record {
    int Id = 0;
    std::string Name;
    float Score = 0;
    double Ratio = 0;
    bool Active = false;
    Kind Rank = Kind::Plain;
    // The generator leaves this cell empty in about half of the rows.
    std::optional<int> Limit;
    std::vector<std::string> Tags;
    std::pair<int, int> Range;
    std::map<std::string, int> Costs;
};
BOOST_DESCRIBE_STRUCT(Record, (), (Id, Name, Score, Ratio, Active, Rank, Limit, Tags, Range, Costs))

class Table : public GenericBlueprintReaderByRow<int, Record> {
    using Base = GenericBlueprintReaderByRow<int, Record>;
    BOOST_DESCRIBE_CLASS(Table, (Base), (), (), ())
};

constexpr int kRows = 100'000;

// The static is filled by the first call and returned by reference afterwards. The benchmarks call
// this before their timing loops, so generation is not measured.
const std::string& TableText() {
    static const std::string text = [] {
        // Registered here because each benchmark fetches its text first, which puts this ahead of
        // the first Table.
        RegisterBlueprintType<Table>();
        // The fixed seed gives the same table in each run of a build.
        std::mt19937 random(20240501);
        // The remainder lies in 0 to n - 1: pick(9) gives 0 to 8.
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const char* kinds[] = {"Plain", "Rare", "Epic"};
        std::string out = "Id,Name,Score,Ratio,Active,Rank,Limit,Tags,Range,Costs\n";
        for (int i = 0; i < kRows; ++i) {
            out += std::to_string(i + 1) + ",Item " + std::to_string(pick(1000)) + ',';
            out += std::to_string(pick(10000) / 100.0f) + ',' + std::to_string(pick(1'000'000) / 7.0) + ',';
            out += pick(2) ? "true," : "false,";
            out += std::string(kinds[pick(3)]) + ',';
            if (pick(2)) out += std::to_string(pick(100));
            // This cell holds a list, such as "tag3,tag7", and its inner comma is why it is
            // quoted. The plain byte loop ignores quotes and splits it in two.
            out += ",\"tag" + std::to_string(pick(9)) + ",tag" + std::to_string(pick(9)) + "\",";
            out += std::to_string(pick(50)) + ':' + std::to_string(pick(50)) + ',';
            out += "\"Coin:" + std::to_string(pick(500)) + ",Gem:" + std::to_string(pick(20)) + "\"\n";
        }
        return out;
    }();
    return text;
}

// The floor for the tokenizer: one pass over the bytes that ends a cell at every delimiter and
// line feed, with no quotes, comments or checks.
void BM_ByteLoop(benchmark::State& state) {
    const std::string& text = TableText();
    for (auto _ : state) {
        size_t cells = 0, begin = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c == ',' || c == '\n') {
                // Adds the cell's length, not 1, so the sum depends on where each boundary was
                // found.
                cells += i - begin;
                begin = i + 1;
            }
        }
        benchmark::DoNotOptimize(cells);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    // This flag multiplies the row count by the iterations and divides by the elapsed time, giving
    // rows per second.
    state.counters["rows"] =
        benchmark::Counter(static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ByteLoop)->Unit(benchmark::kMillisecond);

void BM_TokenizeOnly(benchmark::State& state) {
    const std::string& text = TableText();
    for (auto _ : state) {
        // A new reader for each iteration, since the loop below reads it to the end.
        CsvReader csv(text);
        size_t cells = 0;
        while (csv.Read())
            for (int i = 0; i < csv.FieldCount(); ++i) cells += csv.GetField(i).size();
        benchmark::DoNotOptimize(cells);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["rows"] =
        benchmark::Counter(static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TokenizeOnly)->Unit(benchmark::kMillisecond);

void BM_TypedRecords(benchmark::State& state) {
    const std::string& text = TableText();
    for (auto _ : state) {
        // Built and destroyed inside the timed loop, so both costs count and the row check covers
        // this pass alone.
        Table table;
        table.DeserializeFromCsv(text).Result();
        // The generated ids run from 1 to kRows without repeats, so a full read must give exactly
        // kRows records.
        if (table.Count() != kRows) state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["rows"] =
        benchmark::Counter(static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TypedRecords)->Unit(benchmark::kMillisecond);

}  // namespace BenchProbe
