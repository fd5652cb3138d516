#include "framework/UIModule/ScreenFlow/BaseScreen/View/UIScreenTransition.h"

#include <algorithm>
#include <string>

#include "engine/Kernel/Log.h"
#include "engine/Scene/GameObject.h"

namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::View {

UIScreenTransition::UIScreenTransition(const UIScreenTransition& other)
    : Engine::Component(other),
      introAnimation(other.introAnimation),
      outroAnimation(other.outroAnimation),
      lockInput(other.lockInput),
      TransitionUpdateMode(other.TransitionUpdateMode) {}

void UIScreenTransition::Awake() {
    eventSystem = Engine::EventSystem::Current();
    Prepare(introAnimation, "Intro Animation for ");
    Prepare(outroAnimation, "Outro animation for ");
}

void UIScreenTransition::Prepare(const Engine::Handle<Engine::SequencePlayer>& player,
                                 const char* missingText) {
    Engine::SequencePlayer* p = player.Get();
    if (p) {
        p->SetUpdateMode(TransitionUpdateMode);
        Hear(*p);
    }
    if (p && p->Asset()) {
        p->SetPlayOnAwake(false);
    } else {
        Engine::Debug::LogWarning(std::string(missingText) + GetGameObject().Name() + " is not available");
    }
}

void UIScreenTransition::Hear(Engine::SequencePlayer& player) {
    Engine::Handle<Engine::SequencePlayer> handle(&player);
    if (std::find(heard.begin(), heard.end(), handle) != heard.end()) return;
    heard.push_back(handle);
    Engine::Handle<UIScreenTransition> self(this);
    subscriptions.Add(player.Stopped.Add([self](Engine::SequencePlayer& stopped) {
        if (UIScreenTransition* transition = self.Get()) transition->OnAnimComplete(stopped);
    }));
}

Engine::Task<> UIScreenTransition::PlayAnim(const Engine::Handle<Engine::SequencePlayer>& player) {
    Engine::SequencePlayer* p = player.Get();
    if (!p || !p->Asset()) return Engine::CompletedTask();
    if (IsRunning()) return Engine::CompletedTask();
    // A player given to this transition after its creation must still end the animation.
    Hear(*p);
    animationTask.emplace();
    Engine::Task<> task = animationTask->GetTask();
    SetLookInput(false);
    p->Play();
    return task;
}

void UIScreenTransition::OnAnimComplete(Engine::SequencePlayer&) {
    // The input comes back before the waiters resume: a transition they start at once (a close
    // right after the open) must find the input locked by itself, not unlocked after it.
    SetLookInput(true);
    if (animationTask) animationTask->TrySetResult();
}

void UIScreenTransition::SetLookInput(bool value) {
    if (!lockInput) return;
    if (Engine::EventSystem* system = eventSystem.Get()) system->SetEnabled(value);
}

bool UIScreenTransition::IsRunning() const {
    return animationTask && !animationTask->IsCompleted();
}

void UIScreenTransition::OnDestroy() {
    subscriptions.Dispose();
    // A transition that goes while it plays must not leave the UI input off for good, nor its
    // waiters hanging.
    if (IsRunning()) {
        SetLookInput(true);
        animationTask->TrySetResult();
    }
}

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::View
