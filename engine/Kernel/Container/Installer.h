#pragma once
// Installers bind a group of services: InstallBindings runs against the container that
// DiContainer::Install gives it, and may run sub-installers in turn.
//
//   class ScreenFlowInstaller : public Installer {
//   public:
//       void InstallBindings() override {
//           Container().Bind<IScreenManager>().To<ScreenManager>().AsCached();
//           Install<OtherInstaller>();
//       }
//   };
#include <utility>

#include "engine/Kernel/Container/DiContainer.h"

namespace Engine {

class Installer {
public:
    virtual ~Installer() = default;
    virtual void InstallBindings() = 0;

protected:
    Installer() = default;
    Installer(const Installer&) = default;
    Installer& operator=(const Installer&) = default;

    // The container being installed; only while InstallBindings runs.
    DiContainer& Container() const;
    // Runs a sub-installer against the same container.
    template <class TInstaller, class... Args>
    void Install(Args&&... args) {
        Container().template Install<TInstaller>(std::forward<Args>(args)...);
    }

private:
    friend class DiContainer;
    DiContainer* container_ = nullptr;
};

// Installs the container's signal bus (one SignalBus, single).
class SignalBusInstaller final : public Installer {
public:
    void InstallBindings() override;
};

}  // namespace Engine
