#pragma once
// An invisible touch area: a UI graphic that draws nothing (marking it dirty does nothing) and
// still takes pointer hits like any graphic.
#include "engine/UI/Graphic.h"

namespace Grundwerk::Scripts::UIModule::Utilities::UIStuff {

class NonDrawingGraphic final : public Engine::UI::NonDrawingGraphic {};

}  // namespace Grundwerk::Scripts::UIModule::Utilities::UIStuff
