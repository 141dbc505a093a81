/*
 * Runs the dialogue step in which the player names the pet. Enter wires the field, the button and
 * the bus; typing decides whether Done can be pressed, and Done sends the text to whoever stores
 * names. The step does not finish on the click but on the answering registered event, so a refused
 * name leaves it open. Exit takes the listeners off again.
 */
#include "idle/rescue/cutscenes/InputView.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/render/EmojiSprites.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "idle/rescue/RescuedPetName.h"
#include "narrative/dialogue/EffectView.h"
#include "narrative/dialogue/TextView.h"
#include "ui/framework/localization/ILocalizationService.h"

namespace Voredude::Idle::Rescue::Cutscenes {

using ServiceLocator::GameServices;

Dialogues::InputViewData* InputView::Data() const {
    // Null when the step carries another kind of data; Enter checks for that before using it.
    return dynamic_cast<Dialogues::InputViewData*>(DialogueView::Data());
}

void InputView::Enter() {
    auto* data = Data();
    if (_doneButton) {
        _doneButton->OnClick().AddListener([this] { HandleDoneClicked(); });
        // The field has no accepted text yet; HandleValueChanged enables the button once a usable
        // name is typed.
        _doneButton->SetInteractable(false);
    }
    if (_petNameInputField) {
        _petNameInputField->SetCharacterLimit(RescuedPetName::MaxLength);
        _valueChanged =
            _petNameInputField->OnValueChanged().AddListener(this, &InputView::HandleValueChanged);
    }
    if (_spriteBackground) _spriteBackground->Enable(data ? data->BackgroundSprite() : std::string());
    if (_petImage && data) {
        // An unnamed or unknown sprite hides the picture's object, and Get is not called for it.
        // Without data the picture stays as the template set it.
        const bool shown = !data->PetSprite().empty() && engine::EmojiSprites::Has(data->PetSprite());
        if (shown) _petImage->SetSprite(engine::EmojiSprites::Get(data->PetSprite()));
        _petImage->GetGameObject().SetActive(shown);
    }
    ShowTexts();
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        bus->AddEventListener<Dialogues::RescuedPetNameRegisteredEvent>(this,
                                                                        &InputView::HandleNameRegistered);
        _listening = true;
    }
}

void InputView::ShowTexts() {
    auto* localization = GameServices::GetService<Localization::ILocalizationService>();
    auto text = [&](engine::ui::Text* label, const char* key) {
        // Without a localization service the key itself is shown, so the label is not left blank.
        if (label) label->SetText(localization ? localization->GetLocalizedString(TextTable, key) : key);
    };
    text(_titleText, "name_title");
    text(_placeholderText, "name_placeholder");
    text(_doneText, "name_done");
}

void InputView::HandleValueChanged(std::string text) {
    // Spaces or other unprintable text alone are no name.
    if (_doneButton) _doneButton->SetInteractable(!RescuedPetName::Clean(text).empty());
}

void InputView::HandleDoneClicked() {
    // Once a name is registered, further clicks send nothing.
    if (!_petNameInputField || _registered) return;
    const std::string name = _petNameInputField->GetText();
    // Checks the field's present text again instead of relying on the button's state.
    if (RescuedPetName::Clean(name).empty()) return;
    // Sends the raw text; the receiver cleans it with the same Clean, so both sides agree on what
    // counts as empty.
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent(Dialogues::RescuedPetNameSetEvent(name));
}

void InputView::HandleNameRegistered(Dialogues::RescuedPetNameRegisteredEvent*) {
    if (_registered) return;
    // Set before Skip so that another registered event cannot skip a second time, which could pass
    // over the step after this one.
    _registered = true;
    if (_doneButton) _doneButton->SetInteractable(false);
    Skip();
}

void InputView::StopListening() {
    // The flag keeps removal paired with the subscription in Enter, which is left out when there
    // is no bus.
    if (_listening) {
        if (auto* bus = GameServices::GetService<IEventManager>())
            bus->RemoveEventListener<Dialogues::RescuedPetNameRegisteredEvent>(
                this, &InputView::HandleNameRegistered);
        _listening = false;
    }
    // The step's object may be going with its parts: a part already gone has no listeners left.
    if (_petNameInputField && !_petNameInputField->IsDestroyed() && _valueChanged) {
        _petNameInputField->OnValueChanged().RemoveListener(_valueChanged);
    }
    // Zero means no listener, so a second call does not try to remove the old id again.
    _valueChanged = 0;
    if (_doneButton && !_doneButton->IsDestroyed()) _doneButton->OnClick().RemoveAllListeners();
}

void InputView::Exit() {
    StopListening();
}

}  // namespace Voredude::Idle::Rescue::Cutscenes
