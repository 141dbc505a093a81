/*
 * Checks the short and the full name of a type, taken from the type itself or from an object at
 * run time.
 */
#include <gtest/gtest.h>

#include "core/CoreEvents.h"
#include "core/TypeName.h"

namespace type_name_test {
struct Item {};
template <typename T>
struct Box {};
struct Outer {
    struct Inner {};
};
}  // namespace type_name_test

namespace {

TEST(TypeName, ShortNameDropsNamespacesAndEnclosingClassesButKeepsTemplateArguments) {
    using namespace type_name_test;
    EXPECT_EQ(Voredude::TypeName<Voredude::Events::PauseEvent>(), "PauseEvent");
    EXPECT_EQ(Voredude::TypeFullName<Voredude::Events::PauseEvent>(), "Voredude::Events::PauseEvent");
    // Only the outer name is shortened. Cutting at the last :: of the whole name would leave
    // "Item>".
    EXPECT_EQ(Voredude::TypeName<Box<Item>>(), "Box<type_name_test::Item>");
    EXPECT_EQ(Voredude::TypeName<Outer::Inner>(), "Inner");
    EXPECT_EQ(Voredude::TypeName<int>(), "int");
}

TEST(TypeName, OfObjectGivesItsRunTimeClass) {
    Voredude::Events::UnPauseEvent event;
    // The static type is the base, so the name has to come from the object.
    const Voredude::KVEvent& asBase = event;
    EXPECT_EQ(Voredude::TypeNameOf(asBase), "UnPauseEvent");
    EXPECT_EQ(Voredude::TypeFullNameOf(asBase), "Voredude::Events::UnPauseEvent");
}

}  // namespace
