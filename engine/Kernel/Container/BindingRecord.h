#pragma once
// What the container received, in the order it received it: bindings, signal declarations and
// installer runs. Installers' tests read it to check their binding order.
#include <string>
#include <vector>

#include "engine/Kernel/TypeRegistry.h"

namespace Engine {

enum class BindingScope {
    Transient,  // a new object for every request
    Cached,     // one object per binding, made at its first request
    Single,     // one object of the concrete type for the whole container, shared by its single bindings
};

const char* ToString(BindingScope scope);

struct BindingRecord {
    enum class RecordKind { Binding, Signal, Installer };

    RecordKind Kind = RecordKind::Binding;
    // Installer nesting: 0 for what the container received directly, 1 inside an installer ...
    int Depth = 0;
    // Binding: the contracts, the concrete type and how it is made.
    std::vector<Type> Contracts;
    Type Concrete = nullptr;
    BindingScope Scope = BindingScope::Transient;
    bool NonLazy = false;
    std::string Source;  // empty for construction with injection
    std::vector<Type> WhenInjectedInto;
    // Signal: the declared signal type; installer: the installer type.
    Type Subject = nullptr;

    // "Bind IGameAssets to GameAssets as cached", "Bind VMXConfig to VMXConfig from resource
    // "GameConfigs/VMXConfig" as single, non-lazy", "Declare UserDataLoadedSignal",
    // "Install ScreenFlowInstaller". Types by their short names.
    std::string ToString() const;
};

}  // namespace Engine
