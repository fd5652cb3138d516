#pragma once
// Plays a view's intro and outro sequences on the engine's sequence players and, while one plays,
// switches the whole UI input off (the scene's event system), so that nothing is pressed halfway
// through a transition. Both players run on unscaled game time unless the asset says otherwise,
// so transitions play on while the game's time scale is 0.
//
// One animation at a time: a request while one still plays completes at once without playing.
#include <boost/describe.hpp>

#include <optional>
#include <vector>

#include "engine/Kernel/Disposable.h"
#include "engine/Kernel/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/EventSystem.h"
#include "engine/Scene/Handle.h"
#include "engine/Sequence/SequencePlayer.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::View {

class UIScreenTransition final : public Engine::Component {
public:
    // --- set in the view asset ---------------------------------------------------------------
    Engine::Handle<Engine::SequencePlayer> introAnimation;
    Engine::Handle<Engine::SequencePlayer> outroAnimation;
    // if lockInput = true, disable event system while anim is running and otherwise.
    bool lockInput = true;
    // The clock of both players.
    Engine::SequenceUpdateMode TransitionUpdateMode = Engine::SequenceUpdateMode::UnscaledGameTime;

    UIScreenTransition() = default;
    // A copy (Instantiate) has the authored settings and none of the running state.
    UIScreenTransition(const UIScreenTransition& other);
    UIScreenTransition& operator=(const UIScreenTransition&) = delete;

    const Engine::Handle<Engine::SequencePlayer>& IntroAnimation() const { return introAnimation; }
    const Engine::Handle<Engine::SequencePlayer>& OutroAnimation() const { return outroAnimation; }

    Engine::Task<> PlayIntroAnim() { return PlayAnim(introAnimation); }
    Engine::Task<> PlayOutroAnim() { return PlayAnim(outroAnimation); }
    // Completes when the player stops. At once, with nothing played and the input untouched, when
    // the player has no sequence or an animation of this transition is still running.
    Engine::Task<> PlayAnim(const Engine::Handle<Engine::SequencePlayer>& player);
    // Switches the input lock: with `lockInput` and an event system, enables (true) or disables
    // (false) the scene's UI input.
    void SetLookInput(bool value);
    // True while an animation started here has not stopped.
    bool IsRunning() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void Prepare(const Engine::Handle<Engine::SequencePlayer>& player, const char* missingText);
    void Hear(Engine::SequencePlayer& player);
    void OnAnimComplete(Engine::SequencePlayer& player);

    Engine::Handle<Engine::EventSystem> eventSystem;
    std::optional<Engine::TaskCompletionSource<>> animationTask;
    // The players whose stopped event reaches this transition.
    std::vector<Engine::Handle<Engine::SequencePlayer>> heard;
    Engine::CompositeDisposable subscriptions;

    BOOST_DESCRIBE_CLASS(UIScreenTransition, (Engine::Component),
                         (introAnimation, outroAnimation, lockInput, TransitionUpdateMode), (), ())
};

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::View
