/*
 * Passes the scene's canvas handle and its show, closed and overlay roots to the injected screen
 * manager. The canvas is checked before the manager, so Construct must have run only when the
 * scene has a live canvas.
 */
#include "framework/UIModule/ScreenFlow/Managers/BaseSceneInstaller.h"

#include "engine/Kernel/Errors.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow::Managers {

void BaseSceneInstaller::InstallBindings() {
    RootUICanvas* canvas = rootUICanvas.Get();
    if (!canvas) return;
    if (!screenManager) throw Engine::InvalidOperationException("The scene installer was not injected.");
    screenManager->SetRootUICanvas(rootUICanvas);
    screenManager->SetCurrentRootScreen(canvas->RootUIShowTransform());
    screenManager->SetCurrentHiddenRoot(canvas->RootUIClosedTransform());
    screenManager->SetCurrentOverlayRoot(canvas->RootUIOverlayTransform());
}

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow::Managers
