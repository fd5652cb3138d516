// Saving the key-value store with a full set of saved records, and writing / reading a
// mid-size record as JSON.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/Kernel/Json.h"
#include "engine/Kernel/KeyValueStore.h"

namespace BenchProbe {

// Times saving a store of 100 text records to disk, and turning one Inventory into JSON text and
// back. MakeInventory fills maps, lists, an enum and rewards held through a base pointer, so one
// record exercises many member kinds. Both JSON benchmarks register CoinReward before they touch
// the inventory. The save benchmark works in a temporary folder of its own and deletes it at the
// end.
struct IReward {
    virtual ~IReward() = default;
};
BOOST_DESCRIBE_STRUCT(IReward, (), ())
struct CoinReward : IReward {
    int amount = 0;
    std::string currency;
};
BOOST_DESCRIBE_STRUCT(CoinReward, (IReward), (amount, currency))

enum class Status : int { Owned, Unlocked, InProgress, Locked };

struct ItemData {
    std::string id;
    Status status = Status::Locked;
    int remainingAds = 0;
};
BOOST_DESCRIBE_STRUCT(ItemData, (), (id, status, remainingAds))

struct CurrencyData {
    std::string id;
    int value = 0;
    int totalEarned = 0;
    int maxValue = 0;
};
BOOST_DESCRIBE_STRUCT(CurrencyData, (), (id, value, totalEarned, maxValue))

struct Inventory {
    std::map<std::string, std::string> categoryToChosenItem;
    std::map<std::string, ItemData> items;
    std::map<std::string, CurrencyData> currencies;
    std::vector<std::string> finishedSteps;
    // The elements are held as the base type, while the objects behind them are CoinReward.
    std::vector<std::shared_ptr<IReward>> rewards;
    double lastSeen = 0;
    bool vibration = true;
};
BOOST_DESCRIBE_STRUCT(Inventory, (),
                      (categoryToChosenItem, items, currencies, finishedSteps, rewards, lastSeen, vibration))

Inventory MakeInventory() {
    Inventory inv;
    for (int i = 0; i < 40; ++i) {
        std::string id = "item_" + std::to_string(i);
        // The remainders spread the values: i % 4 reaches all four Status values and i % 5 gives 0
        // to 4 ads. Item 7 becomes Locked with 2 ads.
        inv.items[id] = {id, static_cast<Status>(i % 4), i % 5};
        // Holds for i = 0, 8, 16, 24 and 32, which makes five chosen items.
        if (i % 8 == 0) inv.categoryToChosenItem["category_" + std::to_string(i)] = id;
    }
    // The values follow the order of the members: value 120, totalEarned 800, maxValue 9999.
    for (const char* c : {"Coin", "Gem", "Energy", "Key"}) inv.currencies[c] = {c, 120, 800, 9999};
    for (int i = 0; i < 12; ++i) inv.finishedSteps.push_back("tutorial_step_" + std::to_string(i));
    for (int i = 0; i < 6; ++i) {
        auto reward = std::make_shared<CoinReward>();
        reward->amount = 10 * i;
        reward->currency = "Coin";
        inv.rewards.push_back(reward);
    }
    // A constant instead of the clock, so the record is the same in every run.
    inv.lastSeen = 1718100000.5;
    return inv;
}

}  // namespace BenchProbe

namespace {
using namespace Engine;

std::filesystem::path TempFolder() {
    // mkdtemp overwrites the six X's in place with a unique suffix, so the pattern must be a
    // writable string and must end in them.
    std::string pattern = (std::filesystem::temp_directory_path() / "snapfolk-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

void BM_SaveHundredRecords(benchmark::State& state) {
    auto folder = TempFolder();
    {
        // The store lives in an inner block, so it is destroyed before its folder is removed.
        KeyValueStore store(folder / "prefs.json");
        for (int i = 0; i < 100; ++i) {
            // About 1 KB of JSON text per record.
            std::string text = "{\"id\":";
            text += std::to_string(i);
            text += ",\"values\":[";
            // The length of the text ends this loop, not k: entries such as {"k":"v0"} are added
            // until it reaches 1000 characters.
            for (int k = 0; text.size() < 1000; ++k) {
                if (k) text += ',';
                text += "{\"k\":\"v";
                text += std::to_string(k);
                text += "\"}";
            }
            text += "]}";
            // The index makes each key distinct, so the store really holds 100 records.
            store.SetString("LD-Record" + std::to_string(i), text);
        }
        for (auto _ : state) store.Save();
        // The file size is read after the loop, once the saves have written the file, and stands
        // for the bytes of each save.
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                                static_cast<int64_t>(std::filesystem::file_size(folder / "prefs.json")));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveHundredRecords)->Unit(benchmark::kMillisecond);

void BM_SerializeMidRecord(benchmark::State& state) {
    // Done before the first Serialize, since the inventory's rewards are CoinReward objects behind
    // IReward pointers.
    Json::RegisterRecord<BenchProbe::CoinReward>();
    auto inv = BenchProbe::MakeInventory();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = Json::Serialize(inv);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SerializeMidRecord)->Unit(benchmark::kMicrosecond);

void BM_DeserializeMidRecord(benchmark::State& state) {
    Json::RegisterRecord<BenchProbe::CoinReward>();
    // The text comes from Serialize itself and is made once, so the loop times reading alone.
    std::string text = Json::Serialize(BenchProbe::MakeInventory());
    for (auto _ : state) {
        auto inv = Json::Deserialize<BenchProbe::Inventory>(text);
        benchmark::DoNotOptimize(inv);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DeserializeMidRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
