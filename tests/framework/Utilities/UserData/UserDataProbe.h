#pragma once
// Saved records for the user data tests.
#include <boost/describe.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/Kernel/Json.h"
#include "framework/Utilities/UserData/ILocalData.h"
#include "tests/support/RecordProbe.h"

namespace UserDataProbe {

using Grundwerk::Scripts::Interfaces::ILocalData;

using RecordProbe::IPart;
using RecordProbe::Wheel;

struct SoundSetting : ILocalData {
    float volume = 0.0f;
    bool music = false;
    void Init() override {
        volume = 0.75f;
        music = true;
    }
};
BOOST_DESCRIBE_STRUCT(SoundSetting, (ILocalData), (volume, music))

struct LevelData : ILocalData {
    int level = 0;
    std::vector<int> stars;
    void Init() override { level = 1; }
};
BOOST_DESCRIBE_STRUCT(LevelData, (ILocalData), (level, stars))

// Holds a part through its interface: written with the part's concrete type.
struct Garage : ILocalData {
    std::string name;
    std::shared_ptr<IPart> part;
    void Init() override { name = "first"; }
};
BOOST_DESCRIBE_STRUCT(Garage, (ILocalData), (name, part))

// Keeps free-form JSON as it is.
struct Notebook : ILocalData {
    Engine::Json::Value pages;
    void Init() override { pages = Engine::Json::Value::array(); }
};
BOOST_DESCRIBE_STRUCT(Notebook, (ILocalData), (pages))

// Never registered.
struct Unregistered : ILocalData {
    int value = 0;
    void Init() override {}
};
BOOST_DESCRIBE_STRUCT(Unregistered, (ILocalData), (value))

namespace Other {
// Same short name as UserDataProbe::SoundSetting, so the same storage key.
struct SoundSetting : ILocalData {
    int channel = 0;
    void Init() override {}
};
BOOST_DESCRIBE_STRUCT(SoundSetting, (ILocalData), (channel))
}  // namespace Other

inline void RegisterProbeRecords() {
    RecordProbe::RegisterParts();
    Engine::Json::RegisterRecord<SoundSetting>();
    Engine::Json::RegisterRecord<LevelData>();
    Engine::Json::RegisterRecord<Garage>();
    Engine::Json::RegisterRecord<Notebook>();
    Engine::Json::RegisterRecord<Other::SoundSetting>();
}

}  // namespace UserDataProbe
