/*
 * Checks a registry that ties names to C++ types in both directions and builds instances by name
 * through a chosen base. Small class hierarchies feed the cases: surfaces for lookups and
 * exact-class checks, a station for an abstract base, a pet state for a constructor argument.
 * Cases that register types fill their own local TypeRegistry, so one case's names cannot clash
 * with another's; the macro case reads the global registry instead. Type references are resolved
 * against whichever registry is passed in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace registry_test {

// The virtual destructor makes the hierarchy polymorphic, so typeid on a Surface reference yields
// the object's real class, and lets a unique_ptr<Surface> delete derived objects correctly.
struct Surface {
    virtual ~Surface() = default;
};
struct DefaultSurface : Surface {};
struct StairsSurface : DefaultSurface {};
struct AbstractStation {
    virtual ~AbstractStation() = default;
    virtual int Id() const = 0;
};
struct Shower : AbstractStation {
    int Id() const override { return 1; }
};

struct Pet {
    std::string name;
};
struct PetState {
    virtual ~PetState() = default;
    virtual std::string Describe() const = 0;
};
// Holds a reference, so the Pet must outlive the state. The reference parameter also leaves the
// class without a default constructor, which the factory test relies on.
struct Sleeping : PetState {
    explicit Sleeping(Pet& pet) : pet(pet) {}
    std::string Describe() const override { return pet.name + " sleeps"; }
    Pet& pet;
};

struct Registered : Surface {};

}  // namespace registry_test

ENGINE_REGISTER_TYPE(registry_test::Registered, registry_test::Surface, "RegisteredByMacro")

namespace {

using engine::TypeRef;
using engine::TypeRegistry;
using namespace registry_test;

TEST(TypeRegistry, NamesAndTypesResolveBothWays) {
    TypeRegistry registry;
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_TRUE((registry.Register<DefaultSurface, Surface>("DefaultSurface")));
    EXPECT_TRUE((registry.Register<StairsSurface, Surface>("StairsSurface")));
    EXPECT_EQ(registry.Find("DefaultSurface"), std::type_index(typeid(DefaultSurface)));
    EXPECT_FALSE(registry.Find("Unknown").has_value());
    EXPECT_EQ(registry.NameOf<StairsSurface>(), "StairsSurface");
    // Serving as the base of a registration gives Surface no name of its own; the answer is an
    // empty string.
    EXPECT_EQ(registry.NameOf(typeid(Surface)), "");
}

TEST(TypeRegistry, CreatesInstancesThroughTheRegisteredBase) {
    TypeRegistry registry;
    registry.Register<StairsSurface, Surface>("StairsSurface");
    registry.Register<Shower, AbstractStation>("Shower");
    std::unique_ptr<Surface> surface = registry.Create<Surface>("StairsSurface");
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(engine::IsExactly<StairsSurface>(*surface));
    EXPECT_EQ(registry.Create<AbstractStation>("Shower")->Id(), 1);
    // Unknown names, other bases and unregistered constructor signatures give nothing.
    EXPECT_EQ(registry.Create<Surface>("Unknown"), nullptr);
    // Factories are found by the base named at registration, not by inheritance: StairsSurface
    // derives from DefaultSurface, yet this stays null until the second Register below.
    EXPECT_EQ(registry.Create<DefaultSurface>("StairsSurface"), nullptr);
    EXPECT_EQ((registry.Create<Surface, int>("StairsSurface", 3)), nullptr);
    // Registering again with another base adds that factory.
    EXPECT_TRUE((registry.Register<StairsSurface, DefaultSurface>("StairsSurface")));
    EXPECT_NE(registry.Create<DefaultSurface>("StairsSurface"), nullptr);
}

TEST(TypeRegistry, FactoriesMayTakeConstructorArguments) {
    TypeRegistry registry;
    // The argument type belongs to the factory's signature, so Create must name Pet& as well;
    // without it the lookup below finds nothing.
    registry.Register<Sleeping, PetState, Pet&>("Sleeping");
    Pet pet{"Rex"};
    std::unique_ptr<PetState> state = registry.Create<PetState, Pet&>("Sleeping", pet);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->Describe(), "Rex sleeps");
    EXPECT_EQ(registry.Create<PetState>("Sleeping"), nullptr);  // not default-constructible
    EXPECT_EQ(registry.Find("Sleeping"), std::type_index(typeid(Sleeping)));
}

TEST(TypeRegistry, ConflictingRegistrationsAreRefusedAndLogged) {
    TypeRegistry registry;
    registry.Register<DefaultSurface, Surface>("Surface");
    // Capture starts after the valid registration, so the two entries come from the refusals
    // alone: a taken name for a second type, then a second name for a registered type.
    engine::LogCapture log;
    EXPECT_FALSE((registry.Register<StairsSurface, Surface>("Surface")));
    EXPECT_FALSE((registry.Register<DefaultSurface, Surface>("OtherName")));
    EXPECT_EQ(log.Entries().size(), 2u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Surface'"));
    EXPECT_EQ(registry.Find("Surface"), std::type_index(typeid(DefaultSurface)));
    EXPECT_FALSE(registry.Find("OtherName").has_value());
}

TEST(TypeRegistry, MacroRegistersInTheGlobalRegistry) {
    EXPECT_EQ(TypeRegistry::Global().Find("RegisteredByMacro"), std::type_index(typeid(Registered)));
    EXPECT_NE(TypeRegistry::Global().Create<Surface>("RegisteredByMacro"), nullptr);
}

TEST(TypeRef, ComparesExactClassesOnly) {
    TypeRegistry registry;
    registry.Register<DefaultSurface, Surface>("DefaultSurface");
    registry.Register<StairsSurface, Surface>("StairsSurface");
    TypeRef ref("DefaultSurface");
    DefaultSurface plain;
    StairsSurface stairs;
    // Static type Surface, real class StairsSurface: the check must follow the object, not the
    // reference.
    const Surface& asBase = stairs;
    EXPECT_TRUE(ref.Is(typeid(DefaultSurface), registry));
    EXPECT_TRUE(ref.IsClassOf(plain, registry));
    EXPECT_FALSE(ref.IsClassOf(stairs, registry));  // a subclass is not the class
    EXPECT_TRUE(TypeRef("StairsSurface").IsClassOf(asBase, registry));
    EXPECT_FALSE(TypeRef("Missing").Is(typeid(DefaultSurface), registry));
    EXPECT_FALSE(TypeRef().Resolve(registry).has_value());
    EXPECT_TRUE(TypeRef().Empty());
    EXPECT_EQ(TypeRef::Of<StairsSurface>(registry), TypeRef("StairsSurface"));
    EXPECT_EQ(TypeRef::Of<Surface>(registry).Name(), "");
}

TEST(TypeChecks, ExactClassVersusIsA) {
    StairsSurface stairs;
    const Surface& asBase = stairs;
    EXPECT_TRUE(engine::IsExactly<StairsSurface>(asBase));
    EXPECT_FALSE(engine::IsExactly<DefaultSurface>(asBase));
    EXPECT_TRUE(engine::IsA<DefaultSurface>(&asBase));
    EXPECT_TRUE(engine::IsA<Surface>(&asBase));
    // A null pointer is an instance of nothing, so the answer is false.
    EXPECT_FALSE(engine::IsA<StairsSurface>(static_cast<const Surface*>(nullptr)));
    DefaultSurface plain;
    EXPECT_FALSE(engine::IsA<StairsSurface>(static_cast<const Surface*>(&plain)));
}

}  // namespace
