/*
 * Checks the ready-made predicates and the identity function, both called directly and handed to a
 * standard algorithm. An empty optional and an empty pointer count as null, while the number 0
 * does not.
 */
#include "framework/Utilities/Extension/Item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

TEST(ItemTest, ReadyMadeFunctions) {
    EXPECT_FALSE(Item::IsFalse(true));
    EXPECT_TRUE(Item::IsTrue(true));
    EXPECT_EQ(Item::S(std::string("x")), "x");
    EXPECT_TRUE(Item::IsNull(std::optional<std::string>()));
    EXPECT_FALSE(Item::IsNull(0));
    EXPECT_TRUE(Item::IsNotNull(std::make_shared<int>(1)));
    const std::vector<std::shared_ptr<int>> items{nullptr, std::make_shared<int>(1)};
    // The name is passed without template arguments, so count_if can deduce its type only if it is
    // a single callable, not a bare function template.
    EXPECT_EQ(std::count_if(items.begin(), items.end(), Item::IsNotNull), 1);
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
