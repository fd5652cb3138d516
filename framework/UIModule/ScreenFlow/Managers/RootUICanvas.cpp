/*
 * Points each root whose handle is not alive at the canvas's own transform; live roots stay
 * untouched, so a second run changes nothing.
 */
#include "framework/UIModule/ScreenFlow/Managers/RootUICanvas.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow::Managers {

void RootUICanvas::FillRoots() {
    Engine::Handle<Engine::Transform> own(&GetTransform());
    if (!rootUIShowTransform.IsAlive()) rootUIShowTransform = own;
    if (!rootUIClosedTransform.IsAlive()) rootUIClosedTransform = own;
    if (!rootUIOverlayTransform.IsAlive()) rootUIOverlayTransform = own;
}

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow::Managers
