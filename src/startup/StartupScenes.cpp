/*
 * Turns scene names into builder functions and holds two of those builders, for the boot scene and
 * for the consent screen. Registering stores the functions under their names, so a scene's objects
 * are made when its builder is called, not during registration. The boot builder creates the
 * screen service, the dialogue objects and then the start-up object, whose fields it fills with
 * pointers to screen data. Those pointers lead to the title, consent, save-choice and loading
 * screens that the start-up object opens later by name. The order inside the boot builder matters,
 * because the start-up object looks for services made before it.
 */
#include "startup/StartupScenes.h"

#include "economy/dailybonus/DailyBonusScreen.h"
#include "economy/timedbonus/TimedBonusSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "narrative/dialogue/DialogueSystem.h"
#include "narrative/dialogue/DialogueViewTemplates.h"
#include "narrative/idletutorials/IdleTutorialRegistration.h"
#include "narrative/tutorials/GameplayTutorialProvider.h"
#include "persistence/DatabaseProvider.h"
#include "services/consent/TermsScreen.h"
#include "services/dlc/ui/DLCScreenScenes.h"
#include "services/survey/game/SurveyServiceWrapper.h"
#include "startup/IdleScenes.h"
#include "startup/QuitGame.h"
#include "startup/ServicesInitializator.h"
#include "startup/StartupManager.h"
#include "ui/framework/screens/FrameworkScreenScenes.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/screens/UISystem.h"
#include "ui/idle/front/FrontScreenScenes.h"
#include "ui/idle/front/InitialScreen.h"
#include "ui/idle/front/SaveDetectedScreen.h"
#include "ui/idle/rescue/RescueDialogueViews.h"
#include "ui/idle/settings/SettingsScreenScenes.h"
#include "ui/idle/store/StoreScreenScenes.h"
#include "ui/level/screens/LevelScreenScenes.h"

namespace Voredude::Master::Startup {

namespace {

using Kit = UI::ScreenLayoutKit;
using engine::GameObject;
using engine::Scene;

// The consent screen sits above the title, below the dialogs.
constexpr int kTermsSortingOrder = 400;

// The screens of start-up name their scenes here rather than in asset files.
const UI::ScreenData& InitialScreenData() {
    // The start-up object keeps a raw pointer to this data and outlives the boot scene, so the
    // data is a function-local static: built on the first call and alive until the process ends.
    // The two functions below follow the same rule.
    static const UI::ScreenData data{Idle::UI::InitialScreen::SceneName};
    return data;
}
const UI::ScreenData& SaveDetectedScreenData() {
    static const UI::ScreenData data{UI::Screens::SaveDetectedScreen::SceneName};
    return data;
}
const UI::ScreenData& TermsScreenData() {
    static const UI::ScreenData data{GDPR::TermsScreen::SceneName};
    return data;
}

// Finds the text inside a pill button so that the screen can set its caption. Nothing is checked
// for null: the button must have a child named "Label" that carries a Text component.
engine::ui::Text* LabelOf(engine::ui::Button* button) {
    return button->GetGameObject().Find("Label")->GetComponent<engine::ui::Text>();
}

void BuildTermsScreen(Scene& scene) {
    auto [root, screen] =
        Kit::ScreenRoot<GDPR::TermsScreen>(scene, GDPR::TermsScreen::SceneName, kTermsSortingOrder);
    // The dim layer takes every tap outside the panel: the player must choose.
    auto* panel = Kit::PopupPanel(root, {940, 1180});
    GameObject* p = &panel->GetGameObject();
    // The captions start empty here and on the buttons below. The screen reaches them through
    // these pointers, so a label that is not assigned here cannot be filled by it.
    screen->_titleLabel =
        Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {840, 140}, {0, -110}), "", 64, Kit::kInk, true);
    screen->_bodyLabel =
        Kit::Label(Kit::Place(p, "Body", {0.5f, 0.5f}, {820, 480}, {0, 170}), "", 42, Kit::kInk);
    screen->_privacyPolicyButton = Kit::PillButton(p, "PrivacyPolicyButton", "", {0.5f, 0}, {620, 110},
                                                   {0, 430}, Kit::kMist, Kit::kDeepTeal);
    // Refuse and accept have the same size and mirrored offsets. Their positions are 430 apart and
    // each is 400 wide, which leaves a gap of 30 and a row of 830 inside the panel's 940.
    screen->_refuseButton =
        Kit::PillButton(p, "RefuseButton", "", {0.5f, 0}, {400, 150}, {-215, 160}, Kit::kStone, Kit::kPaper);
    screen->_acceptButton =
        Kit::PillButton(p, "AcceptButton", "", {0.5f, 0}, {400, 150}, {215, 160}, Kit::kLeaf, Kit::kPaper);
    screen->_privacyPolicyLabel = LabelOf(screen->_privacyPolicyButton);
    screen->_refuseLabel = LabelOf(screen->_refuseButton);
    screen->_acceptLabel = LabelOf(screen->_acceptButton);
    // Activation comes last, when the label and button pointers are set, so code that runs as the
    // screen wakes finds them filled.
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
    // The object is switched off before the component is added, so StartupManager cannot start
    // while its screen pointers are still null. Switching it on again must stay the last step.
    startup->SetActive(false);
    auto* manager = startup->AddComponent<StartupManager>();
    manager->_initialScreenData = &InitialScreenData();
    manager->_gdprScreenData = &TermsScreenData();
    manager->_saveConflictScreen = &SaveDetectedScreenData();
    // Unlike the three screens above, the loading screen's data is loaded from an asset.
    manager->_loadingScreen = UI::ScreenData::Load(UI::Screens::FrameworkScreenScenes::LoadingScreenAsset);
    // The same constant names the scene in Register, so the name that Play loads and the
    // registered name cannot drift apart.
    manager->_mainScene = StartupScenes::Main;
    startup->SetActive(true);
}

}  // namespace

void StartupScenes::Register() {
    UI::Screens::FrameworkScreenScenes::Register();
    Gameplay::UI::LevelScreenScenes::Register();
    DownloadableContent::UI::DLCScreenScenes::Register();
    Survey::SurveyScreen::RegisterScene();
    Dialogues::DialogueViewTemplates::RegisterScene();
    Tutorials::RegisterIdleTutorialKinds();
    Idle::Rescue::View::RegisterRescueDialogueKinds();
    // Only the function's address is handed over here. BuildBoot itself runs when the scene is
    // built, so the registrations after this line are still in time for it.
    engine::SceneRegistry::Register(Boot, &BuildBoot);
    Idle::UI::FrontScreenScenes::Register();
    Idle::UI::SettingsScreenScenes::Register();
    Idle::UI::Store::StoreScreenScenes::Register();
    engine::SceneRegistry::Register(GDPR::TermsScreen::SceneName, &BuildTermsScreen);
    // Inside this member function the plain name QuitGame is the scene-name constant, while
    // Base::QuitGame is the component placed in the scene.
    engine::SceneRegistry::Register(QuitGame, [](Scene& scene) {
        GameObject::Create("QuitGame", scene)->AddComponent<Base::QuitGame>();
    });
    // The game scene is the pet-shop map; its shops' scenes are registered as it is built.
    IdleScenes::RegisterScreens();
    engine::SceneRegistry::Register(Idle::DailyLoginBonus::DailyBonusScreen::SceneName,
                                    &Idle::DailyLoginBonus::DailyBonusScreen::Build);
    engine::SceneRegistry::Register(Main, [](Scene& scene) {
        // The timed bonuses run out by the clock in the game scene, during levels as well.
        TimedBonus::TimedBonusSystem::Create(scene);
        IdleScenes::BuildMain(scene);
    });
}

}  // namespace Voredude::Master::Startup
