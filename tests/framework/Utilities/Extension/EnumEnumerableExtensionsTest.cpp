/*
 * Checks that enum values named in a type's exclude annotation are left out when a sequence of
 * them is walked. The annotation is attached to the type in the registry, and values are matched
 * to it through their described names. Annotations must therefore be registered before the
 * sequences are filtered, which the suite set-up does.
 */
#include "framework/Utilities/Extension/EnumEnumerableExtensions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <boost/describe.hpp>

#include <vector>

#include "engine/Kernel/TypeRegistry.h"
#include "tests/framework/Utilities/Extension/Probe.h"

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

using Testing::Drain;
using ::testing::ElementsAre;
using Utils::EnumEnumerableExcludeAttribute;

// Three enums with the same enumerators that differ only in their annotation: one that matches,
// one in the wrong letter case and none at all.
enum class Colour { Red, Green, Blue };
// Makes the enumerator names readable at run time, which C++ does not offer for a plain enum.
BOOST_DESCRIBE_ENUM(Colour, Red, Green, Blue)
enum class Shade { Red, Green, Blue };
BOOST_DESCRIBE_ENUM(Shade, Red, Green, Blue)
enum class Plain { Red, Green, Blue };
BOOST_DESCRIBE_ENUM(Plain, Red, Green, Blue)

class EnumExclusionTest : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite, so the annotations are
    // registered a single time.
    static void SetUpTestSuite() {
        Engine::Register<Colour>().Attr(EnumEnumerableExcludeAttribute{"Green"});
        Engine::Register<Shade>().Attr(EnumEnumerableExcludeAttribute{"green"});
    }
};

TEST_F(EnumExclusionTest, ExcludedNamesAreLeftOutExactly) {
    EXPECT_THAT(Drain(EnumEnumerableExtensions::WithoutExclusions(
                    std::vector{Colour::Red, Colour::Green, Colour::Blue})),
                ElementsAre(Colour::Red, Colour::Blue));
    EXPECT_THAT(Drain(EnumEnumerableExtensions::WithoutExclusions(
                    std::vector{Shade::Red, Shade::Green, Shade::Blue})),
                ElementsAre(Shade::Red, Shade::Green, Shade::Blue))
        << "names are compared with their letter case";
    EXPECT_THAT(Drain(EnumEnumerableExtensions::WithoutExclusions(std::vector{Plain::Red, Plain::Green})),
                ElementsAre(Plain::Red, Plain::Green))
        << "a type without the annotation excludes nothing";

    std::vector<Colour> visited;
    // Green is skipped before the action is called, so the action sees Blue alone.
    EnumEnumerableExtensions::ForEachWithoutExclusions(std::vector{Colour::Green, Colour::Blue},
                                                       [&visited](Colour c) { visited.push_back(c); });
    EXPECT_THAT(visited, ElementsAre(Colour::Blue));
}

TEST_F(EnumExclusionTest, TheAttributeNamesValuesByTheirDeclaredName) {
    const EnumEnumerableExcludeAttribute byList(std::vector<std::string>{"Blue", "Blue", "7"});
    // The repeated Blue is kept once, which leaves two entries from three names.
    EXPECT_EQ(byList.exclusions.size(), 2u);
    EXPECT_TRUE(byList.IsExcluded(Colour::Blue));
    EXPECT_FALSE(byList.IsExcluded(Colour::Red));
    // The cast is valid because a scoped enum has int beneath it by default. No enumerator has the
    // value 7, so it is matched by the text "7" in the list.
    EXPECT_TRUE(byList.IsExcluded(static_cast<Colour>(7))) << "a value without a name is known by its number";
    EXPECT_FALSE(EnumEnumerableExcludeAttribute().IsExcluded(Colour::Blue));
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
