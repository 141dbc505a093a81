/*
 * Builds the loading screen and the confirmation dialog in code and registers their builders by
 * scene name. A builder gets a root and its screen component from the layout kit, places the
 * nodes, stores pointers to them in the screen's fields and activates the root last. The loading
 * screen also receives shared pet data, whose references draw simple figures only when they are
 * asked for. The dialog's entry signals are connected to localization components on its labels,
 * which is how its setters reach the visible texts.
 */
#include "ui/framework/screens/FrameworkScreenScenes.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/localization/LocalizationComponent.h"
#include "ui/framework/screens/BuyCurrencyScreen.h"
#include "ui/framework/screens/CertainScreen.h"
#include "ui/framework/screens/LoadingScreen.h"
#include "ui/framework/screens/LoadingScreenPetData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"

namespace Voredude::UI::Screens {

using namespace engine;
using namespace engine::ui;
using Kit = Voredude::UI::ScreenLayoutKit;

namespace {

// Loading sits above every other screen; dialogs above the HUDs and popups.
constexpr int kLoadingSortingOrder = 1000;
constexpr int kDialogSortingOrder = 500;

// StyleOf fills this by position, so a change in the order of the fields must be made there too.
// The accent colours both the ears and the nose.
struct FigureStyle {
    Color body, head, accent;
    Vector2 bodySize, headSize;
    float headRadius;
    Vector2 earSize;
};

FigureStyle StyleOf(FrameworkScreenScenes::PetFigure kind) {
    switch (kind) {
        case FrameworkScreenScenes::PetFigure::Bird:
            return {{0.98f, 0.82f, 0.30f, 1},
                    {0.98f, 0.86f, 0.40f, 1},
                    {0.95f, 0.52f, 0.22f, 1},
                    {120, 100},
                    {86, 86},
                    43,
                    {34, 22}};
        case FrameworkScreenScenes::PetFigure::Cat:
            return {{0.96f, 0.62f, 0.32f, 1},
                    {0.98f, 0.70f, 0.40f, 1},
                    {0.80f, 0.42f, 0.20f, 1},
                    {130, 110},
                    {96, 90},
                    40,
                    {28, 34}};
        case FrameworkScreenScenes::PetFigure::Rodent:
            return {{0.72f, 0.62f, 0.56f, 1},
                    {0.80f, 0.70f, 0.64f, 1},
                    {0.95f, 0.66f, 0.70f, 1},
                    {110, 84},
                    {80, 76},
                    38,
                    {30, 30}};
        case FrameworkScreenScenes::PetFigure::Dog:
            return {{0.62f, 0.44f, 0.30f, 1},
                    {0.70f, 0.52f, 0.36f, 1},
                    {0.40f, 0.27f, 0.18f, 1},
                    {140, 116},
                    {100, 94},
                    42,
                    {30, 50}};
    }
    return {};
}

GameObject* BuildFigure(FrameworkScreenScenes::PetFigure kind, GameObject* parent) {
    // Indexed by the enum's value, so the order must match PetFigure: Bird 0, Cat 1, Rodent 2, Dog
    // 3.
    static const char* names[] = {"Bird", "Cat", "Rodent", "Dog"};
    FigureStyle s = StyleOf(kind);
    auto* root = CreateRect(names[static_cast<int>(kind)], parent);
    root->SetSizeDelta({180, 220});
    auto* go = &root->GetGameObject();
    Kit::Panel(Kit::Place(go, "Shadow", {0.5f, 0}, {150, 20}, {0, 12}), {0, 0, 0, 0.18f}, 10);
    Kit::Panel(Kit::Place(go, "Body", {0.5f, 0}, s.bodySize, {0, 20 + s.bodySize.y / 2}), s.body, 36);
    // The body starts 20 above the root's lower edge, and the head overlaps it by 14 so that no
    // gap shows at the neck. For the bird the head's centre lies at 20 + 100 + 43 - 14 = 149,
    // which puts its lower edge at 106 while the body ends at 120.
    float headY = 20 + s.bodySize.y + s.headSize.y / 2 - 14;
    // Lines the outer edge of each ear up with the side of the head: for the bird 43 - 17 = 26,
    // and 26 + 17 is the head's half width again.
    float earX = s.headSize.x / 2 - s.earSize.x / 2;
    // Ear centres sit 4 below the top of the head, at 149 + 43 - 4 = 188 for the bird, so the ears
    // stick out above it.
    float earY = headY + s.headSize.y / 2 - 4;
    Kit::Panel(Kit::Place(go, "EarLeft", {0.5f, 0}, s.earSize, {-earX, earY}), s.accent, s.earSize.x / 2);
    Kit::Panel(Kit::Place(go, "EarRight", {0.5f, 0}, s.earSize, {earX, earY}), s.accent, s.earSize.x / 2);
    auto* head = Kit::Place(go, "Head", {0.5f, 0}, s.headSize, {0, headY});
    Kit::Panel(head, s.head, s.headRadius);
    // Face parts are children of the head, so their offsets count from its centre and need no
    // change for the different body heights.
    Kit::Panel(Kit::Place(&head->GetGameObject(), "EyeLeft", {0.5f, 0.5f}, {14, 14}, {-18, 8}), Kit::kInk, 7);
    Kit::Panel(Kit::Place(&head->GetGameObject(), "EyeRight", {0.5f, 0.5f}, {14, 14}, {18, 8}), Kit::kInk, 7);
    Kit::Panel(Kit::Place(&head->GetGameObject(), "Nose", {0.5f, 0.5f}, {18, 12}, {0, -12}), s.accent, 6);
    // Figures are pictures only: they never take taps.
    std::vector<Graphic*> graphics;
    go->GetComponentsInChildren<Graphic>(graphics, true);
    for (auto* g : graphics) g->SetRaycastTarget(false);
    return go;
}

ObjectTemplateReference FigureReference(FrameworkScreenScenes::PetFigure kind, const char* asset) {
    // Holds a recipe, not a figure: the lambda keeps the kind by value and makes the template when
    // called, and that template builds the objects once it is given a parent.
    return {"ui", asset, [kind] { return FrameworkScreenScenes::MakePetFigure(kind); }};
}

// The self-localizing label on the text's object: a missing entry is logged and leaves the
// designer text.
Localization::LocalizationComponent* Localized(Text* text) {
    return text->GetGameObject().AddComponent<Localization::LocalizationComponent>();
}

}  // namespace

ObjectTemplate FrameworkScreenScenes::MakePetFigure(PetFigure kind) {
    return [kind](GameObject* parent) { return BuildFigure(kind, parent); };
}

LoadingScreenPetData& FrameworkScreenScenes::DefaultPetData() {
    // Built on the first call and shared by later ones. The reference returned is not const, so a
    // change made through it reaches each loading screen that points to this data.
    static LoadingScreenPetData data = [] {
        LoadingScreenPetData d;
        d._birdReference = FigureReference(PetFigure::Bird, "LoadingPetBird");
        d._catReference = FigureReference(PetFigure::Cat, "LoadingPetCat");
        d._rodentReference = FigureReference(PetFigure::Rodent, "LoadingPetRodent");
        d._dogReference = FigureReference(PetFigure::Dog, "LoadingPetDog");
        return d;
    }();
    return data;
}

void FrameworkScreenScenes::Register() {
    SceneRegistry::Register(LoadingScreenScene, &BuildLoadingScreen);
    SceneRegistry::Register(CertainScreenScene, &BuildCertainScreen);
    PurchaseScreenScenes::Register();
}

void FrameworkScreenScenes::BuildLoadingScreen(Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<LoadingScreen>(scene, LoadingScreenScene, kLoadingSortingOrder);

    // Background: a deep band at the bottom under the bar, the brighter sky above.
    Kit::Panel(Kit::Fill(root, "Background"), Kit::kTeal);
    auto* ground = Kit::Place(root, "Ground", {0.5f, 0}, {1080, 760}, {0, 380});
    Kit::Panel(ground, Kit::kDeepTeal);
    Kit::Panel(Kit::Place(root, "Glow", {0.5f, 0.5f}, {760, 760}, {0, 260}), {1, 1, 1, 0.07f}, 380);

    Kit::Label(Kit::Place(root, "Title", {0.5f, 0.5f}, {960, 140}, {0, 520}), "Loading", 96, Kit::kPaper,
               true);

    // The pets stand in a row on the horizon.
    auto* pets = Kit::Place(root, "Pets", {0.5f, 0}, {880, 240}, {0, 770 + 120});
    // The row arranges the figures but leaves their own size of 180 by 220 alone. Four of them
    // with three gaps of 20 take 4 * 180 + 60 = 780 of the 880 available.
    auto* row = pets->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    row->SetSpacing(20);
    row->SetChildAlignment(TextAnchor::LowerCenter);
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);

    // Progress bar: a dark track with a rounded fill growing from the left.
    auto* track = Kit::Place(root, "ProgressBar", {0.5f, 0}, {840, 72}, {0, 420});
    Kit::Panel(track, {0.05f, 0.17f, 0.19f, 1}, 36);
    // An inset of 8 on each side leaves 824 by 56 of the 840 by 72 track, so a radius of 28 gives
    // the fill fully round ends, as 36 does for the track.
    auto* fillRect = CreateRect("Fill", &track->GetGameObject());
    fillRect->Stretch();
    fillRect->SetOffsetMin({8, 8});
    fillRect->SetOffsetMax({-8, -8});
    auto* fill = Kit::Panel(fillRect, Kit::kSun, 28);
    fill->SetType(ImageType::Filled);
    fill->SetFillMethod(FillMethod::Horizontal);
    fill->SetFillOrigin(static_cast<int>(OriginHorizontal::Left));
    fill->SetFillAmount(0);

    auto* percentage = Kit::Label(Kit::Place(root, "Percentage", {0.5f, 0}, {600, 90}, {0, 540}), "0 %", 60,
                                  Kit::kPaper, true);
    auto* userId =
        Kit::Label(Kit::Place(root, "UserId", {0.5f, 0}, {1000, 60}, {0, 90}), "", 30, Kit::kMist, false);

    screen->_fill = fill;
    screen->_petGroup = &pets->GetGameObject();
    screen->_data = &DefaultPetData();
    screen->_percentageText = percentage;
    screen->_userIdText = userId;
    // Comes last so that whatever runs on activation finds the fields above already set.
    root->SetActive(true);
}

void FrameworkScreenScenes::BuildCertainScreen(Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<CertainScreen>(scene, CertainScreenScene, kDialogSortingOrder);

    // The dim layer takes every tap outside the dialog, so nothing below reacts.
    Kit::Shade(root);

    auto* panel = Kit::Place(root, "Panel", {0.5f, 0.5f}, {900, 800});
    Kit::Panel(panel, Kit::kPaper, 56);
    GameObject* p = &panel->GetGameObject();
    // The header reaches 170 down from the panel's top edge. The strip placed after it covers 110
    // to 170, and its height of 60 is enough to hide the header's lower rounding of 56.
    Kit::Panel(Kit::Place(p, "Header", {0.5f, 1}, {900, 170}, {0, -85}), Kit::kMist, 56);
    // Squares the header's lower corners where it meets the body.
    Kit::Panel(Kit::Place(p, "HeaderEdge", {0.5f, 1}, {900, 60}, {0, -140}), Kit::kMist);

    auto* title = Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {800, 130}, {0, -90}), "Are you sure?", 64,
                             Kit::kInk, true);
    auto* description =
        Kit::Label(Kit::Place(p, "Description", {0.5f, 0.5f}, {780, 340}, {0, 30}), "", 44, Kit::kInk, false);

    auto* cancel = Kit::PillButton(p, "CancelButton", "No", {0.5f, 0}, {360, 140}, {-200, 130}, Kit::kStone,
                                   Kit::kPaper);
    auto* confirm = Kit::PillButton(p, "ConfirmButton", "Yes", {0.5f, 0}, {360, 140}, {200, 130}, Kit::kLeaf,
                                    Kit::kPaper);

    screen->_titleText = title;
    screen->_descriptionText = description;
    screen->_cancelButton = cancel;
    screen->_confirmButton = confirm;

    // The designer's wiring of the entry events to the labels' localized texts.
    auto* titleLabel = Localized(title);
    auto* descriptionLabel = Localized(description);
    auto* confirmLabel = Localized(confirm->GetGameObject().Find("Label")->GetComponent<Text>());
    auto* cancelLabel = Localized(cancel->GetGameObject().Find("Label")->GetComponent<Text>());
    // The event is taken by reference because the connection has to be made on the screen's own
    // signal. The label is captured as a plain pointer, so it must stay alive for as long as the
    // screen can emit.
    auto wire = [](CertainScreen::EntryEvent& event, Localization::LocalizationComponent* label) {
        event.Connect([label](const std::string& table, const std::string& entry) {
            label->SetTableReference(table, entry);
        });
    };
    wire(screen->OnChangeTitleEntry, titleLabel);
    wire(screen->OnChangeDescriptionEntry, descriptionLabel);
    wire(screen->OnChangeConfirmButtonEntry, confirmLabel);
    wire(screen->OnChangeCancelButtonEntry, cancelLabel);
    root->SetActive(true);
}

}  // namespace Voredude::UI::Screens
