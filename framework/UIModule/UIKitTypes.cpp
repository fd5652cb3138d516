/*
 * Registers the UI kit's types with the engine: the item view and its interface, the image loading
 * helper, and the components for layout, safe area, orientation and cameras. The calls only
 * describe types; no instance is made here.
 */
#include "engine/Assets/ComponentRegistry.h"
#include "engine/Kernel/Container/DiContainer.h"
#include "framework/FrameworkTypes.h"
#include "framework/UIModule/Adapter/ItemViewComponent.h"
#include "framework/UIModule/Utilities/LoadImage/LoadImageHelper.h"
#include "framework/UIModule/Utilities/UILayoutElement/FollowLayoutElementPreferredSize.h"
#include "framework/UIModule/Utilities/UILayoutElement/TextLayoutElement.h"
#include "framework/UIModule/Utilities/UIStuff/CameraStacker.h"
#include "framework/UIModule/Utilities/UIStuff/NonDrawingGraphic.h"
#include "framework/UIModule/Utilities/UIStuff/RotateUIFollowOrientation.h"
#include "framework/UIModule/Utilities/UIStuff/SafeArea.h"
#include "framework/UIModule/Utilities/UIStuff/ScaleScreenRatio.h"

namespace Grundwerk::Scripts {

void RegisterUIKitTypes() {
    namespace Adapter = UIModule::Adapter;
    namespace LoadImage = UIModule::Utilities::LoadImage;
    namespace UIStuff = UIModule::Utilities::UIStuff;
    namespace UILayoutElement = UIModule::Utilities::UILayoutElement;
    Engine::Register<UIModule::MVP::IUIView>();
    // Base records the link to IUIView, which is itself registered on the line before; the
    // registration states the inheritance explicitly.
    Engine::RegisterComponent<Adapter::ItemViewComponent>().Base<UIModule::MVP::IUIView>();
    // Registered as injectable and not as a component, because it is made by the container and not
    // placed on a scene object.
    Engine::RegisterInjectable<LoadImage::LoadImageHelper>();
    // Components that scene documents name.
    Engine::RegisterComponent<UIStuff::SafeArea>();
    // Each component needs a line of its own here; one that is left out is not registered by this
    // function, even if its header is included.
    Engine::RegisterComponent<UIStuff::ScaleScreenRatio>();
    Engine::RegisterComponent<UIStuff::RotateUIFollowOrientation>();
    Engine::RegisterComponent<UIStuff::NonDrawingGraphic>();
    Engine::RegisterComponent<UIStuff::CameraStacker>();
    Engine::RegisterComponent<UILayoutElement::FollowLayoutElementPreferredSize>();
    Engine::RegisterComponent<UILayoutElement::TextLayoutElement>();
}

}  // namespace Grundwerk::Scripts
