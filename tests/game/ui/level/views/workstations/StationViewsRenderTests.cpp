// Six stations of a level drawn offscreen in the states their real logic reached: a dirty
// grooming table with its upgrade add-on, a shower drying a pet, a surgery behind closed
// curtains, a recovery with its meter, a shop with shelves partly sold, a terrarium with its
// door open. Written to build/station-views.png for a person to look at.
#include <filesystem>
#include <string>

#include "BuildPaths.h"
#include "StationViewTestKit.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "level/stations/queues/PetShopQueue.h"
#include "level/stations/resting/RestingStations.h"
#include "level/stations/shop/ShopStation.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/level/views/workstations/DirtViews.h"
#include "ui/level/views/workstations/ServiceStationViews.h"
#include "ui/level/views/workstations/StationSoundEffects.h"
#include "ui/level/views/workstations/StationViews.h"

using namespace stationviews_test;
using Kit = Voredude::UI::ScreenLayoutKit;
using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vector2;

namespace {

// The fixture adds drawing helpers to the shared station world: blocks, emoji icons, particle
// groups and whole station views are built here as parented objects with a sorting order. The test
// lets real stations drive those views through their bound tasks, asserts the states reached,
// draws one frame and reads single pixels back from it.
class StationPicture : public StationViewWorld {
protected:
    StationPicture() {
        // EventSystem::Current() is reached statically, so its state can outlast a test; it is
        // reset before this one builds its canvas.
        engine::ui::EventSystem::Current().Reset();
        engine::EmojiSprites::RegisterAll();
    }

    // The position is local to the parent, so a block moves with its station, door or curtain. The
    // corner radius is a fifth of the shorter side: a 1.5 by 0.8 counter gets 0.16. The renderer
    // is returned, and callers reach the object through it.
    static SpriteRenderer* Block(GameObject* parent, const std::string& name, Vector2 at, Vector2 size,
                                 Color color, int order,
                                 engine::SpriteShape shape = engine::SpriteShape::RoundedRectangle) {
        auto* go = GameObject::Create(name, parent);
        go->SetLocalPosition({at.x, at.y, 0});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetShape(shape);
        r->SetSize(size);
        r->SetCornerRadius(std::min(size.x, size.y) * 0.2f);
        r->SetColor(color);
        r->SetSortingOrder(order);
        return r;
    }
    // Only the height is given; the width follows from the sprite's pixel proportions, so a 128 by
    // 64 sprite at height 0.4 would be 0.8 wide. The name must be one that EmojiSprites::Get
    // resolves, because the sprite is used straight away.
    static SpriteRenderer* Icon(GameObject* parent, const std::string& emoji, Vector2 at, float height,
                                int order) {
        auto* go = GameObject::Create(emoji, parent);
        go->SetLocalPosition({at.x, at.y, 0});
        auto* r = go->AddComponent<SpriteRenderer>();
        auto sprite = engine::EmojiSprites::Get(emoji);
        r->SetSprite(sprite);
        Vector2 px = sprite->PixelSize();
        r->SetSize({height * px.x / px.y, height});
        r->SetSortingOrder(order);
        return r;
    }
    // A station's view object at a place: its counter block and its emoji.
    template <typename TView>
    TView* Station(const std::string& name, Vector2 at, Color color, const std::string& emoji) {
        // The view component comes first and its object is then moved in world space; whatever is
        // added below it uses offsets from the station's centre. The counter has order 0 and the
        // emoji 5, so dirt at order 3 lies between them.
        auto* view = MakeView<TView>(name);
        view->GetGameObject().SetPosition({at.x, at.y, 0});
        Block(&view->GetGameObject(), "Counter", {0, 0}, {1.5f, 0.8f}, color, 0);
        Icon(&view->GetGameObject(), emoji, {0, 0.05f}, 0.55f, 5);
        return view;
    }
    EmojiParticles* Sparkle(GameObject* parent, const std::string& name, const std::string& emoji, Vector2 at,
                            int count = 2) {
        auto* object = GameObject::Create(name, parent);
        object->SetLocalPosition({at.x, at.y, 0});
        // The icons are spread evenly about the centre and each stands a little higher than the
        // last: three land at x -0.32, 0 and 0.32 with y 0, 0.06 and 0.12, while a single one
        // lands at 0, 0.
        for (int i = 0; i < count; ++i)
            Icon(object, emoji, {0.32f * (i - (count - 1) / 2.f), 0.06f * i}, 0.3f, 20);
        return object->AddComponent<EmojiParticles>();
    }
};

TEST_F(StationPicture, StationsInTheirStatesAreLegible) {
    auto* camera = GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->SetMain(true);
    camera->SetOrthographicSize(3.4f);
    const Color floor{0.95f, 0.91f, 0.84f, 1};
    camera->SetBackgroundColor(floor);
    auto* backdrop = GameObject::Create("Backdrop");
    // The wall has order -20, lower than any other block here, so nothing is hidden by it.
    Block(backdrop, "Wall", {0, 2.6f}, {4, 1.8f}, {0.85f, 0.92f, 0.90f, 1}, -20,
          engine::SpriteShape::Rectangle);

    // Two columns and three rows, 2 units apart vertically. A counter is 1.5 wide, so the columns
    // cover -1.7 to -0.2 and 0.2 to 1.7 without touching. The labels and the pixel reads at the
    // end start from these same points, so a station can be moved here alone.
    const Vector2 grooming{-0.95f, 1.9f}, shower{0.95f, 1.9f}, surgery{-0.95f, -0.1f}, recovery{0.95f, -0.1f},
        shop{-0.95f, -2.1f}, terrarium{0.95f, -2.1f};

    // A grooming table at level 1, dirty after its uses: the dirt and its levels, the add-on dirt.
    auto* groomingStation = MakeStation<GroomingStation>("Grooming", services_.grooming.get(), 1);
    auto* groomingView = Station<GroomingView>("Grooming", grooming, {0.93f, 0.78f, 0.80f, 1}, "scissors");
    auto* addons =
        GameObject::Create("Addons", &groomingView->GetGameObject())->AddComponent<WorkstationAddons>();
    // Each name makes a list of its own with one add-on, and both stand at the same spot. The
    // index in the list is the level that shows it: plant is 0 and ribbon is 1, so this level 1
    // table must show the ribbon.
    for (const char* addon : {"plant", "ribbon"}) {
        auto* holder = GameObject::Create(addon, &addons->GetGameObject());
        Icon(holder, addon, {0.55f, 0.55f}, 0.4f, 6);
        addons->_addonList.push_back({{holder}});
    }
    auto* dirt = groomingView->GetGameObject().AddComponent<CleanableView>();
    dirt->_dirtView = GameObject::Create("DirtSign", &groomingView->GetGameObject());
    Icon(dirt->_dirtView, "dirt", {-0.52f, 0.52f}, 0.42f, 8);
    // The smudges run left to right at x -0.45, -0.03 and 0.39 and shrink in width from 0.26 to
    // 0.20. The first one's centre is where the last pixel check reads.
    for (int i = 0; i < 3; ++i) {
        auto* smudge =
            Block(&groomingView->GetGameObject(), "Smudge" + std::to_string(i), {-0.45f + 0.42f * i, -0.25f},
                  {0.26f - 0.03f * i, 0.16f}, {0.55f, 0.40f, 0.25f, 0.85f}, 3, engine::SpriteShape::Circle);
        // Hidden at the start, so a smudge seen in the picture was switched on by the dirt view
        // and not by this set-up.
        smudge->GetGameObject().SetActive(false);
        dirt->_dirtyLevels.push_back(&smudge->GetGameObject());
    }
    auto* addonDirt = Block(&groomingView->GetGameObject(), "AddonSmudge", {0.52f, 0.42f}, {0.3f, 0.2f},
                            {0.45f, 0.30f, 0.18f, 0.9f}, 9, engine::SpriteShape::Circle);
    addonDirt->GetGameObject().SetActive(false);
    dirt->_addonDirt = {{&addonDirt->GetGameObject(), 1}};
    // Both views are bound before the loop below finishes any service, so the dirt they show comes
    // from following the station as it is used.
    dirt->Bind(groomingStation);
    groomingView->Bind(groomingStation);
    while (!groomingStation->Cleanable()->IsDirty()) groomingStation->FinishService();

    // A shower past half time: drying.
    auto* showerStation = MakeStation<ShowerStation>("Shower", services_.shower.get());
    auto* showerView = Station<ShowerStationView>("Shower", shower, {0.70f, 0.85f, 0.92f, 1}, "shower");
    showerView->GetGameObject().AddComponent<ShowerStationSoundEffects>();
    showerView->_defaultServiceParticles = Sparkle(&showerView->GetGameObject(), "Foam", "soap", {0, 0.6f});
    showerView->_dryingParticles = Sparkle(&showerView->GetGameObject(), "Drying", "sweat", {0, 0.6f}, 3);
    // Bind comes after the particle fields are filled, as it does for every view here, so the view
    // has its effects before the first task begins.
    showerView->Bind(showerStation);
    // The pet lives as long as this local does. It must stay in scope until the frame is drawn,
    // since the station's container holds it during the wash.
    StationPet showered({services_.shower.get()}, "Showered");
    showerStation->PetContainer()->Store(showered.get());
    Icon(&showerView->GetGameObject(), "cat", {-0.45f, 0.45f}, 0.45f, 7);
    auto* showerTask = BeginTask(*showerStation);
    // The loop below works on this task, so a begin that failed has to end the test here. It then
    // runs until the view itself reports drying, which leaves the shower unfinished and its drying
    // effect on.
    ASSERT_NE(showerTask, nullptr);
    while (!showerView->IsDrying()) WorkFrame(showerTask);

    // A surgery under way behind its curtains.
    auto* surgeryStation = MakeStation<SurgeryStation>("Surgery", services_.surgery.get());
    auto* surgeryView =
        Station<SurgeryStationCapitalView>("Surgery", surgery, {0.86f, 0.90f, 0.96f, 1}, "stethoscope");
    surgeryView->GetGameObject().AddComponent<Voredude::Gameplay::SurgeryStationSoundEffects>();
    // Closing lowers the curtain by its own height: from 0.95 by 0.95 down to 0, centred on the
    // counter. At 1.6 wide it overlaps the 1.5 counter on both sides, and order 30 puts it in
    // front of everything else on this station except its own syringe.
    auto* curtain = Block(&surgeryView->GetGameObject(), "Curtain", {0, 0.95f}, {1.6f, 0.95f},
                          {0.55f, 0.72f, 0.66f, 1}, 30, engine::SpriteShape::Rectangle);
    // A child of the curtain, one order higher, so it comes down with the cloth and stays visible
    // on it.
    Icon(&curtain->GetGameObject(), "syringe", {0, 0}, 0.4f, 31);
    surgeryView->_curtainTransform = &curtain->GetGameObject();
    surgeryView->Bind(surgeryStation);
    StationPet patient({services_.surgery.get()}, "Patient");
    surgeryStation->PetContainer()->Store(patient.get());
    // This surgery is only begun and never worked on, so it stays in progress. The frames run for
    // the stations below also move its curtain, and the check before drawing confirms that it has
    // closed.
    ASSERT_NE(BeginTask(*surgeryStation), nullptr);

    // A recovery, its meter a third of the way.
    auto* recoveryStation = MakeStation<SurgeryStation>("Surgery", services_.surgery.get());
    auto* recoveryView = Station<SurgeryStationView>("Recovery", recovery, {0.86f, 0.90f, 0.96f, 1}, "bed");
    recoveryView->_recuperationParticles =
        Sparkle(&recoveryView->GetGameObject(), "Resting", "zzz", {0.45f, 0.5f}, 1);
    auto* meterObject = GameObject::Create("Meter", &recoveryView->GetGameObject());
    meterObject->SetLocalPosition({0, 0.75f, 0});
    // The back reaches 0.55 to each side of the meter's centre, so both meter pixels read later,
    // at -0.45 and 0.45, lie on it. The fill is one order higher and covers it as far as the
    // progress goes.
    Block(meterObject, "Back", {0, 0}, {1.1f, 0.2f}, {0.20f, 0.25f, 0.28f, 1}, 40);
    auto* fill = Block(meterObject, "Fill", {-0.5f, 0}, {1.0f, 0.12f}, {0.36f, 0.80f, 0.45f, 1}, 41);
    auto* meter = meterObject->AddComponent<TaskProgressMeter>();
    meter->_fill = fill;
    // Hidden until the view shows it for the recovery; IsShown is asserted before drawing.
    meterObject->SetActive(false);
    recoveryView->_taskMeter = meter;
    recoveryView->Bind(recoveryStation);
    StationPet recovering({services_.surgery.get()}, "Recovering");
    recoveryStation->PetContainer()->Store(recovering.get());
    Icon(&recoveryView->GetGameObject(), "dog", {-0.4f, 0.45f}, 0.45f, 7);
    // The surgery is completed by direct Perform calls without any frame passing. Its recovery
    // then advances with time alone, so the second loop only runs frames until the ratio reaches
    // 0.35.
    auto* operation = BeginTask(*recoveryStation);
    ASSERT_NE(operation, nullptr);
    while (operation->InProgress()) operation->Perform(1.f);
    while (recoveryStation->Recuperation()->Task()->ProgressRatio() < 0.35f) Frames(1);

    // A shop with one sale made.
    auto* shopObject = GameObject::Create("ShopStation");
    shopObject->AddComponent<Voredude::Gameplay::Workstations::Cleanable>();
    auto* shopStation = shopObject->AddComponent<ShopStation>();
    shopStation->SetQueue(GameObject::Create("Line")->AddComponent<PetShopQueue>());
    shopStation->SetDataSet(bundle_.Set("Shop"));
    shopStation->Setup(0);
    auto* shopView = Station<ShopView>("Shop", shop, {0.84f, 0.76f, 0.62f, 1}, "basket");
    Block(&shopView->GetGameObject(), "Shelf", {0, 0.42f}, {1.5f, 0.08f}, {0.55f, 0.40f, 0.28f, 1}, 4);
    auto* shelves = shopView->GetGameObject().AddComponent<RefillableView>();
    // The shelves stand at x -0.45 and 0.45, each with three sprites to switch between. After one
    // sale the first shelf is expected at index 1, its second sprite.
    for (int i = 0; i < 2; ++i) {
        auto* shelf = Icon(&shopView->GetGameObject(), "bone", {-0.45f + 0.9f * i, 0.6f}, 0.38f, 6);
        shelves->_refillableSprites.push_back(
            {shelf,
             {engine::EmojiSprites::Get("box"), engine::EmojiSprites::Get("bone"),
              engine::EmojiSprites::Get("cross")}});
    }
    shelves->Bind(shopStation);
    shopView->Bind(shopStation);
    // Performing the task's whole duration in one step completes a single sale. Both shop views
    // are already bound, so they take part in it.
    shopStation->Task()->Begin();
    shopStation->Task()->Perform(shopStation->Task()->Duration());

    // A terrarium whose door is opening.
    auto* terrariumObject = GameObject::Create("TerrariumStation");
    terrariumObject->AddComponent<GenericPetCushionSlotGroup>();
    auto* terrariumStation = terrariumObject->AddComponent<Terrarium>();
    terrariumStation->SetDataSet(bundle_.Set("Cushion"));
    terrariumStation->Setup(0);
    auto* terrariumView = Station<TerrariumView>("Terrarium", terrarium, {0.72f, 0.86f, 0.70f, 1}, "turtle");
    auto* glass = Block(&terrariumView->GetGameObject(), "Glass", {0, 0.55f}, {1.3f, 0.7f},
                        {0.62f, 0.84f, 0.90f, 0.75f}, 2);
    // The door slides from the glass's left half to its right edge.
    auto* track = GameObject::Create("DoorTrack", &terrariumView->GetGameObject());
    // The view moves the door by its local position, and the track supplies the starting offset.
    // At local x 0 the panel covers -0.61 to -0.19 of a glass that spans -0.65 to 0.65. Past local
    // x 0.9, the limit asserted below, its centre is beyond 0.5 and the panel reaches over the
    // right edge.
    track->SetLocalPosition({-0.4f, 0.55f, 0});
    auto* door = GameObject::Create("Door", track);
    Block(door, "Panel", {0, 0}, {0.42f, 0.66f}, {0.45f, 0.62f, 0.55f, 1}, 12);
    Icon(door, "door", {0, 0}, 0.35f, 13);
    (void)glass;
    terrariumView->bigDoor = door;
    terrariumView->Bind(terrariumStation);
    // The interaction is raised after Bind, because the bound view is what answers it by moving
    // the door. The two frames give it time to slide.
    terrariumStation->RaiseInteraction();
    Frames(2);  // open

    // One label under each station.
    auto* canvas = engine::ui::CreateCanvas("Labels", engine_.Scenes().ActiveScene(), 10);
    // The world point is turned into screen coordinates for the canvas. It lies 0.62 below the
    // station's centre, which is 0.22 under the lower edge of the 0.8 high counter.
    auto label = [&](Vector2 at, const std::string& text) {
        auto p = camera->WorldToScreenPoint({at.x, at.y - 0.62f, 0});
        Kit::Label(Kit::Place(&canvas->GetGameObject(), text, {0, 0}, {480, 56}, {p.x, p.y}), text, 38,
                   Kit::kInk, true);
    };
    label(grooming, "Grooming: dirty");
    label(shower, "Shower: drying");
    label(surgery, "Surgery: operating");
    label(recovery, "Recovery");
    label(shop, "Shop: 1 sold");
    label(terrarium, "Terrarium: door open");

    // The states the picture must show.
    ASSERT_TRUE(dirt->_dirtView->ActiveSelf());
    ASSERT_TRUE(addonDirt->GetGameObject().ActiveSelf());
    ASSERT_TRUE(addons->_addonList[1].Addons[0]->ActiveSelf());
    ASSERT_TRUE(showerView->_dryingParticles->IsEmitting());
    ASSERT_TRUE(surgeryView->CurtainsClosed());
    ASSERT_TRUE(meter->IsShown());
    ASSERT_EQ(shelves->_refillableSprites[0].CurrentIndex, 1);
    ASSERT_GT(door->LocalPosition().x, 0.9f);

    engine::OffscreenRenderer renderer;
    engine::RenderSystem::DrawFrame(renderer);
    // The picture goes into the directory that holds the executable, not the current working
    // directory.
    const auto path = std::filesystem::path(PETSHOP_EXECUTABLE).parent_path() / "station-views.png";
    ASSERT_TRUE(renderer.SavePng(path.string()));
    std::printf("station views: %s\n", path.string().c_str());

    // Reads the frame already drawn, so it can only be used after DrawFrame. The render position
    // is cut down to whole pixels.
    auto pixel = [&](Vector2 world) {
        auto p = camera->WorldToRender(world);
        return renderer.ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // The closed curtain covers the surgery table; the meter's fill is green over its left third.
    Color overTable = pixel({surgery.x - 0.6f, surgery.y + 0.25f});
    EXPECT_NEAR(overTable.g, 0.72f, 0.05f);
    // Both channels are needed: the floor also has a green above 0.7, and only its red of 0.95
    // tells it from the fill's 0.36.
    Color fillLeft = pixel({recovery.x - 0.45f, recovery.y + 0.75f});
    EXPECT_GT(fillLeft.g, 0.7f);
    EXPECT_LT(fillLeft.r, 0.5f);
    // The back's green is 0.25, against 0.80 for the fill and 0.91 for the floor, so this fails
    // both for a full meter and for a missing one.
    Color fillRight = pixel({recovery.x + 0.45f, recovery.y + 0.75f});
    EXPECT_LT(fillRight.g, 0.4f) << "the rest of the bar is its dark back";
    // The dirt smudges lie on the grooming table.
    Color smudge = pixel({grooming.x - 0.45f, grooming.y - 0.25f});
    EXPECT_LT(smudge.b, 0.5f);
}

}  // namespace
