/*
 * Checks the loader that turns a JSON description of a shop into a navigation scene. One test
 * loads a fixture file, builds it in a live engine and inspects the surfaces, connections and
 * waypoints. The others give the loader faulty documents or unreadable files and compare the text
 * of the exception. Parsing is a step of its own before building, so the error tests need no
 * engine.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BuildPaths.h"
#include "core/GameServices.h"
#include "core/navigation/NavigationLoader.h"
#include "core/navigation/NavigationSystem.h"
#include "core/navigation/Waypoint.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"

using namespace Voredude;
using namespace Voredude::Navigation;
using engine::Vector3;
using nlohmann::json;

namespace {

struct FixtureCharacterView : ICanOverridePath {
    std::string GetOverrideLayer(const Surface& surface) const override {
        return surface.GetOverrideSortingLayer(*this);
    }
};
// An entity name in a shop file must be registered before the file is parsed; an unknown one is
// rejected, as the 'Ghost' case below shows.
REGISTER_PATH_OVERRIDE_ENTITY(FixtureCharacterView);

const std::string kFixture = std::string(PETSHOP_FIXTURES_DIR) + "/navigation/small-shop.json";

}  // namespace

TEST(NavigationLoader, BuildsTheShopFromItsFile) {
    engine::Engine engine;
    // The engine is declared before the scene, so it exists when the game objects are created and
    // is destroyed after the scene.
    NavigationScene scene = NavigationLoader::Build(NavigationLoader::LoadFile(kFixture));
    ASSERT_NE(scene.system, nullptr);
    // Build() also publishes the system as a service, and the locator must return the same object.
    EXPECT_EQ(ServiceLocator::GameServices::GetService<INavigationService>(), scene.system);

    const auto& surfaces = scene.system->Surfaces();
    ASSERT_EQ(surfaces.size(), 3u);
    // typeid on the dereferenced pointer gives the exact class of the object, where a dynamic_cast
    // would accept derived classes too.
    EXPECT_EQ(typeid(*surfaces[0]), typeid(DefaultSurface));
    EXPECT_EQ(surfaces[0]->ID(), 1);
    EXPECT_EQ(surfaces[0]->Cost(), 1);
    EXPECT_TRUE(surfaces[0]->IsDefault());
    EXPECT_TRUE(surfaces[0]->CanWalk());
    EXPECT_EQ(typeid(*surfaces[1]), typeid(ElevatorSurface));
    EXPECT_EQ(surfaces[1]->Cost(), 2);
    EXPECT_EQ(surfaces[1]->SortingLayer(), "Elevator");
    EXPECT_TRUE(surfaces[1]->IsAutomatic());
    EXPECT_FALSE(surfaces[1]->CanWalk());
    EXPECT_EQ(surfaces[2]->StartPosition(), Vector3(4, 3, 0));
    // The surface chooses the layer by the class of the view passed in, here the one registered
    // above.
    EXPECT_EQ(FixtureCharacterView().GetOverrideLayer(*surfaces[2]), "Front");
    EXPECT_EQ(scene.system->Connections().size(), 2u);

    ASSERT_EQ(scene.waypoints.size(), 3u);
    EXPECT_EQ(scene.root->Find("Reception"), &scene.waypoints[0]->GetGameObject());
    // A frame runs before GetSurface() is read, which gives the waypoints the chance to find their
    // surfaces.
    engine.RunFrame();
    EXPECT_EQ(scene.waypoints[0]->GetSurface(), surfaces[0]);
    EXPECT_EQ(scene.waypoints[0]->GetGameObject().Position(), Vector3(1, 0, 0));
    EXPECT_EQ(scene.waypoints[1]->GetSurface(), surfaces[2]);
    // Being out of reach is not an error: the waypoint is still built, so code that uses waypoints
    // must allow for a null surface.
    EXPECT_EQ(scene.waypoints[2]->GetSurface(), nullptr);  // 2 units from every surface
}

TEST(NavigationLoader, BadDataNamesTheFileAndTheField) {
    struct Case {
        const char* name;
        const char* document;
        const char* message;
    };
    // A message is made of the source name, the path of the field and the complaint, with list
    // entries counted from zero, so the second surface is surfaces[1]. The whole text is compared,
    // so new wording in the loader has to be repeated here. An empty surfaces list is accepted,
    // which lets the waypoint cases get as far as their own error.
    const Case cases[] = {
        {"not an object", "[]", "shop.json: (document): expected an object"},
        {"no surfaces", "{}", "shop.json: surfaces: missing"},
        {"unknown top-level field", R"({"surfaces":[],"waypoint":[]})", "shop.json: waypoint: unknown field"},
        {"unknown kind", R"({"surfaces":[{"kind":"Floor","start":[0,0],"end":[1,0]}]})",
         "shop.json: surfaces[0].kind: unknown surface kind 'Floor' (known: DefaultSurface, "
         "ElevatorSurface)"},
        {"missing kind", R"({"surfaces":[{"start":[0,0],"end":[1,0]}]})",
         "shop.json: surfaces[0].kind: missing"},
        {"missing end", R"({"surfaces":[{"kind":"DefaultSurface","start":[0,0]}]})",
         "shop.json: surfaces[0].end: missing"},
        {"short vector",
         R"({"surfaces":[{"kind":"DefaultSurface","start":[0,0],"end":[1,0]},{"kind":"DefaultSurface","start":[1],"end":[1,0]}]})",
         "shop.json: surfaces[1].start: expected an array of 2 or 3 numbers"},
        {"text in a vector", R"({"surfaces":[{"kind":"DefaultSurface","start":[0,"a"],"end":[1,0]}]})",
         "shop.json: surfaces[0].start: expected an array of 2 or 3 numbers"},
        {"misspelt field",
         R"({"surfaces":[{"kind":"DefaultSurface","start":[0,0],"end":[1,0],"canwalk":true}]})",
         "shop.json: surfaces[0].canwalk: unknown field"},
        {"negative cost", R"({"surfaces":[{"kind":"DefaultSurface","cost":-1,"start":[0,0],"end":[1,0]}]})",
         "shop.json: surfaces[0].cost: must not be negative"},
        {"fractional id", R"({"surfaces":[{"kind":"DefaultSurface","id":1.5,"start":[0,0],"end":[1,0]}]})",
         "shop.json: surfaces[0].id: expected an integer"},
        {"automatic floor",
         R"({"surfaces":[{"kind":"DefaultSurface","automatic":true,"start":[0,0],"end":[1,0]}]})",
         "shop.json: surfaces[0].automatic: only an ElevatorSurface can be automatic"},
        {"unknown character class",
         R"({"surfaces":[{"kind":"DefaultSurface","start":[0,0],"end":[1,0],"sortingLayerOverrides":[{"layer":"F","entity":"Ghost"}]}]})",
         "shop.json: surfaces[0].sortingLayerOverrides[0].entity: unknown character class 'Ghost'"},
        {"waypoint without position", R"({"surfaces":[],"waypoints":[{"name":"A"}]})",
         "shop.json: waypoints[0].position: missing"},
        {"waypoint name with a separator", R"({"surfaces":[],"waypoints":[{"name":"a/b","position":[0,0]}]})",
         "shop.json: waypoints[0].name: must be a non-empty name without '/'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Each document is valid JSON and breaks only the loader's rules. The name "shop.json"
            // is used just for the message; no such file is opened.
            NavigationLoader::Parse(json::parse(c.document), "shop.json");
            // Reached only if nothing was thrown. ADD_FAILURE records the failure without leaving
            // the test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const NavigationLoadError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(NavigationLoader, UnreadableFilesAreNamed) {
    // The process id keeps test runs that happen at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("petshop-navigation-loader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto broken = folder / "broken.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadFile() reads it. The text ends inside the array, so it cannot be parsed.
    std::ofstream(broken) << R"({"surfaces": [)";
    try {
        NavigationLoader::LoadFile(broken);
        ADD_FAILURE() << "no error";
    } catch (const NavigationLoadError& e) {
        // Only the start of the message is compared, so whatever follows it may vary.
        EXPECT_EQ(std::string(e.what()).rfind(broken.string() + ": not valid JSON", 0), 0u) << e.what();
    }
    // The folder exists but this file is never written, so the failure comes from opening it and
    // not from parsing.
    const auto missing = folder / "missing.json";
    try {
        NavigationLoader::LoadFile(missing);
        ADD_FAILURE() << "no error";
    } catch (const NavigationLoadError& e) {
        EXPECT_EQ(std::string(e.what()), missing.string() + ": cannot open the file");
    }
    std::filesystem::remove_all(folder);
}
