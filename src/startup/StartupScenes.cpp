#include "startup/StartupScenes.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "narrative/dialogue/DialogueSystem.h"
#include "narrative/dialogue/DialogueViewTemplates.h"
#include "narrative/tutorials/GameplayTutorialProvider.h"
#include "narrative/tutorials/TutorialRegistration.h"
#include "persistence/DatabaseProvider.h"
#include "services/consent/TermsScreen.h"
#include "services/dlc/ui/DLCScreenScenes.h"
#include "startup/PlainInitialScreen.h"
#include "startup/PlainSaveDetectedScreen.h"
#include "startup/QuitGame.h"
#include "startup/ServicesInitializator.h"
#include "startup/StartupManager.h"
#include "ui/framework/screens/FrameworkScreenScenes.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/screens/UISystem.h"
#include "ui/launcher/PlainLevelEndScreen.h"
#include "ui/launcher/PlainLevelLauncher.h"
#include "ui/level/screens/LevelScreenScenes.h"

namespace Voredude::Master::Startup {

namespace {

using Kit = UI::ScreenLayoutKit;
using engine::GameObject;
using engine::Scene;

// The title sits under everything else; the consent screen above it, below the dialogs.
constexpr int kInitialSortingOrder = 0;
constexpr int kTermsSortingOrder = 400;
// The save choice opens while Play's loading screen (1000) is up, and must be above it.
constexpr int kSaveDetectedSortingOrder = 1100;

// The screens of start-up name their scenes here rather than in asset files.
const UI::ScreenData& InitialScreenData() {
    static const UI::ScreenData data{PlainInitialScreen::SceneName};
    return data;
}
const UI::ScreenData& SaveDetectedScreenData() {
    static const UI::ScreenData data{PlainSaveDetectedScreen::SceneName};
    return data;
}
const UI::ScreenData& TermsScreenData() {
    static const UI::ScreenData data{GDPR::TermsScreen::SceneName};
    return data;
}

// The root of a screen scene, inactive until its fields are set.
template <typename TScreen>
std::pair<GameObject*, TScreen*> ScreenRoot(Scene& scene, const char* name, int sortingOrder) {
    auto* canvas = engine::ui::CreateCanvas(name, scene, sortingOrder);
    GameObject* root = &canvas->GetGameObject();
    root->SetActive(false);
    auto* group = root->AddComponent<engine::ui::CanvasGroup>();
    auto* screen = root->AddComponent<TScreen>();
    screen->_graphicRaycaster = root->GetComponent<engine::ui::GraphicRaycaster>();
    screen->_canvasGroup = group;
    return {root, screen};
}

engine::ui::Text* LabelOf(engine::ui::Button* button) {
    return button->GetGameObject().Find("Label")->GetComponent<engine::ui::Text>();
}

void BuildInitialScreen(Scene& scene) {
    auto [root, screen] =
        ScreenRoot<PlainInitialScreen>(scene, PlainInitialScreen::SceneName, kInitialSortingOrder);
    Kit::Panel(Kit::Fill(root, "Background"), Kit::kMist);
    Kit::Panel(Kit::Place(root, "Sun", {0.5f, 0.5f}, {620, 620}, {0, 380}), Kit::kSun, 310);
    Kit::Label(Kit::Place(root, "Title", {0.5f, 0.5f}, {1000, 200}, {0, 380}), "Pet Shop", 130, Kit::kInk,
               true);
    screen->_playButton =
        Kit::PillButton(root, "PlayButton", "Play", {0.5f, 0}, {520, 170}, {0, 420}, Kit::kLeaf, Kit::kPaper);
    root->SetActive(true);
}

void BuildTermsScreen(Scene& scene) {
    auto [root, screen] =
        ScreenRoot<GDPR::TermsScreen>(scene, GDPR::TermsScreen::SceneName, kTermsSortingOrder);
    // The dim layer takes every tap outside the panel: the player must choose.
    Kit::Panel(Kit::Fill(root, "Dim"), {0.03f, 0.06f, 0.08f, 0.62f});
    auto* panel = Kit::Place(root, "Panel", {0.5f, 0.5f}, {940, 1180});
    Kit::Panel(panel, Kit::kPaper, 56);
    GameObject* p = &panel->GetGameObject();
    screen->_titleLabel =
        Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {840, 140}, {0, -110}), "", 64, Kit::kInk, true);
    screen->_bodyLabel =
        Kit::Label(Kit::Place(p, "Body", {0.5f, 0.5f}, {820, 480}, {0, 170}), "", 42, Kit::kInk);
    screen->_privacyPolicyButton = Kit::PillButton(p, "PrivacyPolicyButton", "", {0.5f, 0}, {620, 110},
                                                   {0, 430}, Kit::kMist, Kit::kDeepTeal);
    screen->_refuseButton =
        Kit::PillButton(p, "RefuseButton", "", {0.5f, 0}, {400, 150}, {-215, 160}, Kit::kStone, Kit::kPaper);
    screen->_acceptButton =
        Kit::PillButton(p, "AcceptButton", "", {0.5f, 0}, {400, 150}, {215, 160}, Kit::kLeaf, Kit::kPaper);
    screen->_privacyPolicyLabel = LabelOf(screen->_privacyPolicyButton);
    screen->_refuseLabel = LabelOf(screen->_refuseButton);
    screen->_acceptLabel = LabelOf(screen->_acceptButton);
    root->SetActive(true);
}

void BuildSaveDetectedScreen(Scene& scene) {
    auto [root, screen] = ScreenRoot<PlainSaveDetectedScreen>(scene, PlainSaveDetectedScreen::SceneName,
                                                              kSaveDetectedSortingOrder);
    Kit::Panel(Kit::Fill(root, "Dim"), {0.03f, 0.06f, 0.08f, 0.62f});
    auto* panel = Kit::Place(root, "Panel", {0.5f, 0.5f}, {960, 1100});
    Kit::Panel(panel, Kit::kPaper, 56);
    GameObject* p = &panel->GetGameObject();
    Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {880, 140}, {0, -100}), "Which save do you want to keep?",
               54, Kit::kInk, true);
    // Two cards side by side, each with its button below.
    auto card = [&](const char* name, const char* heading, float x) {
        auto* rect = Kit::Place(p, name, {0.5f, 0.5f}, {420, 560}, {x, 60});
        Kit::Panel(rect, Kit::kMist, 36);
        GameObject* c = &rect->GetGameObject();
        Kit::Label(Kit::Place(c, "Heading", {0.5f, 1}, {380, 100}, {0, -70}), heading, 46, Kit::kDeepTeal,
                   true);
        return Kit::Label(Kit::Place(c, "Details", {0.5f, 0.5f}, {380, 300}, {0, -30}), "", 40, Kit::kInk);
    };
    screen->_deviceSaveText = card("DeviceCard", "This device", -225);
    screen->_cloudSaveText = card("CloudCard", "Cloud", 225);
    screen->_deviceConfirmButton = Kit::PillButton(p, "DeviceConfirmButton", "Keep this one", {0.5f, 0},
                                                   {400, 150}, {-225, 140}, Kit::kTeal, Kit::kPaper);
    screen->_cloudConfirmButton = Kit::PillButton(p, "CloudConfirmButton", "Take this one", {0.5f, 0},
                                                  {400, 150}, {225, 140}, Kit::kLeaf, Kit::kPaper);
    root->SetActive(true);
}

void BuildBoot(Scene& scene) {
    // The screen service first: it registers itself when created, before the start-up object
    // starts and looks for it.
    GameObject::Create("UISystem", scene)->AddComponent<UI::UISystem>();
    // The dialogue service and the level-tutorial lookup live for the whole game.
    auto* dialogues = GameObject::Create("DialogueSystem", scene);
    dialogues->AddComponent<Dialogues::DialogueSystem>();
    dialogues->AddComponent<Tutorials::GameplayTutorialProvider>();
    auto* startup = GameObject::Create("StartupManager", scene);
    startup->SetActive(false);
    auto* manager = startup->AddComponent<StartupManager>();
    manager->_initialScreenData = &InitialScreenData();
    manager->_gdprScreenData = &TermsScreenData();
    manager->_saveConflictScreen = &SaveDetectedScreenData();
    manager->_loadingScreen = UI::ScreenData::Load(UI::Screens::FrameworkScreenScenes::LoadingScreenAsset);
    manager->_mainScene = StartupScenes::Main;
    startup->SetActive(true);
}

}  // namespace

void StartupScenes::Register() {
    UI::Screens::FrameworkScreenScenes::Register();
    Gameplay::UI::LevelScreenScenes::Register();
    DownloadableContent::UI::DLCScreenScenes::Register();
    Dialogues::DialogueViewTemplates::RegisterScene();
    Tutorials::RegisterTutorialKinds();
    engine::SceneRegistry::Register(Boot, &BuildBoot);
    engine::SceneRegistry::Register(PlainInitialScreen::SceneName, &BuildInitialScreen);
    engine::SceneRegistry::Register(GDPR::TermsScreen::SceneName, &BuildTermsScreen);
    engine::SceneRegistry::Register(PlainSaveDetectedScreen::SceneName, &BuildSaveDetectedScreen);
    engine::SceneRegistry::Register(QuitGame, [](Scene& scene) {
        GameObject::Create("QuitGame", scene)->AddComponent<Base::QuitGame>();
    });
    // Until the pet-shop map is built, the game scene holds the plain level launcher.
    engine::SceneRegistry::Register(UI::Launcher::PlainLevelEndScreen::SceneName,
                                    &UI::Launcher::PlainLevelEndScreen::Build);
    engine::SceneRegistry::Register(Main, [](Scene& scene) {
        auto* provider = Base::ServicesInitializator::SaveDatabaseProvider();
        UI::Launcher::PlainLevelLauncher::Create(scene, provider ? &provider->GetDatabase(false) : nullptr);
    });
}

}  // namespace Voredude::Master::Startup
