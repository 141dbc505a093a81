/*
 * Turns bundle data and a pet template into scene objects. The waypoint part reads a JSON asset
 * and creates one child object per valid point under a provider, which is switched on last. The
 * pet part makes a root object that carries movement, entity and view, plus a child that carries
 * the picture. The view gets its pet and its renderer after it is added, so both assignments have
 * to stay before the view starts.
 */
#include "ui/idle/rescue/RescueSceneBuilder.h"

#include <nlohmann/json.hpp>

#include "content/BundleResources.h"
#include "core/navigation/PathFollower.h"
#include "core/navigation/Waypoint.h"
#include "engine/bundles/Asset.h"
#include "engine/core/Log.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "idle/rescue/RescueCutscenesDataSet.h"
#include "idle/rescue/RescueWaypointProvider.h"
#include "idle/rescue/RescuedPet.h"
#include "ui/idle/rescue/RescuePetView.h"

namespace Voredude::Idle::Rescue::View {

using ZizivodiVuruv::AssetBundleSimplified::BundleResources;

namespace {

constexpr const char* kPetLayer = "Pets";

// Accepts an array whose first two entries are numbers and ignores further entries: [3, 1.5, 9]
// gives (3, 1.5, 0). On failure it returns false and leaves the output as it was.
bool PointOf(const nlohmann::json& value, engine::Vector3& point) {
    if (!value.is_array() || value.size() < 2 || !value[0].is_number() || !value[1].is_number()) return false;
    point = {value[0].get<float>(), value[1].get<float>(), 0};
    return true;
}

Waypoint* MakePoint(engine::GameObject& parent, const std::string& name, engine::Vector3 at) {
    auto* object = engine::GameObject::Create(name, &parent);
    object->SetPosition(at);
    return object->AddComponent<Waypoint>();
}

}  // namespace

void RescueSceneBuilder::BuildWaypoints(engine::GameObject& petShopRoot, const std::string& petShopKey) {
    auto asset = BundleResources::LoadAsset<engine::JsonAsset>(petShopKey, WaypointsAsset);
    // Without the asset nothing is created, so the shop gets no provider object at all.
    if (!asset) return;
    const auto& data = asset->Data();
    auto* object = engine::GameObject::Create(Movement::RescueWaypointProvider::ObjectName, &petShopRoot);
    // Made inactive so the provider registers itself only once its points are in place.
    object->SetActive(false);
    auto* provider = object->AddComponent<Movement::RescueWaypointProvider>();
    engine::Vector3 at{};
    // A missing key yields a null value, which PointOf rejects in the same way as a malformed one,
    // so the pointer simply stays unset.
    if (PointOf(data.value("spawn", nlohmann::json()), at))
        provider->_spawnPoint = MakePoint(*object, "Spawn", at);
    if (PointOf(data.value("hide", nlohmann::json()), at))
        provider->_hideWaypoint = MakePoint(*object, "Hide", at);
    int n = 0;
    for (const auto& point : data.value("waypoints", nlohmann::json::array())) {
        if (PointOf(point, at))
            provider->_waypoints.push_back(MakePoint(*object, "Waypoint_" + std::to_string(n++), at));
        else
            engine::Log::Error("[RescueSceneBuilder] " + petShopKey + "/" + WaypointsAsset +
                               ": a waypoint is not [x, y]; it is left out");
    }
    // The lack of either point is reported but doesn't stop the build; the provider is still
    // activated with what was found.
    if (!provider->_spawnPoint || !provider->_hideWaypoint)
        engine::Log::Error("[RescueSceneBuilder] " + petShopKey + "/" + WaypointsAsset +
                           " needs \"spawn\" and \"hide\" as [x, y]");
    object->SetActive(true);
}

RescuedPet* RescueSceneBuilder::MakePet(const RescuedPetTemplate& petTemplate, engine::Vector3 position,
                                        engine::GameObject& parent) {
    auto* object = engine::GameObject::Create("RescuedPet", &parent);
    object->SetPosition(position);
    object->AddComponent<Navigation::PathFollower>()->Speed().SetBaseValue(petTemplate.Speed);
    auto* pet = object->AddComponent<RescuedPet>();
    auto* view = object->AddComponent<RescuePetView>();
    view->_pet = pet;
    auto* model = engine::GameObject::Create("Model", object);
    // Raising the model by half its size puts the lower edge of a centred picture at the pet's own
    // position: a size of 1.6 lifts it by 0.8.
    model->SetLocalPosition({0, petTemplate.Size / 2, 0});
    auto* renderer = model->AddComponent<engine::SpriteRenderer>();
    // An unknown look is logged and the pet is still built, just without a sprite, so it can move
    // and be used.
    if (engine::EmojiSprites::Has(petTemplate.Look))
        renderer->SetSprite(engine::EmojiSprites::Get(petTemplate.Look));
    else
        engine::Log::Error("[RescueSceneBuilder] No picture '" + petTemplate.Look + "' for the rescued pet");
    renderer->SetSize({petTemplate.Size, petTemplate.Size});
    // This is the same layer name as the view's default, so the pet is drawn there until a surface
    // change picks another.
    renderer->SetSortingLayerName(kPetLayer);
    renderer->SetSortingOrder(2);
    view->_model = renderer;
    return pet;
}

}  // namespace Voredude::Idle::Rescue::View
