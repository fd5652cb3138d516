#pragma once
// The kit configuration asset ("GameConfigs/VMXConfig"): the game's identification texts and
// one typed configuration per kit feature, found by its exact concrete type.
//
// Read from JSON like any configuration asset; each element of "gameConfigs" names its concrete
// type with "$type" (the type must be registered with Json::RegisterRecord). Loading rebuilds the
// lookup at once.
#include <boost/describe.hpp>
#include <boost/mp11.hpp>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Kernel/Json.h"
#include "engine/Kernel/Log.h"
#include "engine/Kernel/TypeRegistry.h"
#include "framework/Models/IGameConfig.h"

namespace Models {

class VMXConfig {
public:
    const std::string& ConfigVersion() const { return configVersion; }
    const std::string& APIKey() const { return apiKey; }
    const std::string& GameName() const { return gameName; }
    const std::string& GameId() const { return gameId; }

    // Rebuilds the lookup from the list. An empty list leaves the lookup as it was. A second
    // configuration of one type (DuplicateKeyException) or an empty element
    // (ArgumentNullException) stops the rebuild there: the elements before it stay registered.
    void RefreshData();

    // The configuration registered under exactly T; else a line on the engine's log and null.
    template <class T>
    std::shared_ptr<T> GetGameConfig() const {
        if (typeToGameConfig) {
            auto it = typeToGameConfig->find(std::type_index(typeid(T)));
            if (it != typeToGameConfig->end()) return std::dynamic_pointer_cast<T>(it->second);
        }
        Engine::Debug::Log("Don't find any game config with type = " + Engine::TypeOf<T>()->Name());
        return nullptr;
    }

    template <class T>
    bool HasGameConfig() const {
        return HasGameConfig(std::type_index(typeid(T)));
    }
    // False for a null type.
    bool HasGameConfig(Engine::Type type) const;

private:
    bool HasGameConfig(std::type_index type) const;

    std::string configVersion;
    std::string apiKey = "PRQZTWKLMNXBVC";
    std::string gameName;
    std::string gameId = "3f7c21e9-b5a0-4d6e-9c18-7a2e5b04d9f3";
    std::vector<std::shared_ptr<IGameConfig>> gameConfigs;
    // Built at run time from gameConfigs; absent until the first rebuild of a non-empty list.
    std::optional<std::unordered_map<std::type_index, std::shared_ptr<IGameConfig>>> typeToGameConfig;

    BOOST_DESCRIBE_CLASS(VMXConfig, (), (), (), (configVersion, apiKey, gameName, gameId, gameConfigs))

    // The stored fields are private: the asset's own JSON functions reach them.
    template <class J>
    friend void to_json(J& j, const VMXConfig& config) {
        Engine::Json::Value out = Engine::Json::Value::object();
        boost::mp11::mp_for_each<boost::describe::describe_members<VMXConfig, boost::describe::mod_private>>(
            [&](auto D) { out[D.name] = Engine::Json::ToValue(config.*D.pointer); });
        j = J(out);
    }
    template <class J>
    friend void from_json(const J& j, VMXConfig& config) {
        // The layer's own values are read in place: a copy of the whole document is not needed.
        if constexpr (std::is_same_v<J, Engine::Json::Value>)
            Read(j, config);
        else
            Read(Engine::Json::Value(j), config);
    }
    static void Read(const Engine::Json::Value& value, VMXConfig& config) {
        if (!value.is_object()) throw Engine::FormatException("VMXConfig: expected an object");
        boost::mp11::mp_for_each<boost::describe::describe_members<VMXConfig, boost::describe::mod_private>>(
            [&](auto D) {
                auto it = value.find(D.name);
                if (it == value.end()) return;
                Engine::Json::detail::PathScope scope(D.name);
                Engine::Json::PopulateValue(*it, config.*D.pointer);
            });
        config.RefreshData();
    }
};

}  // namespace Models
