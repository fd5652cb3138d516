// Reading and writing large JSON objects: the time must grow in step with the member count
// (a damaged or hostile saved record must not stall start-up).
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "engine/Kernel/Json.h"

namespace JsonBenchProbe {

// Times parsing, typed reading, typed writing and dumping of JSON objects with 1,000, 10,000 and
// 100,000 members. FlatObject supplies the text for both reading benchmarks and for the dump, and
// Scores holds such an object as its map member. Inputs are built before the timing loops, and
// each benchmark reports the bytes handled, so linear growth shows as a steady rate of bytes per
// second.
struct Scores {
    int version = 0;
    std::map<std::string, int> byPlayer;
};
BOOST_DESCRIBE_STRUCT(Scores, (), (version, byPlayer))

}  // namespace JsonBenchProbe

namespace {
using namespace Engine;

// FlatObject(2) gives {"player_0":0,"player_1":1}, and 0 gives {}.
std::string FlatObject(int members) {
    std::string text = "{";
    for (int i = 0; i < members; ++i) {
        // The comma goes before each member except the first, so none trails.
        if (i) text += ',';
        text += "\"player_" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}";
}

void BM_ParseFlatObject(benchmark::State& state) {
    const std::string text = FlatObject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The value lives for one iteration, so the time includes freeing it.
        Json::Value value = Json::Parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseFlatObject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A saved record whose map member holds every member of the object.
void BM_ReadRecordWithLargeMap(benchmark::State& state) {
    // The two names here must match the members described for Scores.
    const std::string text =
        "{\"version\":1,\"byPlayer\":" + FlatObject(static_cast<int>(state.range(0))) + "}";
    for (auto _ : state) {
        auto record = Json::Deserialize<JsonBenchProbe::Scores>(text);
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadRecordWithLargeMap)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WriteRecordWithLargeMap(benchmark::State& state) {
    JsonBenchProbe::Scores scores;
    // The map sorts its keys as text, so "player_10" comes before "player_2".
    for (int i = 0; i < state.range(0); ++i) scores.byPlayer["player_" + std::to_string(i)] = i;
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = Json::Serialize(scores);
        // Each iteration writes the same record, so the last size stands for all of them in the
        // byte count.
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteRecordWithLargeMap)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DumpFlatObject(benchmark::State& state) {
    // Parsed once before the loop, so that the dump alone is timed.
    const Json::Value value = Json::Parse(FlatObject(static_cast<int>(state.range(0))));
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = Json::Dump(value);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_DumpFlatObject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
