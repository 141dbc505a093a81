/*
 * Asks for a name and announces it on the event bus; the save is only read here, to offer an
 * earlier name again. Build lays out the scene and wires the designer fields. Setup then fetches
 * the services, attaches the listeners, fills the field and takes the designed texts as lookup
 * keys, after which LocalizeTexts replaces those texts one lookup at a time. Typing ends in
 * HandleInput, which locks or frees the done button, and a tap ends in HandleDone. Dispose undoes
 * the listeners and clears the flag that a lookup still in flight checks.
 */
#include "ui/idle/name/PlayerNameScreen.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "idle/events/IdleEvents.h"
#include "idle/playing/IdlePlayerManager.h"
#include "idle/save/IdleSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/localization/ILocalizationService.h"
#include "ui/framework/screens/ScreenLayoutKit.h"

namespace Voredude::Idle::UI {

namespace {

using Kit = ::Voredude::UI::ScreenLayoutKit;
using ServiceLocator::GameServices;

// Above the map's HUD and its popups.
constexpr int kSortingOrder = 600;

}  // namespace

void PlayerNameScreen::Setup() {
    ::Voredude::UI::UIScreen::Setup();
    _localizationService = GameServices::GetService<Localization::ILocalizationService>();
    _saveService = GameServices::GetService<SaveService::ISaveService>();
    _eventManager = GameServices::GetService<IEventManager>();
    // Held by a shared pointer because each running lookup keeps a copy, which it can still read
    // when the screen itself is gone.
    _alive = std::make_shared<bool>(true);
    if (_localizationService)
        _localeChanged = _localizationService->OnLocaleChanged().Connect([this] { LocalizeTexts(); });

    // Emptied before it is filled, so a second set-up does not leave two handlers that dispatch
    // the name twice for one tap.
    _handlers.Clear();
    _handlers.Add(_doneButton, [this] { HandleDone(); });
    if (_nameInputField) {
        // A non-zero id means an earlier set-up still listens; 0 stands for no listener, as
        // Dispose leaves it.
        if (_inputListener) _nameInputField->OnValueChanged().RemoveListener(_inputListener);
        _inputListener =
            _nameInputField->OnValueChanged().AddListener([this](std::string text) { HandleInput(text); });
    }
    if (_doneButton) _doneButton->SetInteractable(false);

    // A name given before is offered again (the default marker is no name).
    auto* save = _saveService ? _saveService->SaveData() : nullptr;
    auto* idle = save ? save->GetData<Save::IdleSaveData>() : nullptr;
    if (idle && _nameInputField && idle->PlayerName() != Save::IdleSaveDataSerializer::DefaultPlayerName)
        _nameInputField->SetText(idle->PlayerName());
    // Also when the field held that text already (a second set-up reports no change).
    if (_nameInputField) HandleInput(_nameInputField->GetText());

    // The designed texts are the entries; taken once, so a second set-up keeps them.
    auto key = [](engine::ui::Text* text, std::string& into) {
        // Once translated, the title no longer reads "title", but _titleKey still does, so the
        // next language change looks up the right entry.
        if (text && into.empty()) into = text->GetText();
    };
    key(_titleText, _titleKey);
    key(_descriptionText, _descriptionKey);
    key(_nameHolderLabelText, _nameHolderKey);
    key(_doneButtonText, _doneKey);
    LocalizeTexts();
}

void PlayerNameScreen::LocalizeTexts() {
    if (!_localizationService) return;
    // The lambda captures nothing and gets the screen and the flag as parameters: a coroutine's
    // frame keeps its parameters, while the captures of this temporary lambda would be gone after
    // the first suspension.
    [](PlayerNameScreen* self, std::shared_ptr<bool> alive) -> engine::Task<> {
        // One after another, in the order the screen reads.
        engine::ui::Text* texts[] = {self->_titleText, self->_descriptionText, self->_nameHolderLabelText,
                                     self->_doneButtonText};
        const std::string keys[] = {self->_titleKey, self->_descriptionKey, self->_nameHolderKey,
                                    self->_doneKey};
        auto* localization = self->_localizationService;
        const std::string table = self->_tableReference;
        for (size_t i = 0; i < std::size(texts); ++i) {
            // A missing text or an empty key skips this entry only; the later ones are still
            // looked up.
            if (!texts[i] || keys[i].empty()) continue;
            // Named first: g++ 12 destroys a temporary made inside co_await twice.
            std::string tableName = table;
            std::string entry = keys[i];
            std::string text =
                co_await localization->GetLocalizedStringAsync(std::move(tableName), std::move(entry));
            // Dispose may have run during the wait, so the flag is read before the text pointers
            // are used.
            if (!*alive) co_return;
            // An empty answer leaves the designed word or the earlier translation on show.
            if (!text.empty()) texts[i]->SetText(text);
        }
    }(this, _alive)
                                                                   .Forget();
}

void PlayerNameScreen::HandleInput(const std::string& text) {
    if (_doneButton) _doneButton->SetInteractable(!text.empty());
}

void PlayerNameScreen::HandleDone() {
    // Checked here as well, so a call with an empty field neither dispatches nor closes the
    // screen.
    if (!_nameInputField || _nameInputField->GetText().empty()) return;
    if (_eventManager) _eventManager->DispatchEvent(Events::PlayerNameSetEvent(_nameInputField->GetText()));
    Return();
}

void PlayerNameScreen::Dispose() {
    // Null when Setup never ran.
    if (_alive) *_alive = false;
    _handlers.Clear();
    if (_nameInputField && _inputListener) _nameInputField->OnValueChanged().RemoveListener(_inputListener);
    _inputListener = 0;
    _localeChanged = {};
    ::Voredude::UI::UIScreen::Dispose();
}

void PlayerNameScreen::Build(engine::Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<PlayerNameScreen>(scene, SceneName, kSortingOrder);
    auto* panel = Kit::PopupPanel(root, {920, 900});
    engine::GameObject* p = &panel->GetGameObject();
    // The designed texts are the entries of the screen's table, looked up at set-up.
    screen->_titleText =
        Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {800, 120}, {0, -100}), "title", 64, Kit::kInk, true);
    auto* icon = Kit::Label(Kit::Place(p, "Icon", {0.5f, 1}, {200, 170}, {0, -245}),
                            Gameplay::UI::SpriteTag("dog"), 130, Kit::kInk);
    icon->SetRichText(true);
    screen->_descriptionText = Kit::Label(Kit::Place(p, "Description", {0.5f, 0.5f}, {800, 150}, {0, 20}),
                                          "description", 42, Kit::kDeepTeal);

    // The field: a light box taking the clicks, the typed name and the placeholder over it.
    auto* fieldRect = Kit::Place(p, "NameField", {0.5f, 0.5f}, {760, 130}, {0, -150});
    Kit::Panel(fieldRect, Kit::kMist, 28);
    auto* field = fieldRect->GetGameObject().AddComponent<engine::ui::InputField>();
    auto* typed = Kit::Label(Kit::Fill(&fieldRect->GetGameObject(), "Text"), "", 56, Kit::kInk, true);
    // Both labels fill the box and would catch the tap meant for the input field, so neither is a
    // raycast target.
    typed->SetRaycastTarget(false);
    typed->SetWordWrapping(false);
    auto* holder = Kit::Label(Kit::Fill(&fieldRect->GetGameObject(), "Placeholder"), "placeholder", 48,
                              {0.45f, 0.52f, 0.56f, 1});
    holder->SetRaycastTarget(false);
    field->SetTextComponent(typed);
    field->SetPlaceholder(holder);
    // The limit is the player manager's own constant, so the prompt and the manager agree on the
    // length.
    field->SetCharacterLimit(Playing::IdlePlayerManager::PlayerNameMaxLength);
    screen->_nameInputField = field;
    screen->_nameHolderLabelText = holder;

    screen->_doneButton =
        Kit::PillButton(p, "DoneButton", "done", {0.5f, 0}, {520, 150}, {0, 120}, Kit::kLeaf, Kit::kPaper);
    // The label is found by its child name; without it the button keeps the word "done"
    // untranslated.
    if (auto* label = screen->_doneButton->GetGameObject().Find("Label"))
        screen->_doneButtonText = label->GetComponent<engine::ui::Text>();
    root->SetActive(true);
}

}  // namespace Voredude::Idle::UI
