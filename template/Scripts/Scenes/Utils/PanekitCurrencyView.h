#pragma once
// A balance on screen: shows the value of its currency, counts to each new value with a colour
// and a pulse of its icon, and is where that currency's flying icons land. Made through the
// container (its Construct subscribes it); one that was never injected reports so when destroyed.
#include <boost/describe.hpp>

#include <memory>
#include <string>

#include "engine/Kernel/Container/SignalBus.h"
#include "engine/Kernel/Disposable.h"
#include "engine/Math/Color.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Handle.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/Text.h"
#include "template/Scripts/Scenes/Utils/PanekitFlyingAnimationView.h"
#include "template/Scripts/Signals/CurrencySignals.h"

namespace Lorvane::Panekit::Panekit::Models::Controllers {
class PanekitInventoryDataController;
}

namespace Lorvane::Panekit::Panekit::Scenes::Utils {

class PanekitCurrencyView final : public PanekitFlyingAnimationView {
public:
    PanekitCurrencyView() = default;
    // Copies the authored fields only: a copy is injected on its own.
    PanekitCurrencyView(const PanekitCurrencyView& other);

    void Construct(std::shared_ptr<Engine::SignalBus> bus,
                   std::shared_ptr<Models::Controllers::PanekitInventoryDataController> inventory);

    std::string CurrencyKey() const override { return currencyId; }

    Engine::Handle<Engine::UI::Text> currencyValueText;
    std::string currencyId;
    float animDuration = 1.5f;
    Engine::Handle<Engine::GameObject> CurrencyIcon;

protected:
    bool WantsFrameCalls() const override { return false; }
    // Unsubscribes; an instance that was never injected is an error here.
    void OnDestroy() override;

private:
    void Initialize();
    void ResetState();
    void OnUpdateCurrency(const Signals::OnUpdateCurrencySignal& signal);

    std::shared_ptr<Engine::SignalBus> signalBus_;
    std::shared_ptr<Models::Controllers::PanekitInventoryDataController> inventory_;
    Engine::Subscription subscription_;
    Engine::Tween updateCurrencyTween_;
    Engine::Color defaultColor_ = Engine::Color::White();

    BOOST_DESCRIBE_CLASS(PanekitCurrencyView, (PanekitFlyingAnimationView),
                         (currencyValueText, currencyId, animDuration, CurrencyIcon), (), ())
};

}  // namespace Lorvane::Panekit::Panekit::Scenes::Utils
