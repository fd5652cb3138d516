#pragma once
// Start-up and per-frame hooks the container calls on the objects bound under these contracts
// (with `BindInterfacesTo` or an explicit contract). Teardown uses `IDisposable`
// (engine/Kernel/Disposable.h).
namespace Engine {

// Called once when the container starts, after the non-lazy objects exist, in binding order.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

// Called every frame in the Update phase, in binding order.
class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

// Called every frame in the LateUpdate phase, in binding order.
class ILateTickable {
public:
    virtual ~ILateTickable() = default;
    virtual void LateTick() = 0;
};

}  // namespace Engine
