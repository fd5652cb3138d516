#pragma once
// A component that creates a list of pools (through Engine::Runtime::Current().Get<ObjectPoolManager>(),
// without a root) once: when it is created, when it starts, or only when CreateStartupPools is called.
#include <vector>

#include "engine/Scene/Component.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Handle.h"

namespace Grundwerk::Scripts::Utilities::ObjectPool {

enum class StartupPoolMode { WhenCreated = 0, WhenStarted = 1, CallManually = 2 };

struct StartupPoolModel {
    // Copies made in advance.
    int size = 0;
    Engine::Handle<Engine::GameObject> templateObject;
};

class StartupPool final : public Engine::Component {
public:
    StartupPoolMode startupPoolMode = StartupPoolMode::WhenCreated;
    std::vector<StartupPoolModel> startupPools;

    // Creates the pools in list order, the first time it is called.
    void CreateStartupPools();
    bool StartupPoolsCreated() const { return startupPoolsCreated; }

protected:
    void Awake() override;
    void Start() override;

private:
    bool startupPoolsCreated = false;
};

}  // namespace Grundwerk::Scripts::Utilities::ObjectPool
