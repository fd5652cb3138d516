/*
 * Wires a balance label to the signal bus and the inventory, and animates its changes. Construct
 * stores both services, Initialize subscribes and writes the current balance, and ResetState
 * applies the resting look. After that, each matching signal restarts a single counting tween,
 * whose completion calls ResetState again.
 */
#include "template/Scripts/Scenes/Utils/PanekitCurrencyView.h"

#include "engine/Kernel/Errors.h"
#include "engine/Scene/Transform.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "template/Scripts/Models/Controllers/PanekitInventoryDataController.h"

namespace Lorvane::Panekit::Panekit::Scenes::Utils {

// The subscription is left out because its handler captures the original's this pointer; the
// copy's services stay null until its own Construct.
PanekitCurrencyView::PanekitCurrencyView(const PanekitCurrencyView& other)
    : PanekitFlyingAnimationView(other),
      currencyValueText(other.currencyValueText),
      currencyId(other.currencyId),
      animDuration(other.animDuration),
      CurrencyIcon(other.CurrencyIcon) {}

void PanekitCurrencyView::Construct(
    std::shared_ptr<Engine::SignalBus> bus,
    std::shared_ptr<Models::Controllers::PanekitInventoryDataController> inventory) {
    // Both checks come before any assignment, so a rejected call leaves the view as it was.
    if (!bus) throw Engine::ArgumentNullException("signalBus");
    if (!inventory) throw Engine::ArgumentNullException("inventory");
    signalBus_ = std::move(bus);
    inventory_ = std::move(inventory);
    // Initialize must run first: it records the authored colour that ResetState writes back, which
    // would otherwise be the white default.
    Initialize();
    ResetState();
}

void PanekitCurrencyView::Initialize() {
    // Drops an earlier subscription, so a second Construct does not leave two handlers running.
    subscription_.Dispose();
    subscription_ = signalBus_->Subscribe<Signals::OnUpdateCurrencySignal>(
        [this](const Signals::OnUpdateCurrencySignal& signal) { OnUpdateCurrency(signal); });
    if (auto* text = currencyValueText.Get()) {
        text->SetText(std::to_string(inventory_->GetCurrencyValue(currencyId)));
        defaultColor_ = text->GetColor();
    }
}

void PanekitCurrencyView::ResetState() {
    if (auto* icon = CurrencyIcon.Get()) icon->GetTransform().SetLocalScale(Engine::Vector3::One());
    updateCurrencyTween_.Kill();
    if (auto* text = currencyValueText.Get()) text->SetColor(defaultColor_);
}

void PanekitCurrencyView::OnUpdateCurrency(const Signals::OnUpdateCurrencySignal& signal) {
    if (signal.Id != currencyId) return;
    // Four yoyo legs of a quarter of animDuration fill the whole count: at 1.5 s each leg takes
    // 0.375 s, and the even number ends at the starting scale.
    if (auto* icon = CurrencyIcon.Get())
        Engine::Tweens::Scale(icon->GetTransform(), 1.2f, animDuration * 0.25)
            .SetLoops(4, Engine::LoopType::Yoyo)
            .SetUpdate(Engine::TimeKind::Unscaled);
    // Stops the running count, so two tweens never write the label at once.
    updateCurrencyTween_.Kill();
    Engine::Handle<Engine::UI::Text> label = currencyValueText;
    if (auto* text = label.Get())
        text->SetColor(signal.Amount < 0 ? Engine::Color::Red() : Engine::Color::Green());
    const int finalValue = signal.FinalValue;
    Engine::Handle<PanekitCurrencyView> self(this);
    // The start is worked back from the signal, not read from the label: a final value of 70 with
    // an amount of -30 counts from 100 down to 70. The callbacks use handles because the label or
    // the view may be destroyed before the tween ends.
    updateCurrencyTween_ = Engine::Tweens::To<int>(
                               *this, [from = signal.FinalValue - signal.Amount] { return from; },
                               [label](int value) {
                                   if (auto* text = label.Get()) text->SetText(std::to_string(value));
                               },
                               finalValue, animDuration)
                               .SetUpdate(Engine::TimeKind::Unscaled)
                               .OnComplete([self, label, finalValue] {
                                   if (auto* text = label.Get()) text->SetText(std::to_string(finalValue));
                                   if (auto* view = self.Get()) view->ResetState();
                               });
}

void PanekitCurrencyView::OnDestroy() {
    // Unsubscribing comes before the throw below, and ends the handler's use of this.
    subscription_.Dispose();
    if (!signalBus_) {
        const Engine::Transform* parent = GetTransform().Parent();
        throw Engine::InvalidOperationException(
            "PanekitCurrencyView on " + GetGameObject().HierarchyPath() + " (parent " +
            (parent ? parent->GetGameObject().Name() : std::string("none")) +
            ") was never injected: make it through the container, or inject it before it wakes.");
    }
}

}  // namespace Lorvane::Panekit::Panekit::Scenes::Utils
