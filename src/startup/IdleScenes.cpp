/*
 * Builds the shop map's scenes in code: the main scene with its managers, and for each pet shop
 * its level with a facade, a street and passers-by around it. BuildMain registers one scene per
 * shop in the catalogue, and loading such a scene runs BuildPetShop with that shop's key. There
 * the level is built first, because the facade, street and pedestrian builders all measure its
 * wall; they take their looks from the shop's facade JSON and fall back to defaults. A
 * PetShopLevelScene owns the level, and a shared list of these holders lets Current find it.
 */
#include "startup/IdleScenes.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "content/BundleResources.h"
#include "core/GameServices.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "idle/IdleSystem.h"
#include "idle/UserSessionHandler.h"
#include "idle/pedestrians/Pedestrian.h"
#include "idle/pedestrians/PedestrianManager.h"
#include "idle/pedestrians/PedestrianSpawner.h"
#include "idle/petshop/CameraZoomBasedActivator.h"
#include "idle/petshop/FacadeFader.h"
#include "idle/petshop/IPetShopDataProvider.h"
#include "idle/petshop/PetShop.h"
#include "idle/petshop/PetShopData.h"
#include "idle/petshop/PetShopDataSet.h"
#include "idle/petshop/PetShopSounds.h"
#include "idle/playing/IdlePlayer.h"
#include "idle/playing/IdlePlayerInputs.h"
#include "idle/playing/IdlePlayerManager.h"
#include "idle/rescue/RescuedPetManager.h"
#include "idle/upgrades/UpgradeSystem.h"
#include "level/controller/Selector.h"
#include "level/scene/LevelSceneBuilder.h"
#include "narrative/achievements/AchievementPetShops.h"
#include "narrative/achievements/AchievementSystem.h"
#include "narrative/achievements/AchievementsScreen.h"
#include "ui/framework/widgets/transitions/SpriteFader.h"
#include "ui/idle/BuyLivesScreen.h"
#include "ui/idle/IdleScreen.h"
#include "ui/idle/InfoScreen.h"
#include "ui/idle/LoseScreen.h"
#include "ui/idle/PlainConfirmationDialog.h"
#include "ui/idle/PreLevelScreen.h"
#include "ui/idle/UIManager.h"
#include "ui/idle/VictoryScreen.h"
#include "ui/idle/ads/AdScreens.h"
#include "ui/idle/appearance/NewPetAppearanceScreen.h"
#include "ui/idle/gifts/GiftScreen.h"
#include "ui/idle/hotel/HotelSceneBuilder.h"
#include "ui/idle/hotel/UpgradeHotelScreen.h"
#include "ui/idle/name/PlayerNameScreen.h"
#include "ui/idle/offers/OfferScreenScenes.h"
#include "ui/idle/rescue/RescueSceneBuilder.h"
#include "ui/idle/system/MapScreenRoutes.h"
#include "ui/idle/system/SystemScreens.h"
#include "ui/idle/travel/NewSceneryScreen.h"
#include "ui/idle/travel/PetShopLoadingScreen.h"
#include "ui/idle/travel/PetShopTransitionScreen.h"
#include "ui/idle/travel/PetShopsScreen.h"
#include "ui/idle/upgrades/DeliveryScreen.h"
#include "ui/idle/upgrades/UpgradeDeliveryManager.h"
#include "ui/idle/upgrades/UpgradeScreen.h"

namespace Voredude::Master::Startup {

namespace {

using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
namespace PetShops = Idle::PetShop;

// The pointers do not own anything. BuildPetShop adds a holder and its OnDestroy takes it out
// again, so an entry must not outlive its component. The function-local static is made on first
// use, whichever caller comes first.
std::vector<PetShopLevelScene*>& LiveLevelScenes() {
    static std::vector<PetShopLevelScene*> live;
    return live;
}

// Map objects a tap can reach (hotel guests, later); the shop's own stations are on layer 0.
constexpr int kIdleInteractableLayer = 2;
// The facade lies over everything in the shop: a sorting layer of its own on top of the world's.
constexpr const char* kFacadeLayer = "Facade";
// The order of the first facade piece; FacadeBuilder counts up from here.
constexpr int kFacadeOrder = 0;
constexpr const char* kSurroundingsLayer = "Background";

// Runs for every shop that is built, so it must be repeatable: a second shop finds the layer
// already there and leaves the list alone. Appending puts the layer after all the existing ones,
// which is what lays the facade over the world.
void EnsureFacadeLayer() {
    auto layers = engine::SortingLayer::Layers();
    if (std::find(layers.begin(), layers.end(), kFacadeLayer) != layers.end()) return;
    layers.push_back(kFacadeLayer);
    engine::SortingLayer::SetLayers(layers);
}
constexpr const char* kFacadeAsset = "Facade";

// Reads a colour as an array of numbers. A missing field, a value that is not an array, fewer than
// three parts or a part that is not a number gives the fallback, so a bad colour never stops the
// build. Parts after the third are checked but not used: [0.2, 0.4, 0.6, 0.5] gives an opaque
// colour, as alpha is always 1.
engine::Color ColorOf(const nlohmann::json& facade, const char* field, engine::Color fallback) {
    auto it = facade.find(field);
    if (it == facade.end() || !it->is_array() || it->size() < 3) return fallback;
    for (const auto& part : *it)
        if (!part.is_number()) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), 1};
}

// Makes the pieces under one root and numbers them in the order they are made, so a later piece is
// drawn over an earlier one. The order of the Piece calls in BuildFacade is therefore part of the
// picture: frame, then pane, then pet.
struct FacadeBuilder {
    engine::GameObject* root;
    Idle::FacadeFader* fader;
    int order = kFacadeOrder;

    // A piece of the facade: a shape or an emoji, hidden until the facade shows.
    View::SpriteFader* Piece(const std::string& name, engine::Vector2 size, engine::Vector3 at,
                             engine::Color color, const std::string& emoji = {}, float cornerRadius = -1) {
        auto* object = engine::GameObject::Create(name, root);
        object->SetPosition(at);
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        // An emoji name without a sprite falls through to the shape branch, so the piece still
        // exists and can be faded like the others.
        if (!emoji.empty() && engine::EmojiSprites::Has(emoji)) {
            renderer->SetSprite(engine::EmojiSprites::Get(emoji));
            renderer->SetSize(size);
        } else {
            renderer->SetShape(engine::SpriteShape::RoundedRectangle);
            // A negative radius, the default, means 15% of the shorter side: the 1.7 by 2.7 door
            // gets 0.255. An explicit 0 counts as given and keeps the corners square, as the wall
            // and the trim need.
            renderer->SetCornerRadius(cornerRadius >= 0 ? cornerRadius : std::min(size.x, size.y) * 0.15f);
            renderer->SetSize(size);
            // The pivot is the bottom centre, so a shape's position is the middle of its foot and
            // its height grows upwards.
            renderer->SetShapePivot({0.5f, 0});
        }
        // Each piece starts both fully transparent and inactive; the colour's other parts are kept
        // for when it is faded in.
        color.a = 0;
        renderer->SetColor(color);
        renderer->SetSortingLayerName(kFacadeLayer);
        renderer->SetSortingOrder(order++);
        auto* pieceFader = object->AddComponent<View::SpriteFader>();
        pieceFader->_renderer = renderer;
        object->SetActive(false);
        return pieceFader;
    }
};

// The outside of the shop over its inside: the front wall with a window per room and floor
// (a pet looking out of some), the door by the street, the roof with the shop's sign, plants.
void BuildFacade(engine::GameObject& petShopRoot, Gameplay::Scene::LevelScene& level,
                 const std::string& petShopKey, const nlohmann::json& facade) {
    // The inside's wall gives the building's size. (The level's objects live under the root of
    // its camera, which the camera keeps across scene changes.)
    engine::GameObject* levelRoot = level.Camera() ? &level.Camera()->GetGameObject() : nullptr;
    while (levelRoot && levelRoot->Parent()) levelRoot = levelRoot->Parent();
    // Without a camera the root is null, and then the wall is null too, so this one check below
    // covers a missing camera, a missing object and a missing renderer.
    auto* wallObject = levelRoot ? levelRoot->Find("Shell/Wall") : nullptr;
    auto* wall = wallObject ? wallObject->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!wall) throw std::runtime_error("the pet shop " + petShopKey + " has no wall to put a facade on");
    const engine::Vector2 size = wall->Size();
    const engine::Vector3 base = wallObject->Position();
    // The wall's position is the middle of its lower edge: half the width goes to each side, but
    // the whole height goes up. A wall 20 wide and 9 high at (0, 0) has left -10, right 10 and top
    // 9.
    const float left = base.x - size.x / 2, right = base.x + size.x / 2, top = base.y + size.y;

    auto* object = engine::GameObject::Create("Facade", &petShopRoot);
    auto* activator = object->AddComponent<Idle::CameraZoomBasedActivator>();
    // A missing field gives the default, but a field of the wrong type makes value() throw, unlike
    // the forgiving ColorOf.
    activator->_zoomRatioThreshold = facade.value("zoomRatioThreshold", 0.6f);
    auto* fader = object->AddComponent<Idle::FacadeFader>();
    fader->_activator = activator;
    FacadeBuilder b{object, fader};

    const auto wallColor = ColorOf(facade, "wallColor", {0.98f, 0.84f, 0.70f});
    const auto trimColor = ColorOf(facade, "trimColor", {1, 1, 1});
    const auto roofColor = ColorOf(facade, "roofColor", {0.55f, 0.36f, 0.32f});
    const auto windowColor = ColorOf(facade, "windowColor", {0.72f, 0.87f, 0.96f});
    const auto doorColor = ColorOf(facade, "doorColor", {0.47f, 0.33f, 0.25f});
    const auto awningColor = ColorOf(facade, "awningColor", {0.90f, 0.38f, 0.36f});
    const auto signColor = ColorOf(facade, "signColor", {0.99f, 0.97f, 0.90f});

    // The front overlaps the inside wall by 0.2 on the left and right and by 0.1 below and above,
    // so no edge of the inside shows around it. It is made first, which puts it under all the
    // other pieces, and it is kept apart from the `_faders` list.
    fader->_mainFader =
        b.Piece("Wall", {size.x + 0.4f, size.y + 0.2f}, {base.x, base.y - 0.1f, 0}, wallColor, {}, 0);
    auto add = [&](View::SpriteFader* piece) { fader->_faders.push_back(piece); };
    add(b.Piece("Roof", {size.x + 1.6f, 1.1f}, {base.x, top - 0.2f, 0}, roofColor, {}, 0.4f));
    // The floors: a band of trim at each floor line and windows along each floor.
    std::vector<float> floors{0};
    if (auto* sceneAsset = BundleResources::LoadAsset<engine::SceneAsset>(petShopKey, petShopKey).get()) {
        floors.clear();
        for (const auto& floor : sceneAsset->Description().value("floors", nlohmann::json::array()))
            floors.push_back(floor.value("height", 0.0f));
        // An empty list would leave the building without any windows, so one floor at height 0
        // stands in.
        if (floors.empty()) floors.push_back(0);
        // The loop below takes index 0 as the ground floor: it gets no trim and makes room for the
        // door. The asset may list its floors in another order, so they are sorted by height
        // first.
        std::sort(floors.begin(), floors.end());
    }
    // The lower bound also protects the division by `perFloor` below: a 0 in the data becomes 1,
    // and a 12 becomes 8.
    const int perFloor = std::clamp(facade.value("windowsPerFloor", 4), 1, 8);
    std::vector<std::string> pets = facade.value("windowPets", std::vector<std::string>{"dog", "cat"});
    const float doorX = left + 1.6f;
    // Runs on across the floors and moves only when a pet is placed, so the looks take turns over
    // the whole front instead of starting again on each floor.
    size_t pet = 0;
    for (size_t f = 0; f < floors.size(); ++f) {
        const float y = floors[f];
        if (f > 0)
            add(b.Piece("Trim_" + std::to_string(f), {size.x + 0.4f, 0.25f}, {base.x, y - 0.15f, 0},
                        trimColor, {}, 0));
        // The width is cut into equal slots with a window in the middle of each. For a front 20
        // wide with 4 windows a slot is 5, and the centres lie 2.5, 7.5, 12.5 and 17.5 from the
        // left edge.
        const float slot = (right - left) / static_cast<float>(perFloor);
        for (int w = 0; w < perFloor; ++w) {
            const float x = left + slot * (static_cast<float>(w) + 0.5f);
            // The ground floor keeps its first place for the door.
            if (f == 0 && std::abs(x - doorX) < slot * 0.6f) continue;
            const std::string name = "Window_" + std::to_string(f) + "_" + std::to_string(w);
            // The frame is 0.3 wider and higher than the pane and starts 0.15 lower, which leaves
            // a border of 0.15 all round. The pane takes 70% of its slot but at most 3: a slot of
            // 5 would give 3.5 and is cut to 3.
            add(b.Piece(name + "_Frame", {std::min(3.0f, slot * 0.7f) + 0.3f, 2.1f}, {x, y + 0.8f, 0},
                        trimColor));
            add(b.Piece(name, {std::min(3.0f, slot * 0.7f), 1.8f}, {x, y + 0.95f, 0}, windowColor));
            // A chequered pattern: even windows on even floors, odd windows on odd floors. With 4
            // windows and the first one given up to the door, the ground floor has a pet only in
            // window 2, and the next floor in windows 1 and 3.
            if (!pets.empty() && (w + static_cast<int>(f)) % 2 == 0)
                add(b.Piece(name + "_Pet", {1.1f, 1.1f}, {x, y + 1.5f, 0}, {1, 1, 1},
                            pets[pet++ % pets.size()]));
        }
    }
    // The door by the street, with its awning.
    add(b.Piece("Door", {1.7f, 2.7f}, {doorX, 0, 0}, doorColor));
    add(b.Piece("DoorIcon", {1.2f, 1.2f}, {doorX, 1.9f, 0}, {1, 1, 1}, "door"));
    add(b.Piece("Awning", {2.6f, 0.55f}, {doorX, 2.75f, 0}, awningColor, {}, 0.25f));
    // The sign on the roof: the shop's icons on a board.
    std::vector<std::string> icons =
        facade.value("signIcons", std::vector<std::string>{"paws", "store", "paws"});
    // Each icon takes 1.7 and the board adds 1.2 for its margins, so the three default icons give
    // 6.3. The minimum of 4 keeps the board a fair size with one icon or none.
    const float signWidth = std::max(4.0f, 1.7f * static_cast<float>(icons.size()) + 1.2f);
    add(b.Piece("SignPost", {signWidth * 0.7f, 0.5f}, {base.x, top + 0.7f, 0}, roofColor, {}, 0.1f));
    add(b.Piece("Sign", {signWidth, 1.9f}, {base.x, top + 1.05f, 0}, signColor, {}, 0.6f));
    for (size_t i = 0; i < icons.size(); ++i) {
        // Centres the row on the building whatever the number of icons: three lie at -1.7, 0 and
        // 1.7 from the middle, two at -0.85 and 0.85.
        const float x = base.x + (static_cast<float>(i) - (static_cast<float>(icons.size()) - 1) / 2) * 1.7f;
        add(b.Piece("SignIcon_" + std::to_string(i), {1.4f, 1.4f}, {x, top + 2.0f, 0}, {1, 1, 1}, icons[i]));
    }
    // Decorations on the ground: `x` from 0 (the left wall) to 1 (the right wall).
    for (const auto& entry : facade.value("decorations", nlohmann::json::array())) {
        const std::string emoji = entry.value("emoji", std::string());
        if (emoji.empty()) continue;
        // The fraction is not clamped, so a decoration can stand beside the shop: on a front 20
        // wide, `x` of 1.1 puts it 2 beyond the right wall.
        const float at = left + (right - left) * entry.value("x", 0.0f);
        const float s = entry.value("size", 1.5f);
        // `y` is raised by half the size: an entry with the default size 1.5 and `y` 0 is placed
        // at 0.75.
        add(b.Piece("Decoration_" + emoji, {s, s}, {at, entry.value("y", 0.0f) + s / 2, 0}, {1, 1, 1},
                    emoji));
    }
    // Finds the PetShop only because BuildPetShop adds that component before it calls this
    // function. If the order were turned round, the link would be left out without any message.
    auto* petShop = petShopRoot.GetComponent<PetShops::PetShop>();
    if (petShop) petShop->_facadeFader = fader;
}

// The street around the shop, seen in and out of levels: the pavement and the grass along the
// ground, and the sky's sun and clouds above the roof.
void BuildSurroundings(engine::GameObject& petShopRoot, Gameplay::Scene::LevelScene& level,
                       const nlohmann::json& facade) {
    engine::GameObject* levelRoot = level.Camera() ? &level.Camera()->GetGameObject() : nullptr;
    while (levelRoot && levelRoot->Parent()) levelRoot = levelRoot->Parent();
    auto* wallObject = levelRoot ? levelRoot->Find("Shell/Wall") : nullptr;
    auto* wall = wallObject ? wallObject->GetComponent<engine::SpriteRenderer>() : nullptr;
    // Unlike BuildFacade, which throws, a level without a wall simply gets no street here.
    if (!wall) return;
    const auto size = wall->Size();
    const auto base = wallObject->Position();
    auto* object = engine::GameObject::Create("Surroundings", &petShopRoot);
    auto shape = [&](const std::string& name, engine::Vector2 s, engine::Vector3 at, engine::Color color,
                     int order) {
        auto* piece = engine::GameObject::Create(name, object);
        piece->SetPosition(at);
        auto* renderer = piece->AddComponent<engine::SpriteRenderer>();
        renderer->SetShape(engine::SpriteShape::Rectangle);
        renderer->SetSize(s);
        // The pivot is the top centre, the opposite of the facade's pieces: a street shape hangs
        // down from its position. The ground is stacked this way, measured from the wall's foot:
        // pavement from -0.3 to -1.2, kerb to -1.45, road to -4.95, and grass 40 further down. A
        // change to one height must move all the strips below it, or a gap or an overlap appears.
        renderer->SetShapePivot({0.5f, 1});
        renderer->SetColor(color);
        renderer->SetSortingLayerName(kSurroundingsLayer);
        renderer->SetSortingOrder(order);
    };
    auto emoji = [&](const std::string& name, float s, engine::Vector3 at, int order) {
        // The sky is only decoration, so a missing sprite leaves the piece out instead of drawing
        // a shape in its place.
        if (!engine::EmojiSprites::Has(name)) return;
        auto* piece = engine::GameObject::Create("Sky_" + name, object);
        piece->SetPosition(at);
        auto* renderer = piece->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(engine::EmojiSprites::Get(name));
        renderer->SetSize({s, s});
        renderer->SetSortingLayerName(kSurroundingsLayer);
        renderer->SetSortingOrder(order);
    };
    // Under the street surfaces (which lie at the ground line), behind the shop's own floors.
    shape("Pavement", {size.x + 80, 0.9f}, {base.x, base.y - 0.3f, 0},
          ColorOf(facade, "pavementColor", {0.80f, 0.80f, 0.78f}), -60);
    // The extra 80 in width lets every strip run 40 past the shop on both sides.
    shape("Kerb", {size.x + 80, 0.25f}, {base.x, base.y - 1.2f, 0}, {0.66f, 0.66f, 0.64f}, -59);
    shape("Road", {size.x + 80, 3.5f}, {base.x, base.y - 1.45f, 0},
          ColorOf(facade, "roadColor", {0.45f, 0.47f, 0.50f}), -60);
    shape("Grass", {size.x + 80, 40}, {base.x, base.y - 4.95f, 0},
          ColorOf(facade, "grassColor", {0.62f, 0.80f, 0.52f}), -60);
    const float top = base.y + size.y;
    // The sky is placed relative to the wall's width and top, so it moves with the size of the
    // shop. For a wall 20 wide the sun stands 8.4 to the right of the middle and the clouds 7 to
    // the left and 1 to the right.
    emoji("sun", 2.6f, {base.x + size.x * 0.42f, top + 5.5f, 0}, -58);
    emoji("cloud", 2.8f, {base.x - size.x * 0.35f, top + 4.8f, 0}, -58);
    emoji("cloud", 2.0f, {base.x + size.x * 0.05f, top + 6.3f, 0}, -58);
}

// The passers-by on the pavement in front of the shop: three kinds (a grown-up, a child, a
// grown-up walking a dog), walking from one end of the street to the other in either direction.
Idle::Pedestrians::Pedestrian* MakePedestrian(engine::GameObject& parent, const std::string& name,
                                              const std::vector<std::string>& looks, float speed) {
    // Makes the templates and also the walking copies, which keeps the two built alike. Every
    // pedestrian gets both a Body and a Companion, even the kinds whose default looks name no
    // companion; the sprites are not set here, only their sizes.
    auto* object = engine::GameObject::Create(name, &parent);
    auto* pedestrian = object->AddComponent<Idle::Pedestrians::Pedestrian>();
    pedestrian->_appearances = looks;
    pedestrian->_speed = speed;
    // Entry 0 is the body and entry 1 the companion, half as large, to the left and lower. The
    // positions are local, so both pieces move with the pedestrian.
    const engine::Vector3 at[2] = {{0, 0.8f, 0}, {-0.95f, 0.4f, 0}};
    const float sizes[2] = {1.6f, 0.8f};
    for (int i = 0; i < 2; ++i) {
        auto* piece = engine::GameObject::Create(i == 0 ? "Body" : "Companion", object);
        piece->SetLocalPosition(at[i]);
        auto* renderer = piece->AddComponent<engine::SpriteRenderer>();
        renderer->SetSize({sizes[i], sizes[i]});
        // In front of the shop's front, as people on the pavement are.
        renderer->SetSortingLayerName(kFacadeLayer);
        // The body has order 20 and the companion 19, so the body is drawn over the companion
        // where they overlap.
        renderer->SetSortingOrder(kFacadeOrder + 20 - i);
    }
    return pedestrian;
}

void BuildPedestrians(engine::GameObject& petShopRoot, Gameplay::Scene::LevelScene& level,
                      const nlohmann::json& facade) {
    engine::GameObject* levelRoot = level.Camera() ? &level.Camera()->GetGameObject() : nullptr;
    while (levelRoot && levelRoot->Parent()) levelRoot = levelRoot->Parent();
    auto* wallObject = levelRoot ? levelRoot->Find("Shell/Wall") : nullptr;
    auto* wall = wallObject ? wallObject->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!wall) return;
    const auto size = wall->Size();
    const auto base = wallObject->Position();
    auto* object = engine::GameObject::Create("Pedestrians", &petShopRoot);
    auto* spawner = object->AddComponent<Idle::Pedestrians::PedestrianSpawner>();
    // On the pavement, from beyond one side of the shop to beyond the other.
    const float y = base.y - 1.15f;
    // The ends lie 3 beyond the walls: with a wall 20 wide around 0, people walk between -13 and
    // 13.
    const float left = base.x - size.x / 2 - 3, right = base.x + size.x / 2 + 3;
    // One path for each direction. The one to the left runs 0.05 lower, so the two streams do not
    // walk on exactly the same line.
    spawner->_paths = {{{left, y, 0}, {right, y, 0}}, {{right, y - 0.05f, 0}, {left, y - 0.05f, 0}}};
    const auto& data = facade.value("pedestrians", nlohmann::json::object());
    // Entries that are not strings are skipped. A missing list, a value that is not an array and a
    // list without a single string all give the fallback, so a template is never left without
    // looks.
    auto looks = [&](const char* kind, std::vector<std::string> fallback) {
        std::vector<std::string> result;
        if (auto it = data.find(kind); it != data.end() && it->is_array())
            for (const auto& look : *it)
                if (look.is_string()) result.push_back(look.get<std::string>());
        return result.empty() ? fallback : result;
    };
    auto* templates = engine::GameObject::Create("Templates", object);
    // The last argument is the walking speed: children are the fastest and dog walkers the
    // slowest.
    spawner->_pedestrianTemplates = {
        MakePedestrian(*templates, "Adult", looks("adults", {"woman", "man", "person"}), 1.3f),
        MakePedestrian(*templates, "Child", looks("children", {"girl", "boy"}), 1.7f),
        MakePedestrian(*templates, "DogWalker",
                       looks("dogWalkers", {"woman+dog", "man+dog", "person+poodle"}), 1.1f)};
    // A copy is built anew from the template's name, looks and speed, not cloned. Anything else
    // that is set on a template by hand would not reach its copies, so a new property has to be
    // passed on here as well.
    spawner->_copy = [](Idle::Pedestrians::Pedestrian& pedestrianTemplate, engine::GameObject& parent) {
        return MakePedestrian(parent, pedestrianTemplate.GetGameObject().Name(),
                              pedestrianTemplate._appearances, pedestrianTemplate._speed);
    };
    auto* activator = object->AddComponent<Idle::CameraZoomBasedActivator>();
    activator->_zoomRatioThreshold = data.value("fadeZoomRatio", 0.9f);
    spawner->_cameraZoomBaseActivator = activator;
}

// The names must match exactly, capitals included. A missing or unknown name gives Suburb, so a
// typing error in the data is heard as the suburb's sounds and is not reported.
PetShops::PetShopSounds::PetShopAmbientType AmbientTypeOf(const nlohmann::json& facade) {
    const std::string type = facade.value("ambientType", std::string("Suburb"));
    if (type == "City") return PetShops::PetShopSounds::PetShopAmbientType::City;
    if (type == "Metropolis") return PetShops::PetShopSounds::PetShopAmbientType::Metropolis;
    if (type == "Capital") return PetShops::PetShopSounds::PetShopAmbientType::Capital;
    return PetShops::PetShopSounds::PetShopAmbientType::Suburb;
}

// Makes a scene known for every shop in the catalogue without building any of them. If the
// catalogue cannot be read, the error is logged and no shop scene is registered, but BuildMain
// goes on with the rest of the main scene.
void RegisterPetShopScenes() {
    std::shared_ptr<PetShops::PetShopDataSet> catalogue;
    try {
        catalogue = PetShops::PetShopDataSet::Load();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[IdleScenes] The pet-shop catalogue cannot be read: ") + e.what());
        return;
    }
    for (const auto& shop : catalogue->PetShops()) {
        if (!shop) continue;
        // The callback runs long after this loop, when the catalogue pointer here is gone, so it
        // holds its own copy of the key and no reference to `shop`.
        const std::string key = shop->PetShopKeyText();
        engine::SceneRegistry::Register(
            shop->SceneName(), [key](engine::Scene& scene) { IdleScenes::BuildPetShop(scene, key); });
    }
}

}  // namespace

// Gives the first level in the list that has not been torn down, or null when there is none. The
// check matters when a level was torn down while its holder still lives: the search then moves on
// to the next holder. The caller gets a borrowed pointer that is good only as long as that holder.
Gameplay::Scene::LevelScene* PetShopLevelScene::Current() {
    for (auto* live : LiveLevelScenes())
        if (live && live->Level && !live->Level->IsTornDown()) return live->Level.get();
    return nullptr;
}

void PetShopLevelScene::OnDestroy() {
    // Leaves the list before the teardown, so that code running during TearDown cannot get this
    // level from Current.
    std::erase(LiveLevelScenes(), this);
    if (Level) Level->TearDown();
}

// Only hands over each screen's name and Build function; nothing is built here. The offer and ad
// screens register their own scenes through the two Register calls.
void IdleScenes::RegisterScreens() {
    engine::SceneRegistry::Register(UI::IdleScreen::SceneName, &UI::IdleScreen::Build);
    engine::SceneRegistry::Register(UI::PreLevelScreen::SceneName, &UI::PreLevelScreen::Build);
    engine::SceneRegistry::Register(UI::BuyLivesScreen::SceneName, &UI::BuyLivesScreen::Build);
    engine::SceneRegistry::Register(UI::VictoryScreen::SceneName, &UI::VictoryScreen::Build);
    engine::SceneRegistry::Register(UI::LoseScreen::SceneName, &UI::LoseScreen::Build);
    engine::SceneRegistry::Register(UI::InfoScreen::SceneName, &UI::InfoScreen::Build);
    engine::SceneRegistry::Register(Idle::UI::NewScenery::NewSceneryScreen::SceneName,
                                    &Idle::UI::NewScenery::NewSceneryScreen::Build);
    engine::SceneRegistry::Register(UI::PetShopTransitionScreen::SceneName,
                                    &UI::PetShopTransitionScreen::Build);
    engine::SceneRegistry::Register(Idle::UI::PetShopLoadingScreen::SceneName,
                                    &Idle::UI::PetShopLoadingScreen::Build);
    engine::SceneRegistry::Register(Idle::UI::Upgrade::UpgradeScreen::SceneName,
                                    &Idle::UI::Upgrade::UpgradeScreen::Build);
    engine::SceneRegistry::Register(Idle::UI::DeliveryScreen::SceneName, &Idle::UI::DeliveryScreen::Build);
    engine::SceneRegistry::Register(Achievements::AchievementsScreen::SceneName,
                                    &Achievements::AchievementsScreen::Build);
    engine::SceneRegistry::Register(Idle::UI::GiftScreen::SceneName, &Idle::UI::GiftScreen::Build);
    engine::SceneRegistry::Register(Idle::UI::UpgradeHotelScreen::SceneName,
                                    &Idle::UI::UpgradeHotelScreen::Build);
    Idle::UI::OfferScreenScenes::Register();
    Idle::UI::AdScreenScenes::Register();
    engine::SceneRegistry::Register(Idle::UI::NewPetAppearanceScreen::SceneName,
                                    &Idle::UI::NewPetAppearanceScreen::Build);
    engine::SceneRegistry::Register(Idle::UI::LostConnectionScreen::SceneName,
                                    &Idle::UI::LostConnectionScreen::Build);
    engine::SceneRegistry::Register(Idle::UI::PetShopsScreen::SceneName, &Idle::UI::PetShopsScreen::Build);
    engine::SceneRegistry::Register(Idle::UI::PlayerNameScreen::SceneName,
                                    &Idle::UI::PlayerNameScreen::Build);
}

// Builds the main scene in a fixed order: shop scenes, UI hub, achievements, then the map's root
// and the managers around it. The order of the middle steps matters, as the achievements have to
// listen before the root does.
void IdleScenes::BuildMain(engine::Scene& scene) {
    RegisterPetShopScenes();
    auto* ui = engine::GameObject::Create(UI::UIManager::ObjectName, scene);
    auto* hub = UI::UIManager::Create(ui);
    // The questions and notices of the map and its levels get their dialog.
    ui->AddComponent<UI::PlainConfirmationDialog>();
    // New pet looks and a lost connection open their screens.
    ui->AddComponent<UI::MapScreenRoutes>();

    // The achievements ask the map's catalogue, and listen before the map's root: a won level is
    // counted before the map records it.
    Achievements::AchievementPetShops::SetSource(
        {[](const std::string& petShopKey) {
             // The service is looked up on every call instead of being kept, so the source can be
             // set before the provider exists. Until then no shop counts as unlocked and the
             // active key is empty.
             auto* shops = ServiceLocator::GameServices::GetService<Idle::PetShop::IPetShopDataProvider>();
             return shops && shops->IsPetShopUnlocked(petShopKey);
         },
         [] {
             auto* shops = ServiceLocator::GameServices::GetService<Idle::PetShop::IPetShopDataProvider>();
             auto* active = shops ? shops->ActivePetShop() : nullptr;
             return active ? active->PetShopKeyText() : std::string();
         }});
    engine::GameObject::Create("AchievementSystem", scene)->AddComponent<Achievements::AchievementSystem>();

    auto* object = engine::GameObject::Create(Idle::IdleSystem::ObjectName, scene);
    auto* idle = object->AddComponent<Idle::IdleSystem>();
    idle->_uiManager = hub;
    auto* playerObject = engine::GameObject::Create("IdlePlayer", object);
    auto* player = playerObject->AddComponent<Idle::Playing::IdlePlayer>();
    playerObject->AddComponent<Idle::Playing::IdlePlayerInputs>();
    auto* selector = playerObject->AddComponent<Gameplay::Selector>();
    // The mask holds only the map's own layer, so this selector leaves the shop's stations on
    // layer 0 alone.
    selector->SetSelectionLayerMask(engine::LayerBit(kIdleInteractableLayer));
    player->_selector = selector;
    // The map's root owns the manager, while the manager merely points to the player component,
    // which belongs to its game object.
    idle->_playerManager = std::make_unique<Idle::Playing::IdlePlayerManager>();
    idle->_playerManager->_player = player;
    // The loaded shop's rescued pet, made by the map's root when the shop's rescue is complete.
    auto* rescued = engine::GameObject::Create(Idle::Rescue::RescuedPetManager::ObjectName, scene)
                        ->AddComponent<Idle::Rescue::RescuedPetManager>();
    rescued->_instantiate = &Idle::Rescue::View::RescueSceneBuilder::MakePet;
    idle->_rescuedPetManager = rescued;
    engine::GameObject::Create("UserSessionHandler", scene)->AddComponent<Idle::UserSessionHandler>();
    // The timed upgrades run by themselves every frame, during levels as well.
    auto* upgrades = engine::GameObject::Create(Idle::Upgrades::UpgradeSystem::ObjectName, scene)
                         ->AddComponent<Idle::Upgrades::UpgradeSystem>();
    upgrades->_openUpgradeScreen = [] { Idle::UI::Upgrade::UpgradeScreen::OpenForLoadedShop(); };
    engine::GameObject::Create(Idle::UI::UpgradeDeliveryManager::ObjectName, scene)
        ->AddComponent<Idle::UI::UpgradeDeliveryManager>();
    // The passers-by of the loaded shop's street, while no level is played.
    engine::GameObject::Create(Idle::Pedestrians::PedestrianManager::ObjectName, scene)
        ->AddComponent<Idle::Pedestrians::PedestrianManager>();
}

// The steps build on each other: the level supplies the wall, the facade layer must exist before a
// renderer is given its name, and the root must carry its PetShop before the facade is linked to
// it. Without a facade asset the JSON stays an empty object, and each reader uses its defaults.
void IdleScenes::BuildPetShop(engine::Scene& scene, const std::string& petShopKey) {
    auto level = Gameplay::Scene::LevelSceneBuilder::Build(petShopKey, scene);
    EnsureFacadeLayer();
    nlohmann::json facade = nlohmann::json::object();
    if (auto asset = BundleResources::LoadAsset<engine::JsonAsset>(petShopKey, kFacadeAsset))
        facade = asset->Data();
    else
        engine::Log::Warning("[IdleScenes] " + petShopKey + " has no '" + kFacadeAsset +
                             "' asset: a plain facade is used");
    auto* root = engine::GameObject::Create("PetShop", scene);
    auto* holder = root->AddComponent<PetShopLevelScene>();
    // After the move the local `level` is empty, so everything below must go through
    // `holder->Level`.
    holder->Level = std::move(level);
    // From here on PetShopLevelScene::Current can return this level, although the facade and the
    // street are not built yet.
    LiveLevelScenes().push_back(holder);
    auto* sounds = root->AddComponent<PetShops::PetShopSounds>();
    sounds->_ambientType = AmbientTypeOf(facade);
    root->AddComponent<PetShops::PetShop>();
    BuildFacade(*root, *holder->Level, petShopKey, facade);
    BuildSurroundings(*root, *holder->Level, facade);
    BuildPedestrians(*root, *holder->Level, facade);
    Idle::Rescue::View::RescueSceneBuilder::BuildWaypoints(*root, petShopKey);
    Idle::Hotel::View::HotelSceneBuilder::Build(*root, petShopKey);
}

}  // namespace Voredude::Master::Startup
