#pragma once
// Sound and particles for the button beside it: a click plays "btn_team_menu_select" and lights
// the press particles; hovering (when switched on and the button is interactable) lights the
// hover particles until the pointer leaves.
#include <boost/describe.hpp>

#include <vector>

#include "engine/Scene/GameObject.h"
#include "engine/Scene/Handle.h"
#include "engine/UI/Button.h"
#include "engine/UI/PointerEvents.h"
#include "framework/UIModule/Utilities/BaseMechSFX.h"

namespace Grundwerk::Scripts::UIModule::Utilities {

class MechButton final : public BaseMechSFX,
                         public Engine::UI::IPointerClickHandler,
                         public Engine::UI::IPointerEnterHandler,
                         public Engine::UI::IPointerExitHandler {
public:
    // Every button of this kind plays this sound, whatever the scene set.
    static constexpr const char* kSound = "btn_team_menu_select";

    std::vector<Engine::Handle<Engine::GameObject>> defaultParticles;
    std::vector<Engine::Handle<Engine::GameObject>> appearParticles;
    std::vector<Engine::Handle<Engine::GameObject>> hoverParticles;
    std::vector<Engine::Handle<Engine::GameObject>> pressParticles;

    MechButton() = default;
    MechButton(const MechButton&) = default;
    MechButton& operator=(const MechButton&) = delete;

    const Engine::Handle<Engine::UI::Button>& Btn() const { return btn; }
    bool IsActiveHover() const { return isActiveHover; }

    // isActiveHover := active, and the default particles on or off with it.
    void SetDefaultParticleActive(bool active);
    void EnableAppearParticle();
    // Off: the appear particles, the default ones (and hover with them), the press particles.
    void SetDisableAllFx();
    void SetActiveHover(bool active) { isActiveHover = active; }

    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;
    void OnPointerEnter(Engine::UI::PointerEventData& eventData) override;
    void OnPointerExit(Engine::UI::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    static void SetActive(const std::vector<Engine::Handle<Engine::GameObject>>& objects, bool active);

    bool isActiveHover = false;
    Engine::Handle<Engine::UI::Button> btn;

    BOOST_DESCRIBE_CLASS(MechButton, (BaseMechSFX),
                         (defaultParticles, appearParticles, hoverParticles, pressParticles), (), ())
};

}  // namespace Grundwerk::Scripts::UIModule::Utilities
