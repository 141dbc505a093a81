#include "level/scene/LevelSceneBuilder.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "level/content/ShopContent.h"
#include "level/controller/GameplaySystem.h"

namespace Voredude::Gameplay::Scene {

using ServiceLocator::GameServices;

class LevelSceneState {
public:
    std::string petShopKey;
    Content::ShopSceneData data;
    engine::Scene* scene = nullptr;
    engine::GameObject* root = nullptr;
    engine::Camera* camera = nullptr;
    GameplaySystem* system = nullptr;
    bool tornDown = false;
};

LevelScene::LevelScene(std::unique_ptr<LevelSceneState> state) : _state(std::move(state)) {}

LevelScene::~LevelScene() {
    TearDown();
}

const std::string& LevelScene::PetShopKey() const {
    return _state->petShopKey;
}
int LevelScene::ShopId() const {
    return _state->data.ShopId;
}
engine::Scene& LevelScene::EngineScene() const {
    return *_state->scene;
}
GameplaySystem* LevelScene::System() const {
    return _state->tornDown ? nullptr : _state->system;
}
engine::Camera* LevelScene::Camera() const {
    return _state->tornDown ? nullptr : _state->camera;
}

bool LevelScene::BeginLevel(int) {
    engine::Log::Error("[LevelScene] levels cannot begin in " + _state->petShopKey + " yet");
    return false;
}

int LevelScene::LevelCount() const {
    return 0;
}

engine::Vector2 LevelScene::ScreenPoint(const engine::GameObject& object) const {
    if (!Camera()) return {};
    auto p = _state->camera->WorldToScreenPoint(object.Position());
    return {p.x, p.y};
}

std::vector<Tappable> LevelScene::Tappables() const {
    return {};
}

std::vector<Tappable> LevelScene::Tappables(TappableKind kind) const {
    std::vector<Tappable> out;
    for (auto& t : Tappables())
        if (t.Kind == kind) out.push_back(t);
    return out;
}

void LevelScene::TearDown() {
    if (!_state || _state->tornDown) return;
    _state->tornDown = true;
    if (_state->root) engine::GameObject::Destroy(_state->root);
}

bool LevelScene::IsTornDown() const {
    return _state->tornDown;
}

std::unique_ptr<LevelScene> LevelSceneBuilder::Build(const std::string& petShopKey, engine::Scene& scene) {
    auto state = std::make_unique<LevelSceneState>();
    state->petShopKey = petShopKey;
    try {
        state->data = Content::PetShopContent::LoadScene(petShopKey);
    } catch (const std::exception& e) {
        throw LevelSceneError(std::string("[LevelScene] ") + petShopKey + ": " + e.what());
    }
    state->scene = &scene;
    state->root = engine::GameObject::Create("Level_" + petShopKey, scene);
    auto* cameraObject = engine::GameObject::Create("Main Camera", state->root);
    state->camera = cameraObject->AddComponent<engine::Camera>();
    state->system = state->root->AddComponent<GameplaySystem>();
    state->system->SetPetShopKey(petShopKey);
    return std::unique_ptr<LevelScene>(new LevelScene(std::move(state)));
}

}  // namespace Voredude::Gameplay::Scene
