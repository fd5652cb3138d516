/*
 * Checks what buttons do on pointer events: the squash and bounce of the scale, the sounds and the
 * particle groups. The tests call the pointer handlers directly, run frames where something needs
 * time, and then read the transform's scale, the active flags of the particle objects or the
 * mixer's log of started one-shots. The scale tests need only the runtime. The sound tests put a
 * real audio service on a scratch catalogue, so a clip has to be listed there before it can be
 * played.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio/AudioMixer.h"
#include "engine/Kernel/FrameLoop.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Button.h"
#include "framework/AssetLibrary/GameAssets.h"
#include "framework/FrameworkTypes.h"
#include "framework/UIModule/Utilities/AnimationButton.h"
#include "framework/UIModule/Utilities/MechButton.h"
#include "framework/UIModule/Utilities/MechPointerEvent.h"
#include "framework/Utilities/AudioService.h"
#include "framework/Utilities/LogService/LogService.h"
#include "framework/Utilities/SoundManager.h"
#include "framework/Utilities/UserData/UserDataLoadedSignal.h"
#include "tests/engine/Assets/AssetTestSupport.h"

namespace Grundwerk::Scripts::UIModule::Utilities {
namespace {

using Engine::GameObject;
using Engine::LogType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Audio = Grundwerk::Scripts::Utilities;

// Short frames, so that Range samples the scale several times within a squash or bounce of a few
// tenths of a second.
constexpr double kFrame = 0.025;

// A button with the press feedback beside it.
class AnimationButtonTest : public Engine::Testing::RuntimeFixture {
protected:
    // The feedback depends on the button beside it: when that is not interactable, nothing is
    // animated.
    AnimationButtonTest() {
        go.AddComponent<Engine::UI::Button>();
        feedback = &go.AddComponent<AnimationButton>();
    }
    float Scale() const { return go.GetTransform().LocalScale().x; }
    // The smallest and largest uniform scale seen over `seconds` of frames.
    std::pair<float, float> Range(double seconds) {
        // The scale before the first frame counts too, so a range taken after a press includes the
        // squashed value it starts from.
        float low = Scale();
        float high = Scale();
        for (double t = 0; t < seconds; t += kFrame) {
            Loop().Step(kFrame);
            low = std::min(low, Scale());
            high = std::max(high, Scale());
        }
        return {low, high};
    }

    GameObject& go = GameObject::Create("Play");
    AnimationButton* feedback = nullptr;
    Engine::UI::PointerEventData pointer;
};

TEST_F(AnimationButtonTest, PressSquashesAndReleaseBouncesBackOnUnscaledTime) {
    // With scaled time the squash would never move at this setting, so reaching 0.92 shows that
    // unscaled time drives it.
    Engine::Time::SetTimeScale(0.0f);
    feedback->OnPointerDown(pointer);
    // Called only to let the frames pass; the range itself is not needed here.
    Range(0.2);
    EXPECT_NEAR(Scale(), 0.92f, 1e-4f) << "squashed while the game's time stands still";

    feedback->OnPointerUp(pointer);
    // The scale starts at 0.92, shoots past its goal to 1.08 and settles at 1. The end value alone
    // would not show the bounce, so the extremes are checked as well.
    const auto [low, high] = Range(0.4);
    EXPECT_NEAR(high, 1.08f, 1e-4f);
    EXPECT_NEAR(low, 0.92f, 1e-4f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
}

TEST_F(AnimationButtonTest, NothingPlaysWhenIgnoredOrNotInteractable) {
    struct Case {
        const char* name;
        bool ignore;
        bool interactable;
    };
    // Either condition is enough by itself: the first case keeps the button interactable and the
    // second leaves ignoreAnimate off, yet IgnoreAnimate() is true in both.
    for (const Case& c : {Case{"ignored", true, true}, Case{"not interactable", false, false}}) {
        SCOPED_TRACE(c.name);
        feedback->ignoreAnimate = c.ignore;
        go.GetComponent<Engine::UI::Button>()->SetInteractable(c.interactable);
        EXPECT_TRUE(feedback->IgnoreAnimate());
        feedback->OnPointerDown(pointer);
        feedback->OnPointerUp(pointer);
        const auto [low, high] = Range(0.4);
        // Compared exactly, because the scale must not be touched at all, not even by a tiny step.
        EXPECT_EQ(low, 1.0f);
        EXPECT_EQ(high, 1.0f);
    }
}

TEST_F(AnimationButtonTest, DisablingStopsTheFeedbackAndRestoresTheScaleItStartedWith) {
    GameObject& big = GameObject::Create("Big");
    big.SetActive(false);
    // Set while the object is inactive, so the feedback wakes at scale 2 and takes that, not 1, as
    // the scale to return to.
    big.GetTransform().SetLocalScale({2, 2, 2});
    auto& bigFeedback = big.AddComponent<AnimationButton>();
    big.SetActive(true);
    EXPECT_EQ(bigFeedback.InitialScale().x, 2.0f);
    EXPECT_FALSE(bigFeedback.IgnoreAnimate()) << "no button beside it";
    bigFeedback.OnPointerDown(pointer);
    // A short run with no release after it: the object is switched off while still pressed. The
    // scale has to be back at 2 at once, and no rest of the squash may resume when it is switched
    // on again.
    Range(0.05);
    big.SetActive(false);
    EXPECT_EQ(big.GetTransform().LocalScale().x, 2.0f);
    big.SetActive(true);
    Range(0.2);
    EXPECT_EQ(big.GetTransform().LocalScale().x, 2.0f) << "the squash did not go on";
}

// Sound and particles, through the shared audio service that scene components reach.
class MechButtonTest : public Engine::Testing::AssetFixture {
protected:
    MechButtonTest() {
        RegisterFrameworkTypes();
        // The prefab needs a file, written before the index points to it. The two clips need none,
        // as their length stands in the index entry.
        files.Write("Prefabs/AudioSource.json", R"({"name": "AudioSource", "components": [
            {"type": "Engine.AudioSource", "fields": {"volume": 1.0, "pitch": 1.0, "loop": false, "mute": false}}]})");
        Index({
            R"({"key": "AudioSource", "type": "Prefab", "path": "Prefabs/AudioSource"})",
            R"({"key": "btn_team_menu_select", "type": "AudioClip", "data": {"length": 0.5}})",
            R"({"key": "hover_tick", "type": "AudioClip", "data": {"length": 0.5}})",
        });
        // The signal is declared on the bus before the service that shares this bus is
        // initialised.
        bus->DeclareSignal<Audio::UserData::UserDataLoadedSignal>();
        audio->Initialize();

        // The object stays inactive until the name and the particle lists are filled, so the
        // component wakes with its set-up complete. The name given here is there to be replaced,
        // which the click test checks.
        go.SetActive(false);
        btn = &go.AddComponent<Engine::UI::Button>();
        mech = &go.AddComponent<MechButton>();
        mech->sfxName = "set in the scene";
        // Each group gets one particle, which is why On looks at the first element only.
        for (auto* list :
             {&mech->defaultParticles, &mech->appearParticles, &mech->hoverParticles, &mech->pressParticles})
            list->push_back(Particle());
        go.SetActive(true);
    }
    // Stops the service while the bus, assets and pools it was built from are still held by the
    // fixture.
    ~MechButtonTest() override { audio->Dispose(); }

    Engine::Handle<GameObject> Particle() {
        GameObject& p = GameObject::Create("Fx" + std::to_string(particles++), &go.GetTransform());
        // Starts dark, so a lit particle shows that the component switched it on.
        p.SetActive(false);
        return &p;
    }
    static bool On(const std::vector<Engine::Handle<GameObject>>& list) { return list.at(0)->ActiveSelf(); }
    // The clips started as one-shots, after the service has loaded them.
    std::vector<std::string> Played() {
        // Sounds do not start within the call that asks for them, so a few frames run first. The
        // log is read and not cleared, so a later call can return earlier sounds as well.
        Frames(3);
        std::vector<std::string> clips;
        for (const auto& e : Engine::Runtime::Current().Mixer().LogOf(Engine::AudioEventKind::OneShotStarted))
            clips.push_back(e.clip);
        return clips;
    }

    // The order of these members matters: pools is built from assets, and audio from bus, assets
    // and pools, so each has to be declared after the ones it uses.
    std::shared_ptr<Engine::SignalBus> bus = std::make_shared<Engine::SignalBus>();
    std::shared_ptr<AssetLibrary::GameAssets> assets = std::make_shared<AssetLibrary::GameAssets>(catalog);
    std::shared_ptr<Audio::ObjectPool::ObjectPoolManager> pools =
        std::make_shared<Audio::ObjectPool::ObjectPoolManager>(assets, std::weak_ptr<Engine::DiContainer>());
    std::shared_ptr<Audio::AudioService> audio =
        std::make_shared<Audio::AudioService>(bus, std::make_shared<Models::SoundSetting>(), assets, pools,
                                              std::make_shared<Audio::LogService::LogService>());
    int particles = 0;
    GameObject& go = GameObject::Create("Mech");
    Engine::UI::Button* btn = nullptr;
    MechButton* mech = nullptr;
    Engine::UI::PointerEventData pointer;
};

TEST_F(MechButtonTest, AClickPlaysTheButtonSoundAndLightsThePressParticles) {
    EXPECT_EQ(mech->sfxName, "btn_team_menu_select") << "whatever the scene set";
    EXPECT_EQ(mech->Btn().Get(), btn);
    mech->OnPointerClick(pointer);
    EXPECT_TRUE(On(mech->pressParticles));
    EXPECT_THAT(Played(), ElementsAre("btn_team_menu_select"));
}

TEST_F(MechButtonTest, HoverParticlesShowOnlyWhenSwitchedOnAndInteractable) {
    struct Case {
        const char* name;
        bool hover;
        bool interactable;
        bool lit;
    };
    // The first and third cases each take away one of the two conditions, and only the second
    // meets both. Leaving must end with dark particles in each case, whether they were lit or not.
    for (const Case& c : {Case{"off", false, true, false}, Case{"on", true, true, true},
                          Case{"not interactable", true, false, false}}) {
        SCOPED_TRACE(c.name);
        mech->SetActiveHover(c.hover);
        btn->SetInteractable(c.interactable);
        mech->OnPointerEnter(pointer);
        EXPECT_EQ(On(mech->hoverParticles), c.lit);
        mech->OnPointerExit(pointer);
        EXPECT_FALSE(On(mech->hoverParticles));
    }
}

TEST_F(MechButtonTest, TheParticleSwitchesTurnTheirGroupsOnAndOff) {
    // This also switches hovering on, with no call to SetActiveHover, and so lets OnPointerEnter
    // below light the hover group.
    mech->SetDefaultParticleActive(true);
    EXPECT_TRUE(mech->IsActiveHover());
    EXPECT_TRUE(On(mech->defaultParticles));
    mech->EnableAppearParticle();
    EXPECT_TRUE(On(mech->appearParticles));
    mech->OnPointerEnter(pointer);
    mech->OnPointerClick(pointer);
    // An assertion that ends the test, because the checks after it would prove nothing if these
    // groups had never been lit.
    ASSERT_TRUE(On(mech->hoverParticles) && On(mech->pressParticles));

    // Takes away the permission to hover but does not touch a hover particle that is already lit,
    // unlike the other three groups.
    mech->SetDisableAllFx();
    EXPECT_FALSE(On(mech->appearParticles));
    EXPECT_FALSE(On(mech->defaultParticles));
    EXPECT_FALSE(On(mech->pressParticles));
    EXPECT_FALSE(mech->IsActiveHover());
    EXPECT_TRUE(On(mech->hoverParticles)) << "left as they are";
}

TEST_F(MechButtonTest, APointerSoundPlaysOnEnterAndAMissingNameIsOnlyLogged) {
    GameObject& other = GameObject::Create("Tab");
    auto& enter = other.AddComponent<MechPointerEvent>();
    // No name has been set yet. The error carries the object's name, Tab, so the faulty button can
    // be found in a scene.
    enter.OnPointerEnter(pointer);
    EXPECT_TRUE(log.Contains(LogType::Error, "Tab missing sfx"));
    EXPECT_THAT(Played(), IsEmpty());

    // The same component works as soon as it has a name; the failed attempt leaves nothing behind
    // that would play later.
    enter.sfxName = "hover_tick";
    enter.OnPointerEnter(pointer);
    EXPECT_THAT(Played(), ElementsAre("hover_tick"));
}

}  // namespace
}  // namespace Grundwerk::Scripts::UIModule::Utilities
