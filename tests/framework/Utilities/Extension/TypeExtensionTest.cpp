/*
 * Checks attribute lookup and base-type matching against a small family of probe types. The
 * fixture registers these types with their bases, and one attribute, before each test body runs,
 * because the lookups work on registered type data. The tests then ask the same questions of
 * objects and of type handles, with answers found on the type itself, on a base, or nowhere.
 */
#include "framework/Utilities/Extension/TypeExtension.h"

#include <gtest/gtest.h>

#include "tests/support/RuntimeFixture.h"

namespace TypeProbe {

struct AssetKeyAttribute : Engine::Attribute {
    explicit AssetKeyAttribute(std::string k) : key(std::move(k)) {}
    std::string key;
};
// Attached to no registered type, so a lookup for it has to come back null even on a type that
// inherits another attribute.
struct PopupFlagsAttribute : Engine::Attribute {};

struct IScreenView {
    virtual ~IScreenView() = default;
};
struct ShopView : IScreenView {};
struct ScreenPresenter {
    virtual ~ScreenPresenter() = default;
};
// The view parameter is unused in the body; it only makes each argument a distinct constructed
// type of one definition.
template <class TView>
struct PopupPresenter : ScreenPresenter {};
struct ShopPresenter : PopupPresenter<ShopView> {};
struct SaleShopPresenter : ShopPresenter {};
struct HomePresenter : ScreenPresenter {};

}  // namespace TypeProbe

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

using namespace TypeProbe;
using Engine::TypeOf;

class TypeExtensionTest : public Engine::Testing::RuntimeFixture {
protected:
    TypeExtensionTest() {
        Engine::Register<ScreenPresenter>();
        Engine::Register<PopupPresenter<ShopView>>().Base<ScreenPresenter>();
        // The only registration with an attribute. SaleShopPresenter gets none of its own, so a
        // key found there must come from this base.
        Engine::Register<ShopPresenter>().Base<PopupPresenter<ShopView>>().Attr(AssetKeyAttribute("UIShop"));
        Engine::Register<SaleShopPresenter>().Base<ShopPresenter>();
        Engine::Register<HomePresenter>().Base<ScreenPresenter>();
    }
};

TEST_F(TypeExtensionTest, AnAttributeIsReadFromTheRunTimeTypeOrItsBases) {
    SaleShopPresenter sale;
    HomePresenter home;
    // The static type is ScreenPresenter, which has no key. Finding "UIShop" therefore shows that
    // the lookup starts at the object's run-time type.
    const ScreenPresenter& asBase = sale;
    const auto* key = TypeExtension::GetCustomAttribute<AssetKeyAttribute>(asBase);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->key, "UIShop");
    EXPECT_EQ(TypeExtension::GetCustomAttribute<AssetKeyAttribute>(home), nullptr);
    EXPECT_EQ(TypeExtension::GetCustomAttribute<PopupFlagsAttribute>(sale), nullptr);
}

TEST_F(TypeExtensionTest, ATypeMatchesAGenericDefinitionItOrABaseIsMadeFrom) {
    struct Case {
        const char* name;
        Engine::Type toCheck;
        Engine::Type baseType;
        bool expected;
    };
    // PopupPresenter<IScreenView> stands for the definition PopupPresenter<>.
    const Engine::Type popup = TypeOf<PopupPresenter<IScreenView>>();
    // The first case walks SaleShopPresenter, ShopPresenter, PopupPresenter<ShopView>. That last
    // type matches although its argument differs from IScreenView, since only the definitions are
    // compared.
    const Case cases[] = {
        {"a presenter derived from a constructed popup base", TypeOf<SaleShopPresenter>(), popup, true},
        {"the constructed base itself", TypeOf<PopupPresenter<ShopView>>(), popup, true},
        {"a screen that is no popup", TypeOf<HomePresenter>(), popup, false},
        {"a plain base class", TypeOf<ShopPresenter>(), TypeOf<ScreenPresenter>(), true},
        {"the type itself", TypeOf<HomePresenter>(), TypeOf<HomePresenter>(), true},
        {"a base is not its subclass", TypeOf<ScreenPresenter>(), TypeOf<ShopPresenter>(), false},
        {"no type", nullptr, popup, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TypeExtension::IsSubclassOfRawGeneric(c.toCheck, c.baseType), c.expected);
    }
    EXPECT_EQ(TypeExtension::GenericDefinitionOf(popup), "TypeProbe.PopupPresenter");
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
