// The event track: clips call component methods by name, once per forward entry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/Kernel/TypeRegistry.h"
#include "engine/Math/Vector3.h"
#include "engine/Runtime/Runtime.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/SequenceEvents/EventInvocationInfo.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/SequenceEvents/SequenceEventMethods.h"
#include "framework/Utilities/SequenceUtils/CustomSequence/SequenceEvents/SequenceEventTrack.h"
#include "tests/framework/Utilities/SequenceUtils/SequenceFixture.h"

// Named (not anonymous) so that event keys can name the types.
namespace SequenceTests {

// Collects, in order, one line for each call that the event track makes on the test components
// below, so that tests can compare whole call histories. The components write to this list,
// RegisterTestMethods makes their methods known to the current runtime under short names, and
// clips name them by keys of type and method. The list is one static shared by the whole process,
// so it outlives each test: the fixture empties it before and after, and tests clear it between
// phases. The last tests check text conversion and the method table directly, without a player.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Fixed numbers, because an event argument names a value by its number: "2" arrives as Excited.
enum class Mood { Calm = 0, Happy = 1, Excited = 2 };

// One method for each way a call can go: no parameter, each parameter type that text can give, one
// it cannot give (Place), a result (Answer) and an error (Explode). Each leaves a line in Calls
// except Explode, which throws before it could write one.
class EventTarget : public Engine::Component {
public:
    void Ping() { Calls().push_back("Ping"); }
    void SetCount(int count) { Calls().push_back(fmt::format("SetCount {}", count)); }
    void SetSpeed(float speed) { Calls().push_back(fmt::format("SetSpeed {}", speed)); }
    void Say(const std::string& text) { Calls().push_back("Say " + text); }
    void Flag(bool on) { Calls().push_back(fmt::format("Flag {}", on)); }
    void SetMood(Mood mood) { Calls().push_back(fmt::format("SetMood {}", static_cast<int>(mood))); }
    void Place(Engine::Vector3) { Calls().push_back("Place"); }
    // Writes to the list although it should never be called, so that a wrong call would show.
    int Answer() {
        Calls().push_back("Answer");
        return 42;
    }
    void Explode() { throw std::runtime_error("boom"); }
};

class BaseTarget : public Engine::Component {
public:
    // Writes the name of the object's actual type, which tells a call on DoorTarget from one on a
    // plain BaseTarget.
    void Open() { Calls().push_back("Open on " + TypeName()); }
};
// Adds nothing of its own; a key naming BaseTarget must still find it through the registered base
// type.
class DoorTarget : public BaseTarget {};

namespace {

using Engine::GameObject;
using Engine::LogType;
using Engine::SequencePlayer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Events = Grundwerk::Scripts::Utilities::SequenceUtils::CustomSequence::SequenceEvents;

// The methods go into the test's runtime, once; the type once for all.
void RegisterTestMethods() {
    // The comma expression runs the registration and then yields true, so initialising the static
    // does the work on the first call only, whichever runtime is current then.
    static const bool typeOnce = (Engine::Register<DoorTarget>().Base<BaseTarget>(), true);
    (void)typeOnce;
    struct Registered {
        bool done = false;
    };
    // A reference into the runtime's own slot, so setting it below marks this runtime and no
    // other. A fresh runtime starts with false and gets the methods again. Without the guard, a
    // second call on the same runtime would add Ping twice, which throws.
    bool& done = Engine::Runtime::Current().Slot<Registered>().done;
    if (done) return;
    done = true;
    auto& methods = Engine::Runtime::Current().Slot<Events::SequenceEventMethods>();
    methods.Add("Ping", &EventTarget::Ping);
    methods.Add("SetCount", &EventTarget::SetCount);
    methods.Add("SetSpeed", &EventTarget::SetSpeed);
    methods.Add("Say", &EventTarget::Say);
    methods.Add("Flag", &EventTarget::Flag);
    methods.Add("SetMood", &EventTarget::SetMood);
    methods.Add("Place", &EventTarget::Place);
    methods.Add("Answer", &EventTarget::Answer);
    methods.Add("Explode", &EventTarget::Explode);
    // Registered for the base class alone; DoorTarget gets no entry of its own.
    methods.Add("Open", &BaseTarget::Open);
}

class SequenceEventTrackTest : public SequenceFixture {
protected:
    SequenceEventTrackTest() {
        RegisterTestMethods();
        // Runs after the base fixture is built and target exists; it drops anything left by a test
        // that ran without this fixture.
        Calls().clear();
    }
    ~SequenceEventTrackTest() override { Calls().clear(); }

    GameObject& target = GameObject::Create("Target");
};

// Follows one looping playback and compares the full list each time, so an extra call shows as
// clearly as a missing one. An entry counts only when the time moves forward into a clip while
// playing.
TEST_F(SequenceEventTrackTest, ClipsCallTheirMethodOncePerForwardEntry) {
    SequencePlayer& player = MakePlayer("events");
    target.AddComponent<EventTarget>();
    player.SetGenericBinding("Events", &target);
    player.SetWrapMode(Engine::SequenceWrapMode::Loop);

    player.Play();  // the first frame of the graph is inside the first clip
    EXPECT_THAT(Calls(), ElementsAre("Ping"));
    Step(5);  // 0.5: into the second clip, with its argument
    EXPECT_THAT(Calls(), ElementsAre("Ping", "SetCount 7"));

    player.Pause();  // standing still inside it, then going on, is no new entry
    Step(2);
    player.Resume();
    Step();
    EXPECT_THAT(Calls(), ElementsAre("Ping", "SetCount 7"));

    Step(2);  // 0.8, then back into the clip while playing: moving backwards is no entry
    player.SetTime(0.55);
    player.Evaluate();
    EXPECT_THAT(Calls(), ElementsAre("Ping", "SetCount 7"));

    Calls().clear();
    // Ten frames add 1 s, a full round: the time passes 0.95, wraps to 0.05 for Ping, and comes to
    // 0.55 inside the second clip.
    Step(10);  // round the loop to 0.55: both clips are entered forward again
    EXPECT_THAT(Calls(), ElementsAre("Ping", "SetCount 7"));
}

// Moving the time into a clip while paused must not call its method, and resuming inside the clip
// must not make up for it later.
TEST_F(SequenceEventTrackTest, ScrubbingIntoAClipOfAPausedSequenceCallsNothing) {
    SequencePlayer& player = MakePlayer("events");
    target.AddComponent<EventTarget>();
    player.SetGenericBinding("Events", &target);
    player.SetTime(0.3);
    player.Play();
    player.Pause();
    // Only what happens after the pause matters here.
    Calls().clear();

    // This lands inside the second clip, whose method is SetCount.
    player.SetTime(0.6);
    player.Evaluate();
    player.Resume();
    Step();
    EXPECT_THAT(Calls(), IsEmpty());
}

// One clip at the start of a sequence built in code, played for one frame.
struct InvocationCase {
    const char* name;
    // Type name and method name, split at the last dot: Game.Nothing.Ping means type Game.Nothing
    // and method Ping. Namespaces are written with dots, not colons.
    const char* key;
    bool withParam;
    const char* arg;
    std::vector<std::string> calls;
    // Read only if logged is set; rows that expect no entry just fill the field with LogType::Log.
    LogType logType;
    const char* logged;  // a fragment of the one entry written, or null for none
};

// Each row gets its own asset and player but shares the target object, which carries both
// components. A failure must end in the listed log entry, or in silence, and never in a call.
TEST_F(SequenceEventTrackTest, KeysAndArgumentsResolveToCalls) {
    target.AddComponent<EventTarget>();
    target.AddComponent<DoorTarget>();
    // Text that does not parse as a number still leads to a call, with 0, while a parameter type
    // that text cannot give at all leads to no call.
    const InvocationCase cases[] = {
        {"no parameter", "SequenceTests.EventTarget.Ping", false, "", {"Ping"}, LogType::Log, nullptr},
        {"int", "SequenceTests.EventTarget.SetCount", true, "12", {"SetCount 12"}, LogType::Log, nullptr},
        {"int that does not parse",
         "SequenceTests.EventTarget.SetCount",
         true,
         "twelve",
         {"SetCount 0"},
         LogType::Log,
         nullptr},
        {"float", "SequenceTests.EventTarget.SetSpeed", true, "2.5", {"SetSpeed 2.5"}, LogType::Log, nullptr},
        {"text",
         "SequenceTests.EventTarget.Say",
         true,
         "hello there",
         {"Say hello there"},
         LogType::Log,
         nullptr},
        {"bool in any case",
         "SequenceTests.EventTarget.Flag",
         true,
         "TRUE",
         {"Flag true"},
         LogType::Log,
         nullptr},
        {"enumeration by number",
         "SequenceTests.EventTarget.SetMood",
         true,
         "2",
         {"SetMood 2"},
         LogType::Log,
         nullptr},
        {"found through the base type's name",
         "SequenceTests.BaseTarget.Open",
         false,
         "",
         {"Open on SequenceTests::DoorTarget"},
         LogType::Log,
         nullptr},
        {"key none in any case", "NoNe", false, "", {}, LogType::Log, nullptr},
        {"empty key", "", true, "1", {}, LogType::Log, nullptr},
        {"a method with a result is not an event",
         "SequenceTests.EventTarget.Answer",
         false,
         "",
         {},
         LogType::Log,
         nullptr},
        {"parameter that text cannot give",
         "SequenceTests.EventTarget.Place",
         true,
         "1|2|3",
         {},
         LogType::Log,
         "Could not parse argument value 1|2|3 for method Place. Ignoring"},
        {"no method taking one argument",
         "SequenceTests.EventTarget.Ping",
         true,
         "1",
         {},
         LogType::Warning,
         "No method with one parameter found for SequenceTests.EventTarget.Ping"},
        {"the method's error",
         "SequenceTests.EventTarget.Explode",
         false,
         "",
         {},
         LogType::Error,
         "Calling Explode for SequenceTests.EventTarget.Explode failed: boom"},
        {"no method part",
         "SequenceTests.EventTarget.",
         false,
         "",
         {},
         LogType::Exception,
         "Unable to parse callback method: SequenceTests.EventTarget."},
        {"no type part", "Ping", false, "", {}, LogType::Exception, "Unable to parse callback method: Ping"},
        {"no component of the type",
         "Game.Nothing.Ping",
         false,
         "",
         {},
         LogType::Exception,
         "Unable to find target behaviour: key Game.Nothing.Ping typename Game.Nothing"},
    };
    for (const InvocationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The list and the log are shared by all rows, so both start empty for each one.
        Calls().clear();
        log.Clear();
        auto asset = std::make_shared<Engine::SequenceAsset>();
        // The clip covers 0 to 0.5 s, so Play and the 0.1 s step after it both fall inside. A
        // second call on that later frame would break the comparison.
        asset->AddTrack("SequenceEventTrack", "Events")
            .AddClip("cue", 0.0, 0.5,
                     {{"HandlerKey", c.key}, {"IsMethodWithParam", c.withParam}, {"ArgValue", c.arg}});
        auto& player = GameObject::Create("Director").AddComponent<SequencePlayer>(asset);
        player.SetGenericBinding("Events", &target);

        player.Play();
        Step();

        EXPECT_EQ(Calls(), c.calls);
        if (c.logged) {
            // Exactly one entry in the whole log, so a second message of another kind fails too.
            EXPECT_EQ(log.Entries().size(), 1u);
            EXPECT_TRUE(log.Contains(c.logType, c.logged)) << ::testing::PrintToString(log.Messages());
        } else {
            EXPECT_THAT(log.Messages(), IsEmpty());
        }
        // Stepping drives the whole frame loop, so a player left alive would go on running during
        // later rows. The reference is dead after this.
        GameObject::DestroyImmediate(player.GetGameObject());
    }
}

TEST_F(SequenceEventTrackTest, AClipOfAnUnboundTrackHasNoTarget) {
    SequencePlayer& player = MakePlayer("events");
    target.AddComponent<EventTarget>();
    player.SetGenericBinding("Events", &target);
    player.Play();
    // Stopping ends the first playback, so the next Play has to build its state anew from the
    // bindings.
    player.Stop();
    Calls().clear();

    player.SetGenericBinding("Events", nullptr);  // the next graph must not keep the old target
    // Back to the start, inside the first clip, so that its event is due on the very first frame.
    player.SetTime(0.0);
    player.Play();
    EXPECT_THAT(Calls(), IsEmpty());
    EXPECT_TRUE(log.Contains(LogType::Exception, "No target set for key SequenceTests.EventTarget.Ping"));
}

// A resolved call may be kept between rounds, but not beyond the life of its component. With the
// first one destroyed, the next entry has to find the replacement on the same object.
TEST_F(SequenceEventTrackTest, ACallWhoseComponentIsGoneIsResolvedAgain) {
    SequencePlayer& player = MakePlayer("events");
    auto& first = target.AddComponent<EventTarget>();
    player.SetGenericBinding("Events", &target);
    player.SetWrapMode(Engine::SequenceWrapMode::Loop);
    player.Play();
    Engine::Object::DestroyImmediate(first);
    target.AddComponent<EventTarget>();
    Calls().clear();

    // From 0, the frames meet the second clip at 0.5 and wrap into the first at 1.0, hence
    // SetCount before Ping.
    Step(10);  // round the loop into the first clip again
    EXPECT_THAT(Calls(), ElementsAre("SetCount 7", "Ping"));
    EXPECT_EQ(log.Count(LogType::Exception), 0u);
}

// Whole numbers may have spaces around them and a plus sign, but a fraction is not cut down: "3.5"
// gives 0, and so does a number beyond the range of int. Strings keep their spaces, and an
// unsupported type gives its default value.
TEST(EventInvocationInfoTest, TextConvertsToTheSupportedTypes) {
    using Info = Events::EventInvocationInfo;
    EXPECT_EQ(Info::ConvertToType<int>(" 42 "), 42);
    EXPECT_EQ(Info::ConvertToType<int>("+5"), 5);
    EXPECT_EQ(Info::ConvertToType<int>("3.5"), 0);
    EXPECT_EQ(Info::ConvertToType<int>("99999999999"), 0);
    EXPECT_FLOAT_EQ(Info::ConvertToType<float>("-1.25"), -1.25f);
    EXPECT_FLOAT_EQ(Info::ConvertToType<float>("1e3"), 1000.0f);
    EXPECT_FLOAT_EQ(Info::ConvertToType<float>("fast"), 0.0f);
    EXPECT_TRUE(Info::ConvertToType<bool>("True"));
    EXPECT_FALSE(Info::ConvertToType<bool>("yes"));
    EXPECT_EQ(Info::ConvertToType<std::string>(" as is "), " as is ");
    EXPECT_EQ(Info::ConvertToType<Engine::Vector3>("1|2|3"), Engine::Vector3());

    struct Case {
        const char* input;
        Engine::Type type;
        bool valid;
    };
    // Stricter than conversion, which falls back to a default: "1" is no bool, since only the
    // words count, and double is not supported although float is.
    const Case cases[] = {
        {"anything", Engine::TypeOf<std::string>(), true},
        {"2.5", Engine::TypeOf<float>(), true},
        {"2.5", Engine::TypeOf<int>(), false},
        {"false", Engine::TypeOf<bool>(), true},
        {"1", Engine::TypeOf<bool>(), false},
        {"1", Engine::TypeOf<double>(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Info::IsValidAsType(c.input, c.type), c.valid) << c.input << " as " << c.type->Name();
}

TEST(SequenceEventMethodsTest, TheSameMethodTwiceIsRefused) {
    // Makes sure that Ping is in the current runtime's table, whether or not an earlier call put
    // it there, so the Add below is always the second.
    RegisterTestMethods();
    EXPECT_THROW(
        Engine::Runtime::Current().Slot<Events::SequenceEventMethods>().Add("Ping", &EventTarget::Ping),
        Engine::DuplicateKeyException);
}

}  // namespace
}  // namespace SequenceTests
