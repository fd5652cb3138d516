#pragma once
#include <string_view>

namespace Grundwerk::BuildScripts::Runtime {

// The build text: version, build number, build date and time.
class GameVersion {
public:
    static constexpr std::string_view FullInfo() { return "v1.0.1 - Build: 33 - 06/20/2024 11:30:50"; }
};

}  // namespace Grundwerk::BuildScripts::Runtime
