/*
 * Passes pointer-enter events straight to the sound playback inherited from BaseMechSFX, with no
 * condition of its own.
 */
#pragma once
#include <boost/describe.hpp>

#include "engine/UI/PointerEvents.h"
#include "framework/UIModule/Utilities/BaseMechSFX.h"

namespace Grundwerk::Scripts::UIModule::Utilities {

// Plays its sound when the pointer enters its object.
class MechPointerEvent final : public BaseMechSFX, public Engine::UI::IPointerEnterHandler {
public:
    MechPointerEvent() = default;
    MechPointerEvent(const MechPointerEvent&) = default;
    MechPointerEvent& operator=(const MechPointerEvent&) = delete;

    void OnPointerEnter(Engine::UI::PointerEventData&) override { OnPlaySfx(); }

    // Lists the base and no members, as the class adds no fields to describe.
    BOOST_DESCRIBE_CLASS(MechPointerEvent, (BaseMechSFX), (), (), ())
};

}  // namespace Grundwerk::Scripts::UIModule::Utilities
