/*
 * Checks how ReflectionUtils lists registered types and copies fields between objects, using small
 * sample types. The Boost.Describe macros state the bases and fields of a type, and
 * Engine::Register enters it in the registry that the listing reads. The fixture registers the
 * samples before each test, and that order is the one the lists are expected in. Late and
 * NeverRegistered are left out of it, so that tests can observe a type that is not registered.
 */
#include "framework/Utilities/Extension/ReflectionUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/ReactiveProperty.h"
#include "tests/support/RuntimeFixture.h"

namespace ReflectionProbe {

struct IShape {
    virtual ~IShape() = default;
    virtual int Corners() const = 0;
};
struct Circle : IShape {
    int Corners() const override { return 0; }
};
// Reaches IShape only through another concrete class, so it must be found as an indirect
// descendant and also under Circle.
struct BigCircle : Circle {};
struct Polygon : IShape {};  // still abstract
struct Square : Polygon {
    int Corners() const override { return 4; }
};
// Registered only by the laziness test.
struct ILate {
    virtual ~ILate() = default;
};
struct Late : ILate {};
BOOST_DESCRIBE_STRUCT(Circle, (IShape), ())
BOOST_DESCRIBE_STRUCT(BigCircle, (Circle), ())
BOOST_DESCRIBE_STRUCT(Polygon, (IShape), ())
BOOST_DESCRIBE_STRUCT(Square, (Polygon), ())
BOOST_DESCRIBE_STRUCT(Late, (ILate), ())

inline void RegisterShapes() {
    // The order matters to the expected lists: BigCircle is registered after Square, so it is
    // listed after Square and not next to its base Circle.
    Engine::Register<IShape>();
    Engine::Register<Circle>();
    Engine::Register<Polygon>();
    Engine::Register<Square>();
    Engine::Register<BigCircle>();
}

// A saved record with fields of every access; copying must reach them all.
class Progress {
public:
    int level = 0;
    std::vector<int> stars;
    std::shared_ptr<Circle> badge;
    Engine::ReactiveProperty<int> coins;
    void SetSecret(std::string s) { secret_ = std::move(s); }
    const std::string& Secret() const { return secret_; }

protected:
    double ratio = 0;

private:
    std::string secret_;
    // The lists are the bases, then the public, protected and private members. The macro stands
    // inside the class because it needs access to ratio and secret_.
    BOOST_DESCRIBE_CLASS(Progress, (), (level, stars, badge, coins), (ratio), (secret_))
};

// Shares some names with Progress: level (same type), stars (another type), name (not in Progress).
struct Summary {
    // Starts at a value that differs from both the default in Progress and the copied 4, so a
    // skipped copy would show.
    int level = -1;
    std::vector<std::string> stars;
    std::string name = "kept";
};
BOOST_DESCRIBE_STRUCT(Summary, (), (level, stars, name))

struct IRecord {
    virtual ~IRecord() = default;
};
BOOST_DESCRIBE_STRUCT(IRecord, (), ())
struct Coins : IRecord {
    int amount = 0;
};
BOOST_DESCRIBE_STRUCT(Coins, (IRecord), (amount))
struct NeverRegistered : IRecord {
    // Has the same field and base as Coins and is described in the same way, so registration is
    // the only difference that matters in the copy test.
    int amount = 0;
};
BOOST_DESCRIBE_STRUCT(NeverRegistered, (IRecord), (amount))

}  // namespace ReflectionProbe

namespace OtherModule {
// Derives from a type in another namespace, which makes it the sample for telling modules apart.
struct Hexagon : ReflectionProbe::Polygon {
    int Corners() const override { return 6; }
};
BOOST_DESCRIBE_STRUCT(Hexagon, (ReflectionProbe::Polygon), ())
}  // namespace OtherModule

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

using namespace ReflectionProbe;
using Engine::TypeOf;
using ::testing::ElementsAre;

std::vector<Engine::Type> Listed(const Sequence<Engine::Type>& types) {
    std::vector<Engine::Type> out;
    for (Engine::Type t : types) out.push_back(t);
    return out;
}

class ReflectionUtilsTest : public Engine::Testing::RuntimeFixture {
protected:
    // Hexagon is registered after all the shapes, so it closes the IShape list.
    ReflectionUtilsTest() {
        RegisterShapes();
        Engine::Register<OtherModule::Hexagon>();
        Engine::Register<Progress>();
        Engine::Register<Summary>();
        Engine::Register<Coins>();
    }
};

TEST_F(ReflectionUtilsTest, DerivedTypesAreTheConcreteOnesInRegistrationOrder) {
    // IShape and Polygon are registered as well but are abstract, so they are left out. Square
    // still appears although it derives from IShape only through Polygon.
    EXPECT_THAT(
        Listed(ReflectionUtils::GetAllDerivedTypes<IShape>()),
        ElementsAre(TypeOf<Circle>(), TypeOf<Square>(), TypeOf<BigCircle>(), TypeOf<OtherModule::Hexagon>()));
    // A concrete class lists itself.
    EXPECT_THAT(Listed(ReflectionUtils::GetAllDerivedTypes<Circle>()),
                ElementsAre(TypeOf<Circle>(), TypeOf<BigCircle>()));
    // The same module only.
    EXPECT_EQ(ReflectionUtils::ModuleOf(TypeOf<OtherModule::Hexagon>()), "OtherModule");
    // With true, only types from Polygon's own module are listed, which drops Hexagon.
    // GetAllDriveType gives the same result without a flag.
    EXPECT_THAT(Listed(ReflectionUtils::GetAllDerivedTypes<Polygon>(true)), ElementsAre(TypeOf<Square>()));
    EXPECT_THAT(Listed(ReflectionUtils::GetAllDriveType<Polygon>()), ElementsAre(TypeOf<Square>()));
    EXPECT_THAT(ReflectionUtils::GetTypesSafely("OtherModule"), ElementsAre(TypeOf<OtherModule::Hexagon>()));
}

TEST_F(ReflectionUtilsTest, EveryEnumerationReadsTheRegistryAnew) {
    // The sequence is created before Late is registered, and the same object lists it afterwards.
    // The registry is therefore read when an enumeration runs, not when the sequence is made.
    auto late = ReflectionUtils::GetAllDerivedTypes<ILate>();
    EXPECT_TRUE(Listed(late).empty());
    Engine::Register<Late>();
    EXPECT_THAT(Listed(late), ElementsAre(TypeOf<Late>()));
}

TEST_F(ReflectionUtilsTest, CopyingOneRecordTypeCopiesEveryFieldAndNotifiesFollowers) {
    Progress from;
    from.level = 7;
    from.stars = {3, 1};
    from.badge = std::make_shared<Circle>();
    from.coins.SetValue(120);
    from.SetSecret("s3");
    Progress to;
    std::vector<int> seen;
    // Subscribing delivers the current 0 at once, and the copy then delivers 120. The value has to
    // be set on the target's own property: replacing that property would cut off its subscribers.
    auto subscription = to.coins.Subscribe([&](int v) { seen.push_back(v); });
    ReflectionUtils::CopyTo(from, to);
    EXPECT_EQ(to.level, 7);
    EXPECT_EQ(to.stars, (std::vector<int>{3, 1}));
    EXPECT_EQ(to.badge, from.badge);  // the pointer, not a copy of the object
    EXPECT_EQ(to.Secret(), "s3");
    EXPECT_EQ(to.coins.Value(), 120);
    EXPECT_THAT(seen, ElementsAre(0, 120));
    subscription.Dispose();
}

TEST_F(ReflectionUtilsTest, BetweenUnrelatedTypesOnlySameNamedFieldsOfTheSameTypeAreCopied) {
    Progress from;
    from.level = 4;
    // The stars fields share a name but hold int on one side and string on the other, so the
    // target keeps "x". The name field has no counterpart in the source and stays too.
    from.stars = {1};
    Summary to;
    to.stars = {"x"};
    ReflectionUtils::CopyTo(from, to);
    EXPECT_EQ(to.level, 4);
    EXPECT_EQ(to.stars, std::vector<std::string>{"x"});
    EXPECT_EQ(to.name, "kept");
}

TEST_F(ReflectionUtilsTest, ObjectsHeldThroughABaseAreCopiedAsTheirRunTimeTypes) {
    std::shared_ptr<IRecord> from = std::make_shared<Coins>();
    static_cast<Coins&>(*from).amount = 35;
    std::shared_ptr<IRecord> to = std::make_shared<Coins>();
    // Both arguments have the static type IRecord, which describes no fields. The 35 arrives only
    // because the run-time type Coins is looked up.
    ReflectionUtils::CopyTo(*from, *to);
    EXPECT_EQ(static_cast<Coins&>(*to).amount, 35);

    // The cast hides the concrete type, so the copy depends on the registry, and a type it does
    // not hold is an error even when the target is a registered one.
    NeverRegistered unknown;
    EXPECT_THROW(ReflectionUtils::CopyTo(static_cast<IRecord&>(unknown), *to),
                 Engine::InvalidOperationException);
    // This form takes plain pointers with their types given separately; a null source is refused
    // even though both types are valid.
    EXPECT_THROW(ReflectionUtils::CopyTo(nullptr, TypeOf<Coins>(), to.get(), TypeOf<Coins>()),
                 Engine::ArgumentNullException);
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
