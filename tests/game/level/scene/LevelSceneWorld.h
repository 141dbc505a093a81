/*
 * Gives each test its own engine and event bus, loads the shipped content before the test body and
 * unloads it afterwards. A test calls Now() before building a scene and again after tearing it
 * down, and equal results mean that nothing was left behind. Errors() turns a log capture into
 * text, so a failed comparison with an empty string prints the messages themselves.
 */
#pragma once
// A headless engine with the shipped bundles and the event bus, for building the pet shops'
// level scenes through the real builder, and the counts a scene must give back when it goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/BundleResources.h"
#include "content/BundleResourcesProvider.h"
#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "economy/currencies/CurrencyProvider.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "game/level/scene/ShippedLevelContent.h"
#include "level/pets/PetBreedProvider.h"
#include "level/rules/pets/services/ServiceTypeProvider.h"
#include "level/rules/pets/states/PetStateFactory.h"
#include "level/workers/WorkerTypes.h"
#include "level/workstations/WorkstationDataSet.h"

namespace level_scene_test {

using namespace Voredude;
using namespace Voredude::Gameplay;
using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
using ZizivodiVuruv::AssetBundleSimplified::BundleResourcesProvider;

// Counts the object itself and then everything below it, so an object with two childless children
// gives 3.
inline size_t CountObjects(const engine::GameObject& object) {
    size_t count = 1;
    for (auto* child : object.Children()) count += CountObjects(*child);
    return count;
}

class LevelSceneWorld : public ::testing::Test {
protected:
    static engine::EngineConfig TenthSecondFrames() {
        engine::EngineConfig config;
        config.fixedDeltaTime = 0.1f;
        return config;
    }

    // The bus is registered by address and stays owned by the fixture, so TearDown has to
    // deregister it before the fixture is destroyed.
    void SetUp() override {
        level_scene_test::LoadShippedLevelContent();
        ServiceLocator::GameServices::RegisterService<IEventManager>(&bus_);
    }
    void TearDown() override {
        ServiceLocator::GameServices::DeregisterService<IEventManager>();
        level_scene_test::UnloadShippedLevelContent();
    }

    // Walks every scene the manager lists, so an object that ended up outside the active scene is
    // counted too.
    size_t LiveObjects() {
        size_t count = 0;
        for (auto* scene : engine_.Scenes().AllScenes())
            for (auto* root : scene->GetRootGameObjects()) count += CountObjects(*root);
        return count;
    }
    struct Counts {
        size_t objects, tasks, listeners;
        int tweens;
        bool operator==(const Counts&) const = default;
    };
    // The tween manager is a shared instance and not part of engine_, so tweens left by earlier
    // work show up here as well.
    Counts Now() {
        return {LiveObjects(), engine_.Tasks().PendingCount(), bus_.ListenerCount(),
                engine::tween::TweenManager::Instance().ActiveCount()};
    }

    engine::Engine engine_{TenthSecondFrames()};
    KVEventManager bus_;
};

// The error lines of a capture, one a line.
inline std::string Errors(const engine::LogCapture& log) {
    std::string text;
    for (const auto& entry : log.Entries())
        if (entry.level >= engine::LogLevel::Error) text += std::string(entry.message) + "\n";
    return text;
}

}  // namespace level_scene_test
