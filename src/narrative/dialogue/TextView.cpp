/*
 * Runs a speaking step from its data to its exit. TextViewData reads the step's fields, and
 * TextView's Enter starts the sound, pauses the level and makes the balloon, then hands over to a
 * task that loads the texts, sets the backdrop, places the balloon and connects the button. A tap
 * on that button leads to Skip(), and Exit undoes what Enter and the task recorded: the held
 * sound, the listener and the pause. The sound, balloon and backdrop helpers stand apart from
 * TextView so that other steps can use them.
 */
#include "narrative/dialogue/TextView.h"

#include <nlohmann/json.hpp>

#include "core/CoreEvents.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/render/EmojiSprites.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundPlayer.h"
#include "ui/framework/audio/SoundPlayerProperties.h"
#include "ui/framework/localization/ILocalizationService.h"

namespace Voredude::Dialogues {

using ServiceLocator::GameServices;

// The play id tells this step's sound from a later one on the same pooled player: when the player
// has moved from id 7 to id 8, a holder of 7 no longer counts as live and leaves the new sound
// alone.
bool HeldSound::IsLive() const {
    return player && !player->IsDestroyed() && player->PlayId() == playId;
}

void HeldSound::Hold(ZizivodiVuruv::SoundPlayer* soundPlayer) {
    player = soundPlayer;
    playId = soundPlayer ? soundPlayer->PlayId() : 0;
}

void HeldSound::StopAndForget() {
    // A paused player is stopped too, because it still carries this step's sound and could
    // otherwise be resumed after the step is gone.
    if (IsLive() && (player->IsPlaying() || player->IsPaused())) player->Stop();
    player = nullptr;
    playId = 0;
}

// The name is taken by value so that it outlives the wait for the player. The holder is a plain
// pointer written after that wait, so it must still exist then; null means the caller does not
// need to stop the sound later.
engine::Task<> PlayStepSound(std::string soundName, bool loop, HeldSound* into) {
    auto* audio = GameServices::GetService<Audio::IPetShopAudioService>();
    if (!audio || soundName.empty()) co_return;
    ZizivodiVuruv::SoundPlayerProperties properties;
    properties.Loop = loop;
    properties.Additively = true;
    properties.PitchRange = {1, 1};
    // Named first: g++ 12 destroys a temporary made inside co_await twice.
    std::string group = ZizivodiVuruv::SoundGroupIDs::EFFECTS;
    auto* player = co_await audio->PlayAudio(soundName, properties, std::move(group));
    if (player && into) into->Hold(player);
}

void SpriteBackground::Enable(const std::string& picture) {
    if (_backdrop) _backdrop->GetGameObject().SetActive(true);
    if (_sprite) {
        // An empty picture name clears the sprite and hides its image, so the backdrop shows alone
        // and no picture from an earlier step remains.
        _sprite->SetSprite(picture.empty() ? nullptr : engine::EmojiSprites::Get(picture));
        _sprite->GetGameObject().SetActive(!picture.empty());
    }
}

void SpriteBackground::Disable() {
    if (_backdrop) _backdrop->GetGameObject().SetActive(false);
}

bool SpriteBackground::IsShown() const {
    return _backdrop && _backdrop->GetGameObject().ActiveSelf();
}

namespace {

engine::Task<std::string> Localized(std::string table, std::string entry) {
    auto* localization = GameServices::GetService<Localization::ILocalizationService>();
    // Without a localization service the entry key itself becomes the text, so the balloon shows
    // something rather than staying blank.
    if (!localization) co_return entry;
    co_return co_await localization->GetLocalizedStringAsync(std::move(table), std::move(entry));
}

}  // namespace

engine::Task<> DialogueTextBox::UpdateSentenceTextAsync(std::string table, std::string entry) {
    // The balloon can be destroyed while the text loads. The reference is taken before the wait
    // and tested first after it, because reading a member of a destroyed balloon would be invalid.
    engine::Ref<DialogueTextBox> self(this);
    auto text = co_await Localized(std::move(table), std::move(entry));
    if (self.IsAlive() && _sentenceText) _sentenceText->SetText(text);
}

engine::Task<> DialogueTextBox::UpdateSkipTextAsync() {
    engine::Ref<DialogueTextBox> self(this);
    auto text = co_await Localized(_skipTextTable, _skipTextTableEntry);
    if (self.IsAlive() && _skipText) _skipText->SetText(text);
}

void DialogueTextBox::ShowCharacter(const CharacterDialogueData& character) {
    if (_titleText) _titleText->SetText(character.Name());
    if (_portraitImage) _portraitImage->SetSprite(engine::EmojiSprites::Get(character.Sprite()));
    if (_portraitFrame) _portraitFrame->SetColor(character.Color());
}

void DialogueTextBox::Place(const DialogueViewConfig& config) {
    auto* rect = GetGameObject().GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    rect->SetAnchorMax(config.AnchorMax());
    rect->SetAnchorMin(config.AnchorMin());
    rect->SetPivot(config.Pivot());
    rect->SetOffsetMin(config.Padding());
    // The upper offset is the negated padding, which insets opposite sides equally: a padding of
    // {20, 10} gives the offsets {20, 10} and {-20, -10}.
    rect->SetOffsetMax({-config.Padding().x, -config.Padding().y});
}

// Each kind sets both backdrops, not just its own, so changing from one kind to another leaves
// nothing of the former on screen. A null overlay or picture backdrop is passed over.
void ApplyBackground(DialogueBackgroudType type, const std::string& picture, engine::ui::Image* overlay,
                     SpriteBackground* sprite) {
    auto showOverlay = [overlay](bool shown) {
        if (overlay) overlay->GetGameObject().SetActive(shown);
    };
    switch (type) {
        case DialogueBackgroudType::None:
            showOverlay(false);
            if (sprite) sprite->Disable();
            break;
        case DialogueBackgroudType::Overlay:
            showOverlay(true);
            if (sprite) sprite->Disable();
            break;
        case DialogueBackgroudType::Sprite:
            showOverlay(false);
            if (sprite) sprite->Enable(picture);
            break;
    }
}

void ReadBackground(const nlohmann::json& json, DialogueReadContext& context, DialogueBackgroudType& type,
                    std::string& sprite) {
    // The newer spelling wins when both are present. With neither, the type keeps the value the
    // caller passed in, which is Overlay for a fresh TextViewData.
    const char* typeField = json.contains("_backgroundType") ? "_backgroundType" : "_backgroudType";
    if (json.contains(typeField)) {
        const auto& value = json[typeField];
        if (value.is_number_integer()) {
            int n = value.get<int>();
            if (n < 0 || n > 2) context.Fail(typeField, "must be 0 (None), 1 (Overlay) or 2 (Sprite)");
            type = static_cast<DialogueBackgroudType>(n);
        } else if (value.is_string()) {
            // Names are matched exactly, including case: "overlay" is reported as a failure.
            auto name = value.get<std::string>();
            if (name == "None") {
                type = DialogueBackgroudType::None;
            } else if (name == "Overlay") {
                type = DialogueBackgroudType::Overlay;
            } else if (name == "Sprite") {
                type = DialogueBackgroudType::Sprite;
            } else {
                context.Fail(typeField, "'" + name + "' is not None, Overlay or Sprite");
            }
        } else {
            context.Fail(typeField, "must be a backdrop kind");
        }
    }
    const char* spriteField = json.contains("_backgroundSprite") ? "_backgroundSprite" : "_backgroudSprite";
    sprite = context.Text(json, spriteField, sprite);
}

void TextViewData::Read(const nlohmann::json& json, DialogueReadContext& context) {
    ViewData::Read(json, context);
    _characterData = context.Character(json, "_characterData");
    _tableEntryKey = context.Text(json, "_tableEntryKey");
    _config = context.Config(json, "_config");
    ReadBackground(json, context, _backgroundType, _backgroundSprite);
    _playSound = context.Bool(json, "_playSound", false);
    _soundName = context.Text(json, "_soundName");
}

// Gives null when the step carries data of another kind. Enter tests for that and starts nothing,
// which is why the methods it leads to use the result untested.
TextViewData* TextView::Data() const {
    return dynamic_cast<TextViewData*>(DialogueView::Data());
}

void TextView::Enter() {
    auto* data = Data();
    if (!data) return;
    if (data->PlaySound())
        StartViewTask([this, data] {
            return PlayStepSound(data->SoundName(), false, &_soundPlayer);
        }).Forget();
    if (auto* events = GameServices::GetService<IEventManager>()) {
        events->DispatchEvent<Events::TutorialPauseEvent>();
        // Recorded only when the pause was really sent, so that Exit sends exactly one matching
        // unpause and the count stays balanced.
        _paused = true;
    }
    // The balloon's root stays hidden until its text has loaded, so the player does not see an
    // unfilled balloon.
    if (_textBoxRoot) _textBoxRoot->SetActive(false);
    if (!data->Config()) {
        // Without its layout the step has no balloon; the button still completes it, so the
        // level is never left paused behind a step that cannot show.
        engine::Log::Error("[TextView] The step '" + data->Name() + "' has no balloon layout");
        UpdateBackground();
        if (_skipButton && !_listening) {
            _skipButton->OnClick().AddListener(this, &TextView::HandleSkipClicked);
            _listening = true;
        }
        _contentShown = true;
        return;
    }
    if (_textBoxRoot) _textBox = InstantiateBalloon(*data->Config(), *_textBoxRoot);
    StartViewTask([this] { return UpdateContentAsync(); }).Forget();
}

// The order matters: the text is awaited first, then the balloon is placed and revealed, and the
// button is connected last, so a tap during loading does not complete the step. When
// UpdateTextAsync gives up early, the rest still runs and the player can go on.
engine::Task<> TextView::UpdateContentAsync() {
    co_await UpdateTextAsync();
    UpdateBackground();
    UpdateTextAnchor();
    if (_textBoxRoot) _textBoxRoot->SetActive(true);
    if (_skipButton && !_listening) {
        _skipButton->OnClick().AddListener(this, &TextView::HandleSkipClicked);
        _listening = true;
    }
    _contentShown = true;
}

engine::Task<> TextView::UpdateTextAsync() {
    auto* data = Data();
    if (data->TableEntryKey().empty()) {
        engine::Log::Error("Table entry key has not been defined.");
        co_return;
    }
    if (data->TableReference().empty()) {
        engine::Log::Error("Table reference has not been defined.");
        co_return;
    }
    // Tested after the key and table, so faulty step data is logged even when no balloon could be
    // made.
    if (!_textBox) co_return;
    // Named first: g++ 12 destroys a temporary made inside co_await twice.
    std::string table = data->TableReference();
    std::string entry = data->TableEntryKey();
    co_await _textBox->UpdateSentenceTextAsync(std::move(table), std::move(entry));
    co_await _textBox->UpdateSkipTextAsync();
    if (data->CharacterData()) {
        _textBox->ShowCharacter(*data->CharacterData());
    } else {
        engine::Log::Error("[TextView] The step '" + data->Name() + "' has no speaker");
    }
}

void TextView::UpdateBackground() {
    auto* data = Data();
    ApplyBackground(data->BackgroundType(), data->BackgroundSprite(), _overlayBackground, _spriteBackground);
}

void TextView::UpdateTextAnchor() {
    auto* data = Data();
    if (data->Config() && _textBox) _textBox->Place(*data->Config());
}

void TextView::HandleSkipClicked() {
    Skip();
}

// Also correct after an Enter that stopped early: the sound, listener and pause are each undone
// only if they were recorded.
void TextView::Exit() {
    _soundPlayer.StopAndForget();
    if (_listening && _skipButton && !_skipButton->IsDestroyed())
        _skipButton->OnClick().RemoveListener(this, &TextView::HandleSkipClicked);
    _listening = false;
    if (_paused) {
        // Cleared before the event goes out, so a repeated Exit sends no second unpause.
        _paused = false;
        if (auto* events = GameServices::GetService<IEventManager>())
            events->DispatchEvent<Events::TutorialUnPauseEvent>();
    }
}

}  // namespace Voredude::Dialogues
