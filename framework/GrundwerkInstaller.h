#pragma once
// The framework's root installer: binds every framework service and runs the framework's
// sub-installers, in a fixed order, before the game binds anything of its own.
//
//   Runtime::Current().Project().Install([](DiContainer& c) {
//       c.Install<Grundwerk::Scripts::GrundwerkInstaller>();
//       c.Install<GameProjectInstaller>();
//   });
//
// The non-lazy services (kit configuration, object pools, audio, log, frame-rate overlay, and
// what the sub-installers mark so) exist once installing ends; the user-data service, the asset
// service, the player state and the image loader are made at their first request. The audio
// service needs the player's SoundSetting record, which the game's installers bind.
#include "engine/Kernel/Container/Installer.h"

namespace Grundwerk::Scripts {

class GrundwerkInstaller final : public Engine::Installer {
public:
    // The resource of the kit configuration; missing, it stops the install at its binding.
    static constexpr const char* kVMXConfigResource = "GameConfigs/VMXConfig";

    void InstallBindings() override;
};

}  // namespace Grundwerk::Scripts
