/*
 * Builds the offer, welcome-back and rating screens in code, and the offer buttons of the HUD.
 * Register ties each scene name to its builder. A builder makes the screen's root through Root,
 * places a panel with its parts, and stores in the designer fields those parts that the screen's
 * own code works on later. The bundle screens share OfferPanel and the HUD buttons share
 * HudButton, so a layout change in either reaches every user of it.
 */
#include "ui/idle/offers/OfferScreenScenes.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/idle/offers/OfferScreens.h"
#include "ui/idle/offers/RatingScreens.h"
#include "ui/idle/offers/WelcomeBackScreen.h"
#include "ui/idle/store/IAPItemView.h"
#include "ui/idle/store/StoreScreenScenes.h"
#include "ui/level/screens/LevelScreens.h"

namespace Voredude::Idle::UI {

namespace {

using Kit = Voredude::UI::ScreenLayoutKit;
using engine::GameObject;
using engine::Vector2;

constexpr engine::Color kBerry{0.80f, 0.33f, 0.30f, 1};

// The text is resolved once, while the scene is built; only the finished string reaches the label,
// not the entry's key.
std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText(OfferScreenScenes::Table, entry, fallback);
}

// Sprite tags need rich text to show as a glyph instead of as letters. The label is handed back so
// that the call can wrap Kit::Label.
engine::ui::Text* Rich(engine::ui::Text* label) {
    label->SetRichText(true);
    return label;
}

template <typename TScreen>
std::pair<GameObject*, TScreen*> Root(engine::Scene& scene, const char* name) {
    // All these screens share one sorting order. The shade goes in before anything else, so the
    // panel placed afterwards comes after it among the root's children.
    auto [root, screen] = Kit::ScreenRoot<TScreen>(scene, name, OfferScreenScenes::SortingOrder);
    Kit::Shade(root);
    return {root, screen};
}

// A panel with a title, a glyph, the product view and a close button.
template <typename TScreen>
TScreen* OfferPanel(engine::Scene& scene, const char* name, const char* glyph, const std::string& title) {
    auto [root, screen] = Root<TScreen>(scene, name);
    // The object's name matters: BuildStarterScreen finds the panel again as "Panel".
    auto* panel = Kit::Place(root, "Panel", {0.5f, 0.5f}, {960, 1240});
    Kit::Panel(panel, Kit::kPaper, 56);
    GameObject* p = &panel->GetGameObject();
    Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {660, 110}, {0, -90}), title, 56, Kit::kInk, true);
    Rich(Kit::Label(Kit::Place(p, "Glyph", {0.5f, 1}, {260, 260}, {0, -300}), Gameplay::UI::SpriteTag(glyph),
                    200, Kit::kInk));
    auto* body = Kit::Place(p, "Offer", {0.5f, 0}, {900, 760}, {0, 400});
    // The view is built empty here; the screen's Setup fills it with the store's product.
    screen->_iapItemView = Store::StoreScreenScenes::BuildOfferView(&body->GetGameObject());
    screen->_closeButton =
        Kit::PillButton(p, "CloseButton", "✕", {1, 1}, {110, 110}, {-80, -80}, Kit::kStone, Kit::kPaper);
    // Activated with the common fields wired. What a caller adds afterwards, such as the starter's
    // discount tag, joins an active screen.
    root->SetActive(true);
    return screen;
}

void BuildStarterScreen(engine::Scene& scene) {
    auto* screen = OfferPanel<StarterBundleOfferScreen>(scene, StarterBundleOfferScreen::SceneName, "gift",
                                                        Text("starter_title", "Starter bundle"));
    GameObject* p = screen->GetGameObject().Find("Panel");
    auto* tag = Kit::Place(p, "DiscountTag", {0, 1}, {260, 80}, {170, -200});
    Kit::Panel(tag, kBerry, 40);
    Kit::Label(Kit::Fill(&tag->GetGameObject(), "Text"), Text("discount", "Discount!"), 40, Kit::kPaper,
               true);
    // StarterBundleOfferScreen::Setup switches the tag and the timer group off when it sells the
    // base offer instead of the discounted one.
    screen->_discountTag = &tag->GetGameObject();
    // The timer text that came with the product view serves as the whole timer group. This needs
    // _iapItemView, which OfferPanel has set by now.
    screen->_timerGroup = &screen->_iapItemView->_timerText->GetGameObject();
}

// Nothing beyond the common panel is needed: which offer the screen shows is decided by its class,
// through CurrentOfferId. The milestone screen below works the same way.
void BuildWelcomeBackBundleScreen(engine::Scene& scene) {
    OfferPanel<WelcomeBackBundleScreen>(scene, WelcomeBackBundleScreen::SceneName, "waving-hand",
                                        Text("welcome_back_bundle_title", "Welcome-back offer"));
}

void BuildMilestoneBundleScreen(engine::Scene& scene) {
    OfferPanel<MilestoneBundleScreen>(scene, MilestoneBundleScreen::SceneName, "flag",
                                      Text("milestone_bundle_title", "Milestone offer"));
}

void BuildWelcomeBackScreen(engine::Scene& scene) {
    auto [root, screen] = Root<WelcomeBackScreen>(scene, WelcomeBackScreen::SceneName);
    auto* panel = Kit::Place(root, "Panel", {0.5f, 0.5f}, {960, 1000});
    Kit::Panel(panel, Kit::kPaper, 56);
    GameObject* p = &panel->GetGameObject();
    Rich(Kit::Label(Kit::Place(p, "Glyph", {0.5f, 1}, {220, 220}, {0, -150}),
                    Gameplay::UI::SpriteTag("waving-hand"), 170, Kit::kInk));
    Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {820, 110}, {0, -320}),
               Text("welcome_back_title", "Welcome back!"), 66, Kit::kInk, true);
    Kit::Label(Kit::Place(p, "Text", {0.5f, 1}, {880, 80}, {0, -410}),
               Text("welcome_back_text", "We missed you! A gift for your return:"), 38, Kit::kDeepTeal);
    // Built empty and without a width of its own; the screen receives it as the group for its
    // rewards.
    auto* row = Kit::Place(p, "Rewards", {0.5f, 0.5f}, {0, 280}, {0, -90});
    screen->_horizontalLayoutGroup = row;
    screen->_collectButton = Kit::PillButton(p, "CollectButton", Text("collect", "Collect"), {0.5f, 0},
                                             {460, 140}, {0, 130}, Kit::kLeaf, Kit::kPaper);
    // The UI service opens a screen by its data, so this screen is handed the bundle screen's data
    // at build time.
    screen->_bundleScreenData = Voredude::UI::ScreenData::Load(WelcomeBackBundleScreen::SceneName);
    root->SetActive(true);
}

void BuildRateUsScreen(engine::Scene& scene) {
    auto [root, screen] = Root<RateUsScreen>(scene, RateUsScreen::SceneName);
    auto* panel = Kit::Place(root, "Panel", {0.5f, 0.5f}, {900, 820});
    Kit::Panel(panel, Kit::kPaper, 56);
    GameObject* p = &panel->GetGameObject();
    // Five tags in one label: at size 110, glyphs as wide as they are high take 550 of the 700
    // units.
    Rich(Kit::Label(Kit::Place(p, "Stars", {0.5f, 1}, {700, 160}, {0, -130}),
                    Gameplay::UI::SpriteTag("star") + Gameplay::UI::SpriteTag("star") +
                        Gameplay::UI::SpriteTag("star") + Gameplay::UI::SpriteTag("star") +
                        Gameplay::UI::SpriteTag("star"),
                    110, Kit::kInk));
    Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {780, 100}, {0, -290}),
               Text("rate_title", "Enjoying the pet shop?"), 54, Kit::kInk, true);
    Kit::Label(Kit::Place(p, "Text", {0.5f, 1}, {780, 90}, {0, -380}),
               Text("rate_text", "A rating in the store helps us a lot."), 38, Kit::kDeepTeal);
    screen->_wannaHelpButton = Kit::PillButton(p, "RateButton", Text("rate", "Rate us"), {0.5f, 0},
                                               {460, 130}, {0, 250}, Kit::kLeaf, Kit::kPaper);
    screen->_notNowButton = Kit::PillButton(p, "NotNowButton", Text("not_now", "Not now"), {0.5f, 0},
                                            {460, 110}, {0, 100}, Kit::kStone, Kit::kPaper);
    root->SetActive(true);
}

void BuildFeedbackScreen(engine::Scene& scene) {
    auto [root, screen] = Root<FeedbackScreen>(scene, FeedbackScreen::SceneName);
    auto* panel = Kit::Place(root, "Panel", {0.5f, 0.5f}, {900, 760});
    Kit::Panel(panel, Kit::kPaper, 56);
    GameObject* p = &panel->GetGameObject();
    Rich(Kit::Label(Kit::Place(p, "Glyph", {0.5f, 1}, {200, 200}, {0, -140}),
                    Gameplay::UI::SpriteTag("happy-face"), 150, Kit::kInk));
    Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {780, 100}, {0, -300}),
               Text("feedback_title", "Do you like the game?"), 54, Kit::kInk, true);
    // The yes and no buttons go into fields named as on the rating screen, although the objects
    // are called differently.
    screen->_wannaHelpButton = Kit::PillButton(p, "YesButton", Text("feedback_yes", "Yes, I love it!"),
                                               {0.5f, 0}, {520, 130}, {0, 250}, Kit::kLeaf, Kit::kPaper);
    screen->_notNowButton = Kit::PillButton(p, "NoButton", Text("feedback_no", "Not really"), {0.5f, 0},
                                            {520, 110}, {0, 100}, Kit::kStone, Kit::kPaper);
    // Both screens that can follow are handed over here; the choice between them is left to the
    // screen's own code.
    screen->_rateUsScreenData = Voredude::UI::ScreenData::Load(RateUsScreen::SceneName);
    screen->_surveyScreenData = Voredude::UI::ScreenData::Load(FeedbackSurveyScreen::SceneName);
    root->SetActive(true);
}

void BuildSurveyScreen(engine::Scene& scene) {
    auto [root, screen] = Root<FeedbackSurveyScreen>(scene, FeedbackSurveyScreen::SceneName);
    auto* panel = Kit::Place(root, "Panel", {0.5f, 0.5f}, {900, 760});
    Kit::Panel(panel, Kit::kPaper, 56);
    GameObject* p = &panel->GetGameObject();
    Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {780, 100}, {0, -140}), Text("survey_title", "Tell us why?"),
               56, Kit::kInk, true);
    auto* text =
        Kit::Label(Kit::Place(p, "Text", {0.5f, 1}, {780, 160}, {0, -280}),
                   Text("survey_text", "A short survey in your browser tells us what to make better."), 38,
                   Kit::kDeepTeal);
    // The English sentence has 60 characters; at roughly 19 units each they need about 1140, more
    // than the 780 of the box, so it has to wrap. The 160 units of height leave room for the
    // further lines.
    text->SetWordWrapping(true);
    screen->_yesButton = Kit::PillButton(p, "YesButton", Text("survey_yes", "Open the survey"), {0.5f, 0},
                                         {520, 130}, {0, 250}, Kit::kLeaf, Kit::kPaper);
    screen->_noButton = Kit::PillButton(p, "NoButton", Text("survey_no", "No, thanks"), {0.5f, 0}, {520, 110},
                                        {0, 100}, Kit::kStone, Kit::kPaper);
    root->SetActive(true);
}

// Builds one HUD button in two layers: an outer object that carries the offer component, and a
// "Content" child with the face, the glyph and the timer. OfferButton::Show switches only the
// content, so the component's own object stays active while the button is hidden and can bring it
// back.
template <typename TButton>
TButton* HudButton(GameObject* parent, const char* name, const char* glyph, float y, const char* scene) {
    auto* rect = Kit::Place(parent, name, {0, 1}, {170, 200}, {95, -y});
    GameObject* go = &rect->GetGameObject();
    auto* content = Kit::Fill(go, "Content");
    GameObject* c = &content->GetGameObject();
    auto* image = Kit::Panel(Kit::Place(c, "Face", {0.5f, 1}, {150, 150}, {0, -75}), Kit::kSun, 75);
    auto* button = image->GetGameObject().AddComponent<engine::ui::Button>();
    // The face is both the picture and the button's target graphic; the timer lies beside it under
    // the content, not inside the button.
    button->SetTargetGraphic(image);
    Kit::AddClickSound(image->GetGameObject(), Voredude::UI::ButtonSound::General);
    Rich(Kit::Label(Kit::Place(&image->GetGameObject(), "Glyph", {0.5f, 0.5f}, {120, 120}, {0, 0}),
                    Gameplay::UI::SpriteTag(glyph), 90, Kit::kInk));
    auto* timerBack = Kit::Place(c, "Timer", {0.5f, 0}, {170, 50}, {0, 25});
    Kit::Panel(timerBack, Kit::kDeepTeal, 25);
    // Empty until the offer component writes the remaining time.
    auto* timer = Kit::Label(Kit::Fill(&timerBack->GetGameObject(), "Text"), "", 30, Kit::kPaper, true);
    auto* offer = go->AddComponent<TButton>();
    // The component's Start attaches its click handler only when _button is set, so the fields
    // have to be wired before it runs.
    offer->_button = button;
    offer->_timerText = timer;
    offer->_content = c;
    offer->_screenData = Voredude::UI::ScreenData::Load(scene);
    // Hidden until the component finds a running offer in Start or hears of one through an event.
    c->SetActive(false);
    return offer;
}

}  // namespace

void OfferScreenScenes::AddOfferButtons(GameObject* parent, float y) {
    HudButton<StarterBundleButton>(parent, "StarterBundleButton", "gift", y,
                                   StarterBundleOfferScreen::SceneName);
    // Steps of 220 for buttons 200 high leave a gap of 20: with y = 300 the three are placed at
    // 300, 520 and 740. The places are fixed, so a hidden button leaves its gap and the others do
    // not move up.
    auto* welcome = HudButton<BundleOfferButton>(parent, "WelcomeBackBundleButton", "waving-hand", y + 220,
                                                 WelcomeBackBundleScreen::SceneName);
    // One class serves both bundle buttons. The kind has to be set before the component's Start,
    // which chooses by it the events to listen to.
    welcome->_kind = BundleOfferButton::Kind::WelcomeBack;
    auto* milestone = HudButton<BundleOfferButton>(parent, "MilestoneBundleButton", "flag", y + 440,
                                                   MilestoneBundleScreen::SceneName);
    milestone->_kind = BundleOfferButton::Kind::Milestone;
}

// Has to run before the first of these screens is opened, since the registry is what leads from a
// scene name to its builder. A new screen in this group needs a line here too.
void OfferScreenScenes::Register() {
    engine::SceneRegistry::Register(StarterBundleOfferScreen::SceneName, &BuildStarterScreen);
    engine::SceneRegistry::Register(WelcomeBackBundleScreen::SceneName, &BuildWelcomeBackBundleScreen);
    engine::SceneRegistry::Register(MilestoneBundleScreen::SceneName, &BuildMilestoneBundleScreen);
    engine::SceneRegistry::Register(WelcomeBackScreen::SceneName, &BuildWelcomeBackScreen);
    engine::SceneRegistry::Register(RateUsScreen::SceneName, &BuildRateUsScreen);
    engine::SceneRegistry::Register(FeedbackScreen::SceneName, &BuildFeedbackScreen);
    engine::SceneRegistry::Register(FeedbackSurveyScreen::SceneName, &BuildSurveyScreen);
}

}  // namespace Voredude::Idle::UI
