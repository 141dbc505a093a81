/*
 * Builds the settings and language screens in code and registers the builders under their scene
 * names. Small helpers make the repeated parts: localized labels, pill buttons, glyphs and off
 * switches. Each builder places its nodes, stores the ones the screen needs in the screen's fields
 * and activates the root last. The screens' own Setup later attaches behaviour to these fields, so
 * a field left unset here means an inactive feature there.
 */
#include "ui/idle/settings/SettingsScreenScenes.h"

#include "engine/localization/LocalizationSettings.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "services/dlc/ui/DownloadableContentScreen.h"
#include "ui/framework/screens/CloseScreenButton.h"
#include "ui/framework/screens/LocalizedEntryLabel.h"
#include "ui/framework/screens/OpenScreenButton.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/idle/front/LoginScreen.h"
#include "ui/idle/settings/LanguageScreen.h"
#include "ui/idle/settings/SettingsScreen.h"

namespace Voredude::Idle::UI {

namespace {

using Kit = Voredude::UI::ScreenLayoutKit;
using engine::GameObject;
using engine::Scene;
using engine::Vector2;
using engine::ui::Text;

constexpr engine::Color kRed{0.80f, 0.33f, 0.30f, 1};

// The label keeps the text it was made with until the added component, pointed at the given table
// entry, supplies another. The label is returned so calls can be nested.
Text* Localized(Text* label, const char* entry) {
    label->GetGameObject().AddComponent<Voredude::UI::LocalizedEntryLabel>()->SetTableReference(
        SettingsScreenScenes::Table, entry);
    return label;
}

engine::ui::Button* Pill(GameObject* parent, const char* name, const char* entry, const char* text,
                         Vector2 anchor, Vector2 size, Vector2 offset, engine::Color color) {
    auto* button = Kit::PillButton(parent, name, text, anchor, size, offset, color, Kit::kPaper);
    // Relies on the pill button having a child named "Label" with a text on it; the result is used
    // without a check.
    Localized(button->GetGameObject().Find("Label")->GetComponent<Text>(), entry);
    return button;
}

Text* Glyph(GameObject* parent, const char* name, const char* glyph, float size, Vector2 anchor,
            Vector2 offset) {
    // The icon is a sprite tag inside a text, so rich text must be on or the tag itself would be
    // shown. The font size is 80% of the square: 90 gives 72.
    auto* label = Kit::Label(Kit::Place(parent, name, anchor, {size, size}, offset),
                             std::string("<sprite name=\"") + glyph + "\">", size * 0.8f, Kit::kInk);
    label->SetRichText(true);
    return label;
}

// Shows the off switch's mark exactly while the toggle is on.
class OffSwitchMark : public engine::Behaviour {
public:
    engine::ui::Toggle* _toggle = nullptr;
    GameObject* _mark = nullptr;

protected:
    void Update(float) override {
        // Reads the toggle each frame instead of listening for changes, since Setup sets the
        // toggles without notifying and a listener would miss that. The comparison avoids repeated
        // activation calls.
        if (_toggle && _mark && _mark->ActiveSelf() != _toggle->IsOn()) _mark->SetActive(_toggle->IsOn());
    }
};

// A row with the switch's glyph and name, "ON" in green, covered by "OFF" in red while the
// toggle is on (the sound muted, the notifications disabled).
engine::ui::Toggle* OffSwitch(GameObject* parent, const char* name, const char* glyph, const char* entry,
                              const char* text, float y) {
    auto* rect = Kit::Place(parent, name, {0.5f, 1}, {760, 130}, {0, y});
    auto* go = &rect->GetGameObject();
    Kit::Panel(rect, Kit::kMist, 65);
    Glyph(go, "Icon", glyph, 90, {0, 0.5f}, {80, 0});
    Localized(Kit::Label(Kit::Place(go, "Label", {0, 0.5f}, {400, 110}, {345, 0}), text, 48, Kit::kInk, false,
                         engine::ui::TextAnchor::MiddleLeft),
              entry);
    auto* on = Kit::Place(go, "Playing", {1, 0.5f}, {170, 96}, {-110, 0});
    Kit::Panel(on, Kit::kLeaf, 48);
    Localized(Kit::Label(Kit::Fill(&on->GetGameObject(), "On"), "ON", 40, Kit::kPaper, true), "on");
    // Same anchor, size and offset as the "ON" pill and created after it, so it covers that pill
    // exactly when shown.
    auto* off = Kit::Place(go, "Silenced", {1, 0.5f}, {170, 96}, {-110, 0});
    Kit::Panel(off, kRed, 48);
    Localized(Kit::Label(Kit::Fill(&off->GetGameObject(), "Off"), "OFF", 40, Kit::kPaper, true), "off");
    // Starts hidden; the mark component corrects it on its next update if the toggle is on.
    off->GetGameObject().SetActive(false);
    auto* toggle = go->AddComponent<engine::ui::Toggle>();
    // The component sits on the row and not on the pill it controls, so hiding the pill doesn't
    // stop the updates that must show it again.
    auto* mark = go->AddComponent<OffSwitchMark>();
    mark->_toggle = toggle;
    mark->_mark = &off->GetGameObject();
    return toggle;
}

void BuildSettingsScreen(Scene& scene) {
    auto [root, screen] =
        Kit::ScreenRoot<SettingsScreen>(scene, SettingsScreen::SceneName, SettingsScreenScenes::SortingOrder);
    auto* panel = Kit::PopupPanel(root, {940, 1320});
    GameObject* p = &panel->GetGameObject();
    Localized(
        Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {700, 130}, {0, -100}), "Settings", 68, Kit::kInk, true),
        "title");
    // The rows are 130 high and 150 apart, which leaves gaps of 20.
    screen->_musicToggle = OffSwitch(p, "MusicToggle", "music", "music", "Music", -260);
    screen->_effectsToggle = OffSwitch(p, "EffectsToggle", "speaker", "effects", "Sound effects", -410);
    screen->_notificationsToggle =
        OffSwitch(p, "NotificationsToggle", "notification-bell", "notifications", "Notifications", -560);

    // The login button with the bonus bubble at its side.
    screen->_loginButton =
        Pill(p, "LoginButton", "login", "Log in", {0.5f, 1}, {460, 130}, {-110, -730}, Kit::kTeal);
    // The login button spans -340 to 120 across and the bubble 150 to 370, so they sit side by
    // side with 30 between them.
    auto* bubble = Kit::Place(p, "LoginBonusBubble", {0.5f, 1}, {220, 100}, {260, -730});
    Kit::Panel(bubble, Kit::kSun, 50);
    GameObject* b = &bubble->GetGameObject();
    // The "+0" is a starting text; Setup replaces it with the amount from the login data loaded
    // below.
    screen->_loginBonusText =
        Kit::Label(Kit::Place(b, "Amount", {0, 0.5f}, {120, 90}, {75, 0}), "+0", 48, Kit::kInk, true);
    Glyph(b, "Gem", "gems", 76, {1, 0.5f}, {-55, 0});
    screen->_loginBonusBubble = b;
    screen->_loginScreenData = Voredude::UI::ScreenData::Load(LoginScreen::SceneName);
    screen->_loginData = LoginData::Load();

    // The deletion of downloaded shops. (It needs no canvas of its own: nothing of the screen
    // covers it while the tooltip points at it.)
    auto* group = Kit::Place(p, "DeleteDLCGroup", {0.5f, 1}, {760, 130}, {0, -890});
    screen->_deleteDLCGroup = &group->GetGameObject();
    screen->_deleteDLCButton = Pill(&group->GetGameObject(), "DeleteDLCButton", "delete_dlc",
                                    "Delete downloads", {0.5f, 0.5f}, {760, 130}, {0, 0}, kRed);
    // The tooltip is a child of the panel, not of the group, and starts 15 below the group's lower
    // edge. It begins hidden, as Setup decides whether to show it.
    auto* tooltip = Kit::Place(p, "DeleteDLCTooltip", {0.5f, 1}, {760, 120}, {0, -1030});
    Kit::Panel(tooltip, Kit::kSun, 30);
    Localized(Kit::Label(Kit::Fill(&tooltip->GetGameObject(), "Text"),
                         "Free up space: delete downloaded shops here.", 38, Kit::kInk),
              "delete_dlc_tooltip");
    tooltip->GetGameObject().SetActive(false);
    screen->_deleteDLCTooltip = &tooltip->GetGameObject();
    screen->_deleteDLCScreenData =
        Voredude::UI::ScreenData::Load(DownloadableContent::UI::DeleteDLCScreen::SceneName);

    screen->_closeButton =
        Pill(p, "CloseButton", "close", "Close", {0.5f, 0}, {400, 120}, {0, 90}, Kit::kTeal);
    // Activation comes after all fields are filled, so the screen doesn't start with parts
    // missing.
    root->SetActive(true);
}

void BuildLanguageScreen(Scene& scene) {
    auto [root, screen] =
        Kit::ScreenRoot<LanguageScreen>(scene, LanguageScreen::SceneName, SettingsScreenScenes::SortingOrder);
    Kit::Shade(root);
    const auto& locales = engine::localization::LocalizationSettings::Instance().AvailableLocales();
    // The panel grows by one 160 step per language: five give 420 + 800 = 1220. The 420 covers the
    // title above and the close button below, so the space under the last row is the same for any
    // number.
    const float height = 420.0f + 160.0f * static_cast<float>(locales.size());
    auto* panel = Kit::Place(root, "Panel", {0.5f, 0.5f}, {860, height});
    Kit::Panel(panel, Kit::kPaper, 56);
    GameObject* p = &panel->GetGameObject();
    Localized(
        Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {700, 130}, {0, -100}), "Language", 68, Kit::kInk, true),
        "language");
    float y = -250;
    for (const auto& locale : locales) {
        LanguageScreen::LocaleButton entry;
        // The name comes from the locale itself and gets no table entry, so it stays in its own
        // language whichever is selected.
        entry._button = Kit::PillButton(p, "Locale_" + locale.code, locale.name, {0.5f, 1}, {640, 130},
                                        {0, y}, Kit::kMist, Kit::kDeepTeal);
        // The label is stored with its button and code because the screen's Setup writes the text
        // again through this entry.
        entry._label = entry._button->GetGameObject().Find("Label")->GetComponent<Text>();
        entry._locale = locale.code;
        screen->_localeButtons.push_back(entry);
        // With buttons 130 high, a step of 160 leaves 30 between them; the rows run from -250 to
        // -410, -570 and so on.
        y -= 160;
    }
    // Anchored to the right edge of its parent. It starts under the panel, and the screen moves it
    // into the selected button, where the same anchor and offset put it 70 from that button's
    // right edge.
    auto* check = Kit::Place(p, "Checkmark", {1, 0.5f}, {90, 90}, {-70, 0});
    Glyph(&check->GetGameObject(), "Glyph", "check", 90, {0.5f, 0.5f}, {0, 0});
    screen->_checkmark = &check->GetGameObject();
    auto* close = Pill(p, "CloseButton", "close", "Close", {0.5f, 0}, {400, 120}, {0, 90}, Kit::kTeal);
    // The screen has no close button of its own: the button returns from it by itself.
    close->GetGameObject().AddComponent<Voredude::UI::CloseScreenButton>()->_closeButton = close;
    root->SetActive(true);
}

void OpenButton(GameObject* parent, const char* name, const char* glyph, const char* sceneName,
                Vector2 offset) {
    // Anchored to the parent's top left corner, so the offset is measured from there.
    auto* rect = Kit::Place(parent, name, {0, 1}, {130, 130}, offset);
    auto* go = &rect->GetGameObject();
    auto* image = Kit::Panel(rect, Kit::kPaper, 65);
    auto* button = go->AddComponent<engine::ui::Button>();
    button->SetTargetGraphic(image);
    Glyph(go, "Glyph", glyph, 90, {0.5f, 0.5f}, {0, 0});
    auto* open = go->AddComponent<Voredude::UI::OpenScreenButton>();
    open->_screenButton = button;
    // The screen data is loaded by scene name when the button is built, not when it is pressed.
    open->_screenData = Voredude::UI::ScreenData::Load(sceneName);
    open->_additive = true;
}

}  // namespace

void SettingsScreenScenes::AddOpenButtons(GameObject* parent, float x, float y) {
    // The y argument is a distance down from the top and is negated for the layout, where up is
    // positive. For (100, 120) the gear sits at (100, -120) and the globe at (260, -120), leaving
    // 30 between the 130 wide buttons.
    OpenButton(parent, "SettingsButton", "gear", SettingsScreen::SceneName, {x, -y});
    OpenButton(parent, "LanguageButton", "globe", LanguageScreen::SceneName, {x + 160, -y});
}

void SettingsScreenScenes::Register() {
    // The names are the same constants the open buttons use to load their screen data, so a
    // renamed scene stays matched to its builder.
    engine::SceneRegistry::Register(SettingsScreen::SceneName, &BuildSettingsScreen);
    engine::SceneRegistry::Register(LanguageScreen::SceneName, &BuildLanguageScreen);
}

}  // namespace Voredude::Idle::UI
