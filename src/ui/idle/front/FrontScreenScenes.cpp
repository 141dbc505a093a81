/*
 * Builds the front scenes in code: the initial screen with its play, login and survey buttons, and
 * the login popup. Register files each builder under its screen's scene name, and a builder then
 * creates the root, lays out the widgets and stores them in the screen's fields. The small helpers
 * at the top make localized buttons and sprite glyphs for both. Each builder switches its root on
 * as its last step, once those fields are set.
 */
#include "ui/idle/front/FrontScreenScenes.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/survey/game/SurveyServiceWrapper.h"
#include "ui/framework/screens/CloseScreenButton.h"
#include "ui/framework/screens/LocalizedEntryLabel.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/buttons/CostButton.h"
#include "ui/idle/front/InitialScreen.h"
#include "ui/idle/front/LoginScreen.h"
#include "ui/idle/front/SaveDetectedScreen.h"

namespace Voredude::Idle::UI {

namespace {

using Kit = Voredude::UI::ScreenLayoutKit;
using engine::GameObject;
using engine::Scene;
using engine::Vector2;
using engine::ui::Text;

// The text follows the table's entry in the player's language; `text` is the designer's wording.
Text* Localized(Text* label, const char* entry) {
    // Returns the label it was given, so the call can wrap a label as it is created. Texts that
    // don't pass through here, such as the "Pet Shop" title, have no table entry attached.
    label->GetGameObject().AddComponent<Voredude::UI::LocalizedEntryLabel>()->SetTableReference(
        FrontScreenScenes::Table, entry);
    return label;
}

Text* LabelOf(engine::ui::Button* button) {
    // Relies on the button having a child named "Label" with a Text on it; neither step is checked
    // for null, so a renamed child would crash the building of the scene.
    return button->GetGameObject().Find("Label")->GetComponent<Text>();
}

// The entry is the key in the front screens' table, and the text is the wording the button is
// created with. The sound is the general one unless the caller picks another, as the play button
// does.
engine::ui::Button* Pill(GameObject* parent, const char* name, const char* entry, const char* text,
                         Vector2 anchor, Vector2 size, Vector2 offset, engine::Color color,
                         Voredude::UI::ButtonSound sound = Voredude::UI::ButtonSound::General) {
    auto* button = Kit::PillButton(parent, name, text, anchor, size, offset, color, Kit::kPaper, sound);
    Localized(LabelOf(button), entry);
    return button;
}

Text* Glyph(GameObject* parent, const char* name, const char* glyph, float size, Vector2 anchor,
            Vector2 offset) {
    // The glyph is drawn as text at 80 percent of its box, so a 160 box gets a font size of 128.
    auto* label = Kit::Label(Kit::Place(parent, name, anchor, {size, size}, offset),
                             std::string("<sprite name=\"") + glyph + "\">", size * 0.8f, Kit::kInk);
    // Without rich text the label would show the sprite tag itself instead of the picture.
    label->SetRichText(true);
    return label;
}

void BuildInitialScreen(Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<InitialScreen>(scene, InitialScreen::SceneName,
                                                         FrontScreenScenes::InitialSortingOrder);
    Kit::Panel(Kit::Fill(root, "Background"), Kit::kMist);
    // The last argument is half the side, 620 / 2 = 310, which rounds the square into a disc. The
    // bubble and the badge below use half their height in the same way.
    Kit::Panel(Kit::Place(root, "Sun", {0.5f, 0.5f}, {620, 620}, {0, 380}), Kit::kSun, 310);
    Kit::Label(Kit::Place(root, "Title", {0.5f, 0.5f}, {1000, 200}, {0, 380}), "Pet Shop", 130, Kit::kInk,
               true);
    // Who the shop is for.
    auto* pets = &Kit::Place(root, "Pets", {0.5f, 0.5f}, {720, 200}, {0, -40})->GetGameObject();
    const char* glyphs[] = {"dog", "cat", "rabbit", "parrot"};
    // Centres the row of four: the offsets are -270, -90, 90 and 270. A step of 180 with glyphs
    // 160 wide leaves a gap of 20. Another number of glyphs needs a new starting offset.
    for (int i = 0; i < 4; ++i)
        Glyph(pets, glyphs[i], glyphs[i], 160, {0.5f, 0.5f}, {-270.0f + 180.0f * i, 0});
    screen->_playButton = Pill(root, "PlayButton", "play", "Play", {0.5f, 0}, {520, 170}, {0, 420},
                               Kit::kLeaf, Voredude::UI::ButtonSound::Play);

    // The login button, and the bubble that advertises the one-time bonus under it.
    screen->_loginButton =
        Pill(root, "LoginButton", "login", "Log in", {0, 1}, {300, 110}, {190, -110}, Kit::kTeal);
    auto* bubble = Kit::Place(root, "LoginBonusBubble", {0, 1}, {240, 100}, {190, -240});
    Kit::Panel(bubble, Kit::kSun, 50);
    GameObject* b = &bubble->GetGameObject();
    // "+0" is only the initial wording; the screen receives both this text and the whole bubble,
    // so it can change the amount and the bubble's visibility separately.
    screen->_loginBonusText =
        Kit::Label(Kit::Place(b, "Amount", {0, 0.5f}, {130, 90}, {80, 0}), "+0", 50, Kit::kInk, true);
    Glyph(b, "Gem", "gems", 80, {1, 0.5f}, {-60, 0});
    screen->_loginBonusBubble = b;
    // Uses the same name constant under which Register files the login builder, so the data and
    // the scene stay matched.
    screen->_loginScreenData = Voredude::UI::ScreenData::Load(LoginScreen::SceneName);
    screen->_loginData = LoginData::Load();

    // Shown only while a survey is offered; it opens the survey screen.
    auto* survey =
        Pill(root, "SurveyButton", "survey", "Survey", {1, 1}, {260, 110}, {-170, -110}, Kit::kTeal);
    // The popup component sits on the survey button's own object, while the alert sits on the
    // badge and is given the button by reference. As a child of the button, the badge disappears
    // whenever the button is hidden.
    auto* popup = survey->GetGameObject().AddComponent<Survey::SurveyPopupButton>();
    popup->_surveyPopupScreenData = Voredude::UI::ScreenData::Load(Survey::SurveyScreen::SceneName);
    auto* badge =
        Kit::Panel(Kit::Place(&survey->GetGameObject(), "Badge", {1, 1}, {44, 44}, {-8, -8}), Kit::kSun, 22);
    badge->GetGameObject().AddComponent<ZizivodiVuruv::Survey::UI::SurveyAlert>()->surveyButton = survey;
    root->SetActive(true);
}

void BuildLoginScreen(Scene& scene) {
    auto [root, screen] =
        Kit::ScreenRoot<LoginScreen>(scene, LoginScreen::SceneName, FrontScreenScenes::LoginSortingOrder);
    auto* panel = Kit::PopupPanel(root, {940, 900});
    GameObject* p = &panel->GetGameObject();
    Localized(Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {700, 130}, {0, -100}), "Your account", 64,
                         Kit::kInk, true),
              "login_title");
    Glyph(p, "Icon", "lock", 150, {0.5f, 1}, {0, -260});
    Localized(Kit::Label(Kit::Place(p, "Description", {0.5f, 0.5f}, {820, 200}, {0, 20}),
                         "Sign in with your game account to keep your progress safe.", 44, Kit::kInk),
              "login_description");
    // The game-services pair: sign in while signed out, sign out while signed in.
    auto* pair = Kit::Place(p, "GameServicesButton", {0.5f, 0}, {640, 150}, {0, 250});
    // Both buttons fill the same 640 by 150 spot, so only one may be visible at a time; the layout
    // starts with sign in shown and sign out hidden.
    auto* login = pair->GetGameObject().AddComponent<Voredude::UI::LoginButton>();
    login->_loginButton = Pill(&pair->GetGameObject(), "SignInButton", "login_sign_in", "Sign in",
                               {0.5f, 0.5f}, {640, 150}, {0, 0}, Kit::kLeaf);
    login->_logoutButton = Pill(&pair->GetGameObject(), "SignOutButton", "login_sign_out", "Sign out",
                                {0.5f, 0.5f}, {640, 150}, {0, 0}, Kit::kStone);
    login->_logoutButton->GetGameObject().SetActive(false);
    // The pair as a whole starts hidden, whatever the state of its two buttons, and the screen
    // gets hold of it through the field set next.
    pair->GetGameObject().SetActive(false);
    screen->_googleButton = login;
    auto* close = Pill(p, "CloseButton", "close", "Close", {0.5f, 0}, {400, 120}, {0, 90}, Kit::kTeal);
    // The screen has no close button of its own: the button returns from it by itself.
    close->GetGameObject().AddComponent<Voredude::UI::CloseScreenButton>()->_closeButton = close;
    root->SetActive(true);
}

}  // namespace

// Only stores the builders' addresses; no scene is built here. It has to run before one of these
// scenes is requested by name. The save-detected screen brings its own registration.
void FrontScreenScenes::Register() {
    engine::SceneRegistry::Register(InitialScreen::SceneName, &BuildInitialScreen);
    engine::SceneRegistry::Register(LoginScreen::SceneName, &BuildLoginScreen);
    Voredude::UI::Screens::SaveDetectedScreen::RegisterScene();
}

}  // namespace Voredude::Idle::UI
