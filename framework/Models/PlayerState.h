#pragma once
// The framework's two small player models: who plays, and the state that holds it.
#include <memory>
#include <string>

#include "engine/Assets/AssetTypes.h"

namespace Grundwerk::Scripts::Models {

class PlayerData {
public:
    std::string Email;
    std::string Name;
    std::string Avatar;
    // The avatar picture once it is known.
    std::shared_ptr<Engine::Texture2D> AvatarTexture;
};

class PlayerState {
public:
    PlayerState() : playerData_(std::make_shared<Models::PlayerData>()) {}

    const std::shared_ptr<Models::PlayerData>& PlayerData() const { return playerData_; }

private:
    std::shared_ptr<Models::PlayerData> playerData_;
};

}  // namespace Grundwerk::Scripts::Models
