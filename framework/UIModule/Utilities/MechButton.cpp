/*
 * Switches groups of particle objects on and off in answer to pointer events and calls from screen
 * code. Awake must run first, as it sets the sound and finds the button that the hover check asks.
 * The hover flag follows the default particles unless it is set on its own.
 */
#include "framework/UIModule/Utilities/MechButton.h"

namespace Grundwerk::Scripts::UIModule::Utilities {

// Resets the hover switch, so a value set before Awake is lost.
void MechButton::Awake() {
    sfxName = kSound;
    isActiveHover = false;
    btn = GetComponent<Engine::UI::Button>();
}

void MechButton::SetActive(const std::vector<Engine::Handle<Engine::GameObject>>& objects, bool active) {
    for (const auto& handle : objects)
        if (Engine::GameObject* go = handle.Get()) go->SetActive(active);
}

void MechButton::SetDefaultParticleActive(bool active) {
    isActiveHover = active;
    SetActive(defaultParticles, active);
}

void MechButton::EnableAppearParticle() {
    SetActive(appearParticles, true);
}

void MechButton::SetDisableAllFx() {
    SetActive(appearParticles, false);
    SetDefaultParticleActive(false);
    SetActive(pressParticles, false);
}

void MechButton::OnPointerClick(Engine::UI::PointerEventData&) {
    OnPlaySfx();
    SetActive(pressParticles, true);
}

void MechButton::OnPointerEnter(Engine::UI::PointerEventData&) {
    const Engine::UI::Button* button = btn.Get();
    if (isActiveHover && button && button->Interactable()) SetActive(hoverParticles, true);
}

// Does not look at the hover switch, so particles lit earlier go out even if hovering was switched
// off meanwhile.
void MechButton::OnPointerExit(Engine::UI::PointerEventData&) {
    SetActive(hoverParticles, false);
}

}  // namespace Grundwerk::Scripts::UIModule::Utilities
