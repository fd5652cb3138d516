// The framework's registration makes every custom track kind known before assets are read.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/Assets/ComponentRegistry.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Sequence/SequenceTrackTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/Utilities/SequenceUtils/Extensions/SequencePlayerHelper.h"

namespace {

// Kinds are looked up by name in the current runtime's track table, so a string here must match
// its registration exactly. The streamed name tells which kind is missing when the loop fails.
TEST(SequenceUtilsTypesTest, EveryTrackKindAndTheHelperAreRegistered) {
    Grundwerk::Scripts::RegisterFrameworkTypes();
    Grundwerk::Scripts::RegisterFrameworkTypes();  // a second call changes nothing
    for (std::string_view kind :
         {"UITextCounterTrack", "WorldTextCounterTrack", "SliderTrack", "TimeScaleTrack", "MarkerTrack",
          "CustomAnimationTrack", "TimeMachineTrack", "SequenceEventTrack"})
        EXPECT_TRUE(Engine::Runtime::Current().TrackTypes().Contains(kind)) << kind;
    using Grundwerk::Scripts::Utilities::SequenceUtils::Extensions::SequencePlayerHelper;
    // The helper is a component and not a track kind, so its registration shows as a factory found
    // by type.
    EXPECT_NE(Engine::ComponentFactoryOf(Engine::TypeOf<SequencePlayerHelper>()), nullptr);
}

}  // namespace
