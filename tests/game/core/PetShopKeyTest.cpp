/*
 * Checks that keys are compared by their text, that the operators agree with Equals, and that
 * comparing with null gives unequal instead of failing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/PetShopKey.h"

namespace {

TEST(PetShopKey, ComparesKeyTextOrdinallyAndCaseSensitively) {
    struct Case {
        const char* left;
        const char* right;
        bool equal;
    };
    const std::vector<Case> cases = {
        {"pet_shop_001", "pet_shop_001", true},
        {"pet_shop_001", "pet_shop_002", false},
        {"pet_shop_001", "Pet_Shop_001", false},
        {"pet_shop_001", "pet_shop_001 ", false},
        {"", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
        // Two separate objects, so equality can only come from the text and not from a shared
        // address. Two empty keys also count as equal.
        PetShopKey left(c.left), right(c.right);
        EXPECT_EQ(left.Equals(&right), c.equal);
        EXPECT_EQ(left == right, c.equal);
        EXPECT_EQ(left != right, !c.equal);
    }
}

TEST(PetShopKey, SameAssetIsEqualAndNoneIsUnequal) {
    PetShopKey key("pet_shop_001");
    EXPECT_TRUE(key.Equals(&key));
    EXPECT_FALSE(key.Equals(nullptr));
    EXPECT_FALSE(key == nullptr);
    EXPECT_TRUE(key != nullptr);
    EXPECT_EQ(key.Key(), "pet_shop_001");
}

}  // namespace
