/*
 * Checks the runtime type information that the engine builds from Boost.Describe metadata, using
 * small probe types in their own namespace. TypeOf yields a descriptor for a type, and Register
 * adds its bases, members and attributes, which the descriptor then answers questions about. The
 * registry is shared by the whole process, so each test registers what it needs before querying
 * and does not depend on test order.
 */
#include "engine/Kernel/TypeRegistry.h"

#include <gtest/gtest.h>

namespace RegistryProbe {

struct IShape {
    virtual ~IShape() = default;
    virtual double Area() const = 0;
};
// A second polymorphic base usually sits at a nonzero offset inside Square, so upcasting to it
// takes a pointer adjustment.
struct INamed {
    virtual ~INamed() = default;
};
struct Square : IShape, INamed {
    double side = 2;
    double Area() const override { return side * side; }
};
BOOST_DESCRIBE_STRUCT(Square, (IShape, INamed), (side))

struct Base {
    int id = 1;
};
BOOST_DESCRIBE_STRUCT(Base, (), (id))
struct Record : Base {
    std::string name = "n";
    std::vector<int> values;
    int count = 0;
};
BOOST_DESCRIBE_STRUCT(Record, (Base), (name, values, count))

enum class Colour { Red = 1, Green = 2 };
BOOST_DESCRIBE_ENUM(Colour, Red, Green)

struct Tag : Engine::Attribute {
    std::string text;
    explicit Tag(std::string t) : text(std::move(t)) {}
};

}  // namespace RegistryProbe

namespace Engine {
namespace {
using namespace RegistryProbe;

TEST(TypeRegistryTest, NamesComeFromTheType) {
    EXPECT_EQ(TypeOf<Record>()->Name(), "Record");
    EXPECT_EQ(TypeOf<Record>()->FullName(), "RegistryProbe.Record");
    EXPECT_EQ(TypeOf<std::string>()->Name(), "string");
    EXPECT_EQ(TypeOf<std::vector<int>>()->Kind(), TypeKind::List);
    EXPECT_EQ(TypeOf<std::vector<int>>()->Arguments().at(0), TypeOf<int>());
    // Descriptors are unique per type, so comparing pointers is enough to compare types.
    EXPECT_EQ(TypeOf<Record>(), TypeOf<Record>());
}

TEST(TypeRegistryTest, DescribedMembersAreListedInheritedFirst) {
    Register<Record>().Properties({"name"});
    auto* t = TypeOf<Record>();
    std::vector<std::string> names;
    for (auto& m : t->Members()) names.push_back(m.Name);
    // The inherited id comes first. Marking name as a property moves it behind the plain fields,
    // although it is described before them.
    EXPECT_EQ(names, (std::vector<std::string>{"id", "values", "count", "name"}));
    Record r;
    t->FindMember("count")->Ref<int>(&r) = 5;
    EXPECT_EQ(r.count, 5);
    EXPECT_EQ(t->FindMember("values")->MemberType, TypeOf<std::vector<int>>());
}

TEST(TypeRegistryTest, BasesCastersAndSubtypes) {
    Register<Square>();
    auto* sq = TypeOf<Square>();
    EXPECT_TRUE(sq->IsAssignableTo(TypeOf<IShape>()));
    EXPECT_TRUE(sq->IsAssignableTo(TypeOf<INamed>()));
    EXPECT_FALSE(TypeOf<IShape>()->IsAssignableTo(sq));
    auto obj = sq->Create();
    // static_pointer_cast checks nothing, so Upcast must already have produced the IShape part of
    // the object. Area() then gives 2 * 2 = 4.
    auto shape = std::static_pointer_cast<IShape>(sq->Upcast(obj, TypeOf<IShape>()));
    EXPECT_DOUBLE_EQ(shape->Area(), 4.0);
    auto named = sq->Upcast(obj, TypeOf<INamed>());
    EXPECT_NE(named.get(), nullptr);
    auto subs = TypeRegistry::Instance().ConcreteSubtypesOf(TypeOf<IShape>());
    // An exact match: abstract IShape is left out, and registering another concrete IShape in this
    // program would break the comparison.
    EXPECT_EQ(subs, std::vector<Type>{sq});
    EXPECT_FALSE(TypeOf<IShape>()->CanCreate());
    EXPECT_THROW(TypeOf<IShape>()->Create(), InvalidOperationException);
}

TEST(TypeRegistryTest, EnumNamesAndAttributes) {
    auto* c = TypeOf<Colour>();
    EXPECT_EQ(c->EnumValueOf("Green"), 2);
    EXPECT_EQ(c->EnumNameOf(1), "Red");
    EXPECT_FALSE(c->EnumValueOf("Blue").has_value());
    Register<Record>();  // the base chain is known once the type is registered
    Register<Base>().Attr(Tag("base"));
    Register<Record>();  // its bases come with registration; do not rely on an earlier test
    const Tag* inherited = TypeOf<Record>()->GetAttribute<Tag>();
    // ASSERT stops the test here on null, because the next line dereferences the pointer.
    ASSERT_NE(inherited, nullptr);
    EXPECT_EQ(inherited->text, "base");
    EXPECT_THROW(Register<Base>().MemberAttr("nope", Tag("x")), ArgumentException);
}

}  // namespace
}  // namespace Engine
