/*
 * Turns a shop's two bundle assets, the hotel levels and the layout JSON, into a wired hotel under
 * the shop's root. Both assets load before any scene object is made, so a shop without them is
 * left untouched. The building, the points and the desk queue come first, then the client and
 * guest managers, which receive those points and a factory lambda each, and last the system that
 * ties the managers together. Clients and guests are not made here: the lambdas build them later,
 * from values copied out of the layout. Missing layout entries fall back to positions derived from
 * the annex's left, right and floor values.
 */
#include "ui/idle/hotel/HotelSceneBuilder.h"

#include <nlohmann/json.hpp>

#include "content/BundleResources.h"
#include "core/navigation/PathFollower.h"
#include "core/navigation/Waypoint.h"
#include "engine/bundles/Asset.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "idle/hotel/HotelCheckInManager.h"
#include "idle/hotel/HotelData.h"
#include "idle/hotel/HotelSystem.h"
#include "idle/hotel/clients/HotelClient.h"
#include "idle/hotel/clients/HotelClientManager.h"
#include "idle/hotel/pets/HotelPet.h"
#include "idle/hotel/pets/HotelPetManager.h"
#include "level/carrying/Carrier.h"
#include "level/rules/pets/PetBreed.h"
#include "level/stations/queues/PetShopQueue.h"
#include "ui/idle/hotel/CheckInFeedback.h"
#include "ui/idle/hotel/HotelBirdView.h"
#include "ui/idle/hotel/HotelClientView.h"
#include "ui/idle/hotel/HotelPetSoundEffects.h"
#include "ui/idle/hotel/HotelPetView.h"

namespace Voredude::Idle::Hotel::View {

namespace {

using ZizivodiVuruv::AssetBundleSimplified::BundleResources;

// Sorting layer names. Within the background layer the building's pieces use orders -55 (wall) up
// to -50 (bell and furniture), so a new piece needs an order that fits between its neighbours.
constexpr const char* kBuildingLayer = "Background";
constexpr const char* kClientLayer = "Characters";
constexpr const char* kPetLayer = "Pets";
constexpr const char* kIconLayer = "Effects";

// Reads a [x, y] pair. A null, a non-array, a single number or a non-numeric coordinate gives the
// fallback, which lets callers pass a missing entry as plain null. Values after the second are
// ignored and z is 0: [12.6, 0, 5] gives (12.6, 0, 0).
engine::Vector3 PointOf(const nlohmann::json& value, engine::Vector3 fallback) {
    if (!value.is_array() || value.size() < 2 || !value[0].is_number() || !value[1].is_number())
        return fallback;
    return {value[0].get<float>(), value[1].get<float>(), 0};
}

// The point is placed with SetPosition, unlike Emoji below, which takes an offset from its parent.
// The result is the waypoint component seen through IGrounded, the form in which the queue and the
// managers take their points.
Navigation::IGrounded* MakePoint(engine::GameObject& parent, const std::string& name, engine::Vector3 at) {
    auto* object = engine::GameObject::Create(name, &parent);
    object->SetPosition(at);
    return object->AddComponent<Waypoint>();
}

engine::SpriteRenderer* Emoji(engine::GameObject& parent, const std::string& name, const std::string& emoji,
                              engine::Vector2 size, engine::Vector3 local, const char* layer, int order) {
    auto* object = engine::GameObject::Create(name, &parent);
    object->SetLocalPosition(local);
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    // An emoji the sprite set lacks leaves the renderer without a picture, but size, layer and
    // order are still applied and the renderer is returned, so callers can store the result
    // without a check.
    if (engine::EmojiSprites::Has(emoji)) renderer->SetSprite(engine::EmojiSprites::Get(emoji));
    renderer->SetSize(size);
    renderer->SetSortingLayerName(layer);
    renderer->SetSortingOrder(order);
    return renderer;
}

void Shape(engine::GameObject& parent, const std::string& name, engine::Vector2 size, engine::Vector3 at,
           engine::Color color, int order, float radius = 0.2f) {
    auto* object = engine::GameObject::Create(name, &parent);
    object->SetPosition(at);
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->SetShape(engine::SpriteShape::RoundedRectangle);
    renderer->SetCornerRadius(radius);
    renderer->SetSize(size);
    // The pivot is the middle of the bottom edge, so the given position is where a shape stands,
    // not its centre. A desk 1.0 high placed at floorY reaches up to floorY + 1.0.
    renderer->SetShapePivot({0.5f, 0});
    renderer->SetColor(color);
    renderer->SetSortingLayerName(kBuildingLayer);
    renderer->SetSortingOrder(order);
}

// The icon is a child object named Feedback, while the CheckInFeedback component sits on the
// parent itself, next to the parent's view. Order 5 puts the icon between a guest's treat popup
// (4) and its sparkles (6).
CheckInFeedback* Feedback(engine::GameObject& parent, const std::string& emoji, engine::Vector3 local) {
    auto* icon = Emoji(parent, "Feedback", emoji, {0.7f, 0.7f}, local, kIconLayer, 5);
    auto* feedback = parent.AddComponent<CheckInFeedback>();
    feedback->_icon = icon;
    return feedback;
}

// The annex: a wall with a roof, a sign, the desk, a bed and a bowl for the guests.
void BuildBuilding(engine::GameObject& hotel, const nlohmann::json& layout, float left, float right,
                   float floorY) {
    // With the sample layout (left 11.6, right 17.0, height 3.2, floor 0) the middle is 14.3 and
    // the width 5.4. The wall then runs from y -0.1 to 3.1 and the roof starts at 3.05,
    // overlapping it slightly so that no gap shows; the roof is 6.2 wide and overhangs by 0.4 on
    // each side.
    const float height = layout.value("height", 3.2f);
    const float middle = (left + right) / 2, width = right - left;
    auto* building = engine::GameObject::Create("Building", &hotel);
    Shape(*building, "Wall", {width, height}, {middle, floorY - 0.1f, 0}, {0.93f, 0.87f, 0.97f}, -55, 0.1f);
    Shape(*building, "Floor", {width + 0.2f, 0.25f}, {middle, floorY - 0.3f, 0}, {0.70f, 0.55f, 0.45f}, -54,
          0.05f);
    Shape(*building, "Roof", {width + 0.8f, 0.7f}, {middle, floorY + height - 0.15f, 0},
          {0.55f, 0.36f, 0.52f}, -54, 0.3f);
    Shape(*building, "SignBoard", {2.6f, 0.9f}, {middle, floorY + height + 0.45f, 0}, {0.99f, 0.97f, 0.90f},
          -53, 0.3f);
    Emoji(*building, "SignBed", "bed", {0.7f, 0.7f}, {middle - 0.55f, floorY + height + 0.9f, 0},
          kBuildingLayer, -52);
    Emoji(*building, "SignPaws", "paws", {0.7f, 0.7f}, {middle + 0.55f, floorY + height + 0.9f, 0},
          kBuildingLayer, -52);
    // Uses the same entry and the same fallback (right - 1.4) as the QueueStart point in Build.
    // The two must stay equal, or the drawn desk drifts away from the head of the queue when the
    // layout gives no start.
    const auto queueStart =
        PointOf(layout.value("queue", nlohmann::json::object()).value("start", nlohmann::json()),
                {right - 1.4f, floorY, 0});
    // The desk stands 0.8 to the left of the first place in the queue: a start at 15.6 puts it at
    // 14.8, with the bell above it at the same x.
    Shape(*building, "Desk", {1.1f, 1.0f}, {queueStart.x - 0.8f, floorY, 0}, {0.62f, 0.45f, 0.35f}, -51,
          0.1f);
    Emoji(*building, "DeskBell", "bell", {0.45f, 0.45f}, {queueStart.x - 0.8f, floorY + 1.2f, 0},
          kBuildingLayer, -50);
    Emoji(*building, "Bed", "bed", {1.0f, 1.0f}, {left + 1.0f, floorY + 0.5f, 0}, kBuildingLayer, -50);
    Emoji(*building, "Bowl", "bowl", {0.6f, 0.6f}, {left + 2.3f, floorY + 0.3f, 0}, kBuildingLayer, -50);
    Emoji(*building, "Plant", "plant", {0.8f, 0.8f}, {right - 0.4f, floorY + 0.4f, 0}, kBuildingLayer, -50);
}

}  // namespace

// Each early return comes before the first GameObject is created, so a null result means that
// nothing was added to petShopRoot.
HotelSystem* HotelSceneBuilder::Build(engine::GameObject& petShopRoot, const std::string& petShopKey) {
    // A static initialiser runs once per process, so building another shop's hotel does not
    // register the type again. It has to come before the first LoadAsset of a HotelDataSet below.
    static const bool registered = [] {
        HotelDataSet::RegisterAssetType();
        return true;
    }();
    (void)registered;
    std::shared_ptr<HotelDataSet> dataSet;
    std::shared_ptr<engine::JsonAsset> layoutAsset;
    try {
        dataSet = BundleResources::LoadAsset<HotelDataSet>(petShopKey, HotelDataSet::AssetName);
        layoutAsset = BundleResources::LoadAsset<engine::JsonAsset>(petShopKey, LayoutAsset);
    } catch (const std::exception& e) {
        // An asset that throws while loading is logged as an error, whereas one that comes back
        // empty is logged below as a warning, since a shop may simply have no hotel.
        engine::Log::Error("[Hotel] The hotel of " + petShopKey + " cannot be read: " + e.what());
        return nullptr;
    }
    if (!dataSet || !layoutAsset) {
        engine::Log::Warning("[Hotel] " + petShopKey + " has no '" + HotelDataSet::AssetName + "' or '" +
                             LayoutAsset + "' asset: it has no hotel");
        return nullptr;
    }
    // A reference into layoutAsset, which this function holds until it returns. The factory
    // lambdas outlive that, so they must capture copies of layout values and not this reference.
    const nlohmann::json& layout = layoutAsset->Data();
    const float floorY = layout.value("floorY", 0.0f);
    const float left = layout.value("left", 11.6f), right = layout.value("right", 17.0f);

    auto* hotel = engine::GameObject::Create("Hotel", &petShopRoot);
    BuildBuilding(*hotel, layout, left, right, floorY);
    auto* points = engine::GameObject::Create("Points", hotel);
    // By default clients appear at right + 1.8, beyond the queue's end at right + 1.2, and the
    // queue's head is inside at right - 1.4. For right 17.0 that is 18.8, 18.2 and 15.6, so the
    // line grows out of the building to the right, while check-out is near the left wall at left +
    // 0.8.
    auto* spawn = MakePoint(*points, "Spawn",
                            PointOf(layout.value("spawn", nlohmann::json()), {right + 1.8f, floorY, 0}));
    auto* checkOut = MakePoint(*points, "CheckOut",
                               PointOf(layout.value("checkOut", nlohmann::json()), {left + 0.8f, floorY, 0}));
    const auto queue = layout.value("queue", nlohmann::json::object());
    auto* queueStart = MakePoint(*points, "QueueStart",
                                 PointOf(queue.value("start", nlohmann::json()), {right - 1.4f, floorY, 0}));
    auto* queueEnd = MakePoint(*points, "QueueEnd",
                               PointOf(queue.value("end", nlohmann::json()), {right + 1.2f, floorY, 0}));
    std::vector<Navigation::IGrounded*> waypoints, hidingSpots;
    int n = 0;
    // A malformed entry still makes a point, at the fallback position, so the list keeps one point
    // per layout entry. A layout without waypoints gives an empty list.
    for (const auto& at : layout.value("waypoints", nlohmann::json::array()))
        waypoints.push_back(
            MakePoint(*points, "Waypoint_" + std::to_string(n++), PointOf(at, {left + 1, floorY, 0})));
    // The counter restarts so that hiding spots are numbered from 0 in their own series.
    n = 0;
    for (const auto& at : layout.value("hidingSpots", nlohmann::json::array()))
        hidingSpots.push_back(
            MakePoint(*points, "Hiding_" + std::to_string(n++), PointOf(at, {left + 0.3f, floorY, 0})));

    auto* deskObject = engine::GameObject::Create("Desk", hotel);
    // This Desk object holds the queue's logic; the desk that players see is the shape of the same
    // name under Building.
    auto* desk = deskObject->AddComponent<Gameplay::Stations::PetShopQueue>();
    desk->SetEnds(queueStart, queueEnd);
    desk->SetQueueDistance(queue.value("distance", 0.9f));

    // Each row is one client model with its list of emoji names. Rows that are not arrays are
    // dropped, so model numbers follow the rows that were kept and not the positions in the file.
    std::vector<std::vector<std::string>> looks;
    for (const auto& entry : layout.value("clientLooks", nlohmann::json::array()))
        if (entry.is_array()) looks.push_back(entry.get<std::vector<std::string>>());
    // Guarantees at least one row, which keeps the template count below at 1 or more even when the
    // layout names no looks.
    if (looks.empty()) looks.push_back({"person"});

    auto* clientsObject = engine::GameObject::Create("Clients", hotel);
    auto* clients = clientsObject->AddComponent<Clients::HotelClientManager>();
    // The count must match the rows copied into the factory lambda, since both describe the same
    // set of client models.
    clients->_clientTemplatesCount = static_cast<int>(looks.size());
    clients->_checkInQueue = desk;
    clients->_spawnPosition = spawn;
    clients->_checkOutPosition = checkOut;
    // Builds one client on request. The looks are captured by value because the local vector ends
    // with Build; clientsObject is a raw pointer, so the lambda may be called only while that
    // object exists.
    clients->_instantiate = [clientsObject, looks](int modelId, engine::Vector3 position) {
        auto* object = engine::GameObject::Create("HotelClient_" + std::to_string(modelId), clientsObject);
        object->SetPosition(position);
        object->AddComponent<Navigation::PathFollower>()->Speed().SetBaseValue(2.5f);
        auto* carrier = object->AddComponent<Gameplay::Carrier>();
        auto* hands = engine::GameObject::Create("Hands", object);
        hands->SetLocalPosition({0.45f, 0.55f, 0});
        carrier->SetAttachPosition(hands);
        auto* collider = object->AddComponent<engine::BoxCollider2D>();
        collider->SetSize({0.9f, 1.6f});
        // The offset is half the height, so the box stands on the client's origin and spans 0 to
        // 1.6 above it. Change size and offset together, or the tap area sinks below the feet or
        // floats.
        collider->SetOffset({0, 0.8f});
        collider->SetLayer(InteractableLayer);
        // A new client starts with its collider off and so cannot be tapped at first. The client
        // gets the pointer below, through which the collider can be switched on. Guests, in
        // contrast, keep theirs enabled from the start.
        collider->SetEnabled(false);
        auto* client = object->AddComponent<Clients::HotelClient>();
        client->_collider = collider;
        auto* view = object->AddComponent<HotelClientView>();
        view->_client = client;
        view->_looks = looks;
        view->_model = Emoji(*object, "Model", "person", {1.3f, 1.3f}, {0, 0.65f, 0}, kClientLayer, 0);
        view->_checkInFeedback = Feedback(*object, "bell", {0, 1.75f, 0});
        return client;
    };

    auto* petsObject = engine::GameObject::Create("Pets", hotel);
    auto* pets = petsObject->AddComponent<Pets::HotelPetManager>();
    pets->_availablePetTemplates = dataSet->PetTemplates();
    pets->_waypointReferences = waypoints;
    pets->_hidingSpotReferences = hidingSpots;
    // Birds take off and land along their paths: heights and durations from the layout's "bird".
    const auto bird = layout.value("bird", nlohmann::json::object());
    const float flyHeight = bird.value("flyHeight", 0.7f), takeOff = bird.value("takeOffDuration", 0.35f),
                landing = bird.value("landingDuration", 0.45f);
    // Builds one guest on request. The bird timings are copied as plain floats, so they stay fixed
    // for the life of this hotel whatever happens to the layout asset.
    pets->_instantiate = [petsObject, flyHeight, takeOff, landing](Gameplay::Pets::PetBreed& breed,
                                                                   engine::Vector3 position) {
        auto* object = engine::GameObject::Create("HotelPet_" + breed.BreedName(), petsObject);
        object->SetPosition(position);
        object->AddComponent<Navigation::PathFollower>()->Speed().SetBaseValue(1.2f);
        auto* collider = object->AddComponent<engine::BoxCollider2D>();
        collider->SetSize({0.9f, 0.9f});
        collider->SetOffset({0, 0.45f});
        collider->SetLayer(InteractableLayer);
        auto* pet = object->AddComponent<Pets::HotelPet>();
        // Stores the address of the breed passed in, not a copy, so the breed must outlive every
        // guest made from it.
        pet->_breed = &breed;
        HotelPetView* view = nullptr;
        // The view's class depends on the breed's type asset name. Bird fields are set through the
        // derived pointer, then the base pointer takes over so that the common fields below are
        // wired once for both kinds.
        if (breed.TypeAssetName() == "Bird") {
            auto* birdView = object->AddComponent<HotelBirdView>();
            birdView->_flyHeight = flyHeight;
            birdView->_takeOffDuration = takeOff;
            birdView->_landingDuration = landing;
            view = birdView;
        } else {
            view = object->AddComponent<HotelPetView>();
        }
        view->_pet = pet;
        view->_soundEffects = object->AddComponent<HotelPetSoundEffects>();
        view->_sortingLayer = kPetLayer;
        view->_popup = Emoji(*object, "TreatPopup", "bone", {0.55f, 0.55f}, {0, 1.15f, 0}, kIconLayer, 4);
        // The sparkles use the highest order of the three effect icons, so they are drawn over
        // both the popup and the check-out coins.
        view->_cookieParticles =
            Emoji(*object, "TreatSparkles", "sparkles", {0.6f, 0.6f}, {0.3f, 0.9f, 0}, kIconLayer, 6);
        view->_checkoutFeedback = Feedback(*object, "coins", {0, 1.2f, 0});
        return pet;
    };

    auto* checkIns = engine::GameObject::Create("CheckIns", hotel)->AddComponent<HotelCheckInManager>();
    // The system goes on the hotel's root after both managers have their points and factories, so
    // it is handed finished managers. The local dataSet reference ends with this call; the
    // assignment below passes the loaded levels on to the system.
    auto* system = hotel->AddComponent<HotelSystem>();
    system->_clientManager = clients;
    system->_hotelPetManager = pets;
    system->_checkInManager = checkIns;
    system->_dataSet = dataSet;
    system->_petShopKey = petShopKey;
    return system;
}

}  // namespace Voredude::Idle::Hotel::View
