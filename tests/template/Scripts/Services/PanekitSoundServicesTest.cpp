/*
 * Checks the game's sound calls by writing down, as text, what reaches the audio service beneath
 * them. The audio service here plays nothing: it turns each recorded call into one line, and the
 * tests compare the list with the exact lines expected, so an extra, missing or reordered call
 * fails. Two tests build the sound service directly over this log, and the last lets the container
 * build a subclass of it.
 */
#include "template/Scripts/Services/PanekitSoundServices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Kernel/Container/DiContainer.h"
#include "template/TemplateTypes.h"
#include "tests/support/RuntimeFixture.h"

namespace Lorvane::Panekit::Panekit::Services {
namespace {

using ::testing::ElementsAre;

// Writes every call with its arguments.
class CallLogAudioService final : public Grundwerk::Scripts::Utilities::IAudioService {
public:
    // Kept in call order. The list grows until a test clears it, so a test that checks one call at
    // a time has to empty it first.
    std::vector<std::string> calls;

    // Has a prefix of its own, so a call that lands in this overload instead of the one below
    // cannot pass for it.
    void PlaySound(const std::string& name, Engine::AudioSource&) override {
        calls.push_back("sender " + name);
    }
    void PlaySound(const std::string& name, bool isLoop, float volumeScale, float fadeSeconds) override {
        calls.push_back("sound " + name + Args(isLoop, volumeScale, fadeSeconds));
    }
    void StopAllSound() override { calls.push_back("stop sounds"); }
    void StopAll() override { calls.push_back("stop all"); }
    void PlayPlayList(const std::string& musicName, bool random, float volumeScale, float fadeSeconds,
                      bool persist) override {
        calls.push_back("music " + musicName + Args(random, volumeScale, fadeSeconds) +
                        (persist ? " kept" : ""));
    }
    void StopPlayList() override { calls.push_back("stop music"); }
    // This override and the other empty ones leave no line, so a test cannot notice that they were
    // called.
    void SetPlayListTime(float) override {}
    void SetPlayListPitch(float) override {}
    void PausePlayList() override {}
    void ResumePlayList() override {}
    void StopAllPlayList() override { calls.push_back("stop play lists"); }
    void PauseEverything() override {}
    void ResumeEverything() override {}

private:
    // std::to_string writes six decimals, and the first three characters are kept: 1.0 becomes
    // "1.000000" and then "1.0". The text is cut, not rounded, so 0.25 would read "0.2".
    static std::string Args(bool flag, float volume, float fade) {
        return std::string(flag ? " on" : " off") + " " + std::to_string(volume).substr(0, 3) + " " +
               std::to_string(fade).substr(0, 3);
    }
};

class ClickOfTheGame final : public PanekitSoundServices {
public:
    using PanekitSoundServices::PanekitSoundServices;
    // Only the key is replaced; how the click is played stays with the base class.
    std::string KeySoundClick() const override { return "pop"; }
};

class PanekitSoundServicesTest : public Engine::Testing::RuntimeFixture {
protected:
    std::shared_ptr<CallLogAudioService> audio = std::make_shared<CallLogAudioService>();
};

TEST_F(PanekitSoundServicesTest, EachOperationReachesTheAudioServiceWithFixedArguments) {
    PanekitSoundServices sounds(audio);
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string expected;
    };
    // The lambdas hold the local sounds object by reference, which works because table and object
    // live in the same test body. Each expected line ends with the flag, volume and fade: not
    // looped or shuffled, full volume, one second.
    const Case cases[] = {
        {"win", [&] { sounds.PlaySoundWin(); }, "sound victory off 1.0 1.0"},
        {"lose", [&] { sounds.PlaySoundLose(); }, "sound lose off 1.0 1.0"},
        {"click", [&] { sounds.PlaySoundClick(); }, "sound click_button off 1.0 1.0"},
        {"a named sound", [&] { sounds.PlaySound("coin_fly"); }, "sound coin_fly off 1.0 1.0"},
        // Every sound stops, whatever the key; the music is not touched.
        {"stop", [&] { sounds.StopSound("leaderboard_loop"); }, "stop sounds"},
        {"music", [&] { sounds.PlayMusic("bgm_level_3"); }, "music bgm_level_3 off 1.0 1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio->calls.clear();
        c.call();
        EXPECT_THAT(audio->calls, ElementsAre(c.expected));
    }
}

TEST_F(PanekitSoundServicesTest, TheCurrentPlayListIsTheLastStartedThroughTheService) {
    PanekitSoundServices sounds(audio);
    EXPECT_EQ(sounds.CurrentPlayList(), "");
    sounds.PlayMusic("home");
    sounds.PlayMusic("bgm_level_3");
    // A sound effect after the music must not replace the remembered name.
    sounds.PlaySoundWin();
    EXPECT_EQ(sounds.CurrentPlayList(), "bgm_level_3");
}

TEST_F(PanekitSoundServicesTest, ASubclassChangesTheKeyTheClickPlays) {
    Lorvane::Panekit::RegisterTemplateTypes();
    auto container = Engine::DiContainer::Create();
    // The fixture's own instance is bound, so the calls made by the resolved service can be read
    // from audio.
    container->Bind<Grundwerk::Scripts::Utilities::IAudioService>().FromInstance(audio).AsSingle();
    // Callers ask for the base type and get the subclass, so the changed key has to come through
    // the virtual call. The win sound keeps its usual key.
    container->Bind<PanekitSoundServices>().To<ClickOfTheGame>().AsSingle();
    container->Start();
    auto sounds = container->Resolve<PanekitSoundServices>();
    sounds->PlaySoundClick();
    sounds->PlaySoundWin();
    EXPECT_THAT(audio->calls, ElementsAre("sound pop off 1.0 1.0", "sound victory off 1.0 1.0"));
    container->Dispose();
}

}  // namespace
}  // namespace Lorvane::Panekit::Panekit::Services
