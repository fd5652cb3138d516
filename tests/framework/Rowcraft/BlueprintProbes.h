#pragma once
// Table classes of the loading tests, each with a CSV name of its own ("Pipeline..."), so that
// tables other test files register never find their texts.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/FrameworkTypes.h"
#include "framework/Rowcraft/BlueprintReader/Attributes.h"
#include "framework/Rowcraft/BlueprintReader/GenericBlueprintReaderByCol.h"
#include "framework/Rowcraft/BlueprintReader/GenericBlueprintReaderByRow.h"
#include "framework/Rowcraft/BlueprintReader/RegisterBlueprintType.h"

namespace PipelineProbe {

using namespace Rowcraft::BlueprintReader;

// Which thread read which table, and a meeting point that two tables reach only when they are
// read at the same time.
class Readings {
public:
    static Readings& Get() {
        static Readings readings;
        return readings;
    }
    void Reset(int meetingSize = 0) {
        std::lock_guard lock(mutex_);
        threads_.clear();
        meetingSize_ = meetingSize;
        arrived_ = 0;
        met_ = false;
    }
    void Note(const std::string& table) {
        std::unique_lock lock(mutex_);
        threads_.emplace_back(table, std::this_thread::get_id());
        if (meetingSize_ == 0) return;
        ++arrived_;
        wake_.notify_all();
        // Bounded only so that a failure cannot hang the run.
        met_ = wake_.wait_for(lock, std::chrono::seconds(10), [this] { return arrived_ >= meetingSize_; });
    }
    std::vector<std::pair<std::string, std::thread::id>> Threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }
    bool Met() const {
        std::lock_guard lock(mutex_);
        return met_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::pair<std::string, std::thread::id>> threads_;
    int meetingSize_ = 0;
    int arrived_ = 0;
    bool met_ = false;
};

struct FruitRecord {
    std::string Id;
    int Price = 0;
};
BOOST_DESCRIBE_STRUCT(FruitRecord, (), (Id, Price))

class FruitBlueprint : public GenericBlueprintReaderByRow<std::string, FruitRecord> {
    using Base = GenericBlueprintReaderByRow<std::string, FruitRecord>;

public:
    Engine::Task<> DeserializeFromCsv(std::string rawCsv) override {
        Readings::Get().Note("Fruit");
        return Base::DeserializeFromCsv(std::move(rawCsv));
    }
    BOOST_DESCRIBE_CLASS(FruitBlueprint, (Base), (), (), ())
};

struct LevelRecord {
    int ID = 0;
    std::string Name;
};
BOOST_DESCRIBE_STRUCT(LevelRecord, (), (ID, Name))

class LevelBlueprint : public GenericBlueprintReaderByRow<int, LevelRecord> {
    using Base = GenericBlueprintReaderByRow<int, LevelRecord>;

public:
    Engine::Task<> DeserializeFromCsv(std::string rawCsv) override {
        Readings::Get().Note("Level");
        return Base::DeserializeFromCsv(std::move(rawCsv));
    }
    BOOST_DESCRIBE_CLASS(LevelBlueprint, (Base), (), (), ())
};

class SettingsBlueprint : public GenericBlueprintReaderByCol {
public:
    int MaxLives = 0;
    std::string Greeting;
    BOOST_DESCRIBE_CLASS(SettingsBlueprint, (GenericBlueprintReaderByCol), (MaxLives, Greeting), (), ())
};

struct StepRecord {
    int Step = 0;
    std::string Text;
};
BOOST_DESCRIBE_STRUCT(StepRecord, (), (Step, Text))

// Always from the resource folder.
class TutorialBlueprint : public GenericBlueprintReaderByRow<int, StepRecord> {
    using Base = GenericBlueprintReaderByRow<int, StepRecord>;
    BOOST_DESCRIBE_CLASS(TutorialBlueprint, (Base), (), (), ())
};

struct ShopRecord {
    std::string Item;
    int Cost = 0;
};
BOOST_DESCRIBE_STRUCT(ShopRecord, (), (Item, Cost))

// Its CSV name holds a folder, so a package never has it.
class ShopBlueprint : public GenericBlueprintReaderByRow<std::string, ShopRecord> {
    using Base = GenericBlueprintReaderByRow<std::string, ShopRecord>;
    BOOST_DESCRIBE_CLASS(ShopBlueprint, (Base), (), (), ())
};

// No BlueprintReaderAttribute.
class UnmarkedBlueprint : public GenericBlueprintReaderByRow<std::string, ShopRecord> {
    using Base = GenericBlueprintReaderByRow<std::string, ShopRecord>;
    BOOST_DESCRIBE_CLASS(UnmarkedBlueprint, (Base), (), (), ())
};

// Server scope: never read by the client.
class ServerBlueprint : public GenericBlueprintReaderByRow<std::string, ShopRecord> {
    using Base = GenericBlueprintReaderByRow<std::string, ShopRecord>;
    BOOST_DESCRIBE_CLASS(ServerBlueprint, (Base), (), (), ())
};

// Abstract: not a table of its own.
class AbstractBlueprint : public IGenericBlueprintReader {
public:
    virtual int Kind() const = 0;
    BOOST_DESCRIBE_CLASS(AbstractBlueprint, (IGenericBlueprintReader), (), (), ())
};

// The tables that read a text: the declared order is the reading order.
inline constexpr int kReadableTables = 5;

inline void RegisterProbes() {
    static const bool once = [] {
        Grundwerk::Scripts::RegisterFrameworkTypes();
        Engine::Register<AbstractBlueprint>();
        RegisterBlueprintType<FruitBlueprint>().Attr(BlueprintReaderAttribute("PipelineFruit"));
        RegisterBlueprintType<LevelBlueprint>().Attr(BlueprintReaderAttribute("PipelineLevel"));
        RegisterBlueprintType<SettingsBlueprint>().Attr(BlueprintReaderAttribute("PipelineSettings"));
        RegisterBlueprintType<TutorialBlueprint>().Attr(BlueprintReaderAttribute("PipelineTutorial", true));
        RegisterBlueprintType<ShopBlueprint>().Attr(BlueprintReaderAttribute("Sub/PipelineShop"));
        RegisterBlueprintType<UnmarkedBlueprint>();
        RegisterBlueprintType<ServerBlueprint>().Attr(
            BlueprintReaderAttribute("PipelineServer", false, BlueprintScope::Server));
        return true;
    }();
    (void)once;
}

}  // namespace PipelineProbe
