/*
 * Turns a level's record into labels and icons and runs the small screens shown over play. A
 * screen's plain Setup wires its buttons or starts its fade, and on most of them a second Setup
 * overload fills in what depends on the level. PauseScreen and PostDefeatOfferScreen raise
 * PauseEvent in Open and answer it with one UnPauseEvent in Dispose, with _open remembering that
 * the pair is still owed. IntroGameScreen and FailGameScreen fade out first and call Return from
 * the fader's finished signal. Services are looked up at the moment of use and tested for null.
 */
#include "ui/level/screens/LevelScreens.h"

#include <map>

#include "core/CoreEvents.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/localization/SmartFormat.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/levels/LevelState.h"
#include "level/rules/objectives/Goals.h"
#include "ui/framework/ViewKitContracts.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundNames.h"
#include "ui/framework/localization/ILocalizationService.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenDependencies.h"
#include "ui/framework/widgets/buttons/CostButton.h"
#include "ui/framework/widgets/transitions/UIFader.h"

namespace Voredude::Gameplay::UI {

using ServiceLocator::GameServices;
using Voredude::UI::VisibilityState;

// An empty name gives an empty string instead of a tag without a name, so setting the result
// blanks the text. The name goes in unescaped and must hold no double quote.
std::string SpriteTag(const std::string& name) {
    return name.empty() ? std::string() : "<sprite name=\"" + name + "\">";
}

std::string LocalizedText(const std::string& table, const std::string& entry, const std::string& fallback) {
    if (auto* source = GameServices::GetService<Voredude::UI::ILocalizedTextSource>()) {
        std::string text = source->GetLocalizedString(table, entry);
        // An empty answer counts as a missing entry. Callers here mostly pass the entry key as the
        // fallback, so an untranslated text shows up as its key.
        if (!text.empty()) return text;
    }
    return fallback;
}

std::string LocalizedText(const std::string& table, const std::string& entry, const std::string& fallback,
                          const std::unordered_map<std::string, std::string>& arguments) {
    if (auto* source = GameServices::GetService<Voredude::UI::ILocalizedTextSource>()) {
        std::string text = source->GetFormattedString(table, entry, arguments);
        if (!text.empty()) return text;
    }
    // Only the fallback is formatted here. If its placeholders cannot be filled it is returned
    // raw, braces included, so the caller still gets a text.
    try {
        return engine::localization::FormatNamed(fallback, arguments);
    } catch (const engine::localization::FormatError&) {
        return fallback;
    }
}

namespace {

// Events without an event object.
template <typename T>
void Dispatch() {
    // With no event manager registered the event is simply dropped.
    if (auto* bus = GameServices::GetService<IEventManager>()) bus->DispatchEvent<T>();
}

Audio::IPetShopAudioService* GameAudio() {
    return GameServices::GetService<Audio::IPetShopAudioService>();
}

}  // namespace

// ---- presentation of a level's record ----

GoalPresentation GoalPresentation::Of(const Levels::LevelState& level) {
    static const std::map<std::string, GoalPresentation> kinds = {
        {"EarnCoins", {"coins", "earn_coins", "goal_coins_tooltip"}},
        {"EarnSmiles", {"smiles", "earn_smiles", "goal_smiles_tooltip"}},
        {"EarnHearts", {"hearts", "earn_hearts", "goal_hearts_tooltip"}},
        {"ServeClients", {"person", "serve_clients", "goal_clients_tooltip"}},
    };
    const auto& goal = level.SerializedLevelData().Goal;
    GoalPresentation out;
    // A type with no entry leaves the three strings empty, while the amount below is still filled
    // in.
    if (auto it = kinds.find(goal.Type); it != kinds.end()) out = it->second;
    // Set after the copy, which overwrites the whole struct with a table entry whose Target is 0.
    out.Target = goal.Amount;
    return out;
}

std::vector<DefeatConditionPresentation> DefeatConditionPresentation::Of(const Levels::LevelState& level) {
    // The owner's return ends every level and is told by the timer or the client count, so it
    // has no icon of its own.
    static const std::map<std::string, DefeatConditionPresentation> kinds = {
        {"ReturnOfTheOwner", {"", "", "", false}},
        {"PetAnxious", {"sweat", "pet_anxious", "pet_anxious_tooltip", true}},
        {"PetPatienceExhausted",
         {"hourglass", "pet_patience_exhausted", "pet_patience_exhausted_tooltip", true}},
        {"PetWish", {"star", "pet_wish", "pet_wish_tooltip", true}},
        {"ClientLeaves", {"anger", "client_leaves", "client_leaves_tooltip", true}},
        {"PetLost", {"question", "pet_lost", "pet_lost_tooltip", true}},
    };
    std::vector<DefeatConditionPresentation> out;
    for (const auto& name : level.DefeatConditionNames()) {
        auto it = kinds.find(name);
        // An unknown name still adds a hidden entry, so the result has the length and order of
        // DefeatConditionNames and index 2 here is condition 2 there.
        out.push_back(it != kinds.end() ? it->second : DefeatConditionPresentation{"", "", "", false});
    }
    return out;
}

// ---- ClickBindings ----

void ClickBindings::Add(engine::ui::Button* button, std::function<void()> handler) {
    // Screens pass their designer fields straight in, and one left unset is skipped.
    if (!button) return;
    _bindings.emplace_back(engine::Ref<engine::ui::Button>(button),
                           button->OnClick().AddListener(std::move(handler)));
}

void ClickBindings::Clear() {
    for (auto& [button, id] : _bindings) {
        // Only the listener added here is removed, by its id, so listeners others put on the same
        // button stay.
        if (auto* live = button.Get()) live->OnClick().RemoveListener(id);
    }
    // Emptying the list makes a second Clear do nothing, which matters because Dispose calls it
    // and the destructor calls it again.
    _bindings.clear();
}

// ---- MissionGroupUI ----

void MissionGroupUI::Setup(const std::string& missionDescription, const std::string& missionIcon) {
    if (_missionDescriptionText) {
        _missionDescriptionText->SetText(
            LocalizedText(_introGameScreenTable, missionDescription, missionDescription));
    }
    if (_missionIcon) _missionIcon->SetText(SpriteTag(missionIcon));
}

// ---- IntroGameScreen ----

void IntroGameScreen::Setup() {
    if (auto* audio = GameAudio()) {
        audio->PlayAudio(ZizivodiVuruv::SoundNames::STARTGAMEPLAYPOPUP, {}, ZizivodiVuruv::SoundGroupIDs::UI)
            .Forget();
    }
    SetVisibility(VisibilityState::Hidden);
    if (_fader) _fader->Show();
}

void IntroGameScreen::SetVisibility(VisibilityState state) {
    // Shown or hidden by its fader; never interactable.
    if (state == VisibilityState::Hidden) {
        UIScreen::SetVisibility(state);
    } else if (GraphicRaycaster()) {
        // A request for Interactable ends up here too and is lowered to Visible. Without a
        // raycaster the request is ignored and the state stays as it was.
        UIScreen::SetVisibility(VisibilityState::Visible);
    }
}

void IntroGameScreen::Setup(const Levels::LevelState& levelState) {
    SetupGoalLabel(levelState);
    SpawnMissionGroups(levelState);
}

void IntroGameScreen::SetupGoalLabel(const Levels::LevelState& levelState) {
    auto goal = GoalPresentation::Of(levelState);
    if (_goalCountLabelText) _goalCountLabelText->SetText(std::to_string(goal.Target));
    if (_goalLabelText) _goalLabelText->SetText(LocalizedText(_goalTable, goal.LabelKey, goal.LabelKey));
    if (_goalIconImage) _goalIconImage->SetText(SpriteTag(goal.Icon));
}

void IntroGameScreen::SpawnMissionGroups(const Levels::LevelState& levelState) {
    int count = 0;
    for (const auto& condition : DefeatConditionPresentation::Of(levelState)) {
        // Hidden conditions make no row, and without a template no condition does.
        if (!condition.ShowInUI || !_missionGroupTemplate) continue;
        MissionGroupUI* row = _missionGroupTemplate(_verticalLayoutGroup);
        if (!row) continue;
        row->Setup(condition.DescriptionKey, condition.Icon);
        // Rows are added to those already there, so a second call would show the conditions twice.
        _rows.push_back(row);
        ++count;
    }
    // The whole block goes when no row was made: a level whose only condition is
    // "ReturnOfTheOwner" gives a count of 0.
    if (_missionsRoot) _missionsRoot->SetActive(count > 0);
}

void IntroGameScreen::Hide(GameplayFeedbackUI*) {
    // A second call during the fade would connect another listener and return twice.
    if (_hiding) return;
    _hiding = true;
    if (!_fader) {
        Return();
        return;
    }
    // The listener has to disconnect itself, but its connection exists only once Connect has
    // returned. The shared pointer is made first and captured by value, so the listener finds the
    // connection there when it runs.
    auto connection = std::make_shared<engine::Connection>();
    *connection = _fader->OnFinished().Connect([this, connection](bool shown) {
        // The signal also reports the end of a fade-in. If Hide comes while the intro is still
        // appearing, that report must not close it.
        if (shown) return;
        connection->Disconnect();
        Return();
    });
    // Started after the listener is connected, so even a fade that finishes at once is noticed.
    _fader->Hide();
}

engine::Vector3 IntroGameScreen::GoalIconPosition() const {
    // Without an icon this is the zero vector, which could also be a real position; GoalIconObject
    // tells the two apart by returning null.
    return _goalIconImage ? _goalIconImage->GetGameObject().Position() : engine::Vector3{};
}

engine::GameObject* IntroGameScreen::GoalIconObject() const {
    return _goalIconImage ? &_goalIconImage->GetGameObject() : nullptr;
}

// ---- FailGameScreen ----

void FailGameScreen::Setup() {
    SetVisibility(VisibilityState::Hidden);
    // Not awaited: Setup does not wait for the message to run its course, and the overload below
    // can still fill in its content.
    StartTask([this] { return ShowThenReturnAsync(); }).Forget();
}

void FailGameScreen::SetVisibility(VisibilityState state) {
    if (state == VisibilityState::Hidden) {
        UIScreen::SetVisibility(state);
    } else {
        // Interactable is lowered to Visible.
        UIScreen::SetVisibility(VisibilityState::Visible);
    }
}

engine::Task<> FailGameScreen::ShowThenReturnAsync() {
    // The fade-in is not awaited, so the delay counts from its start: the default of 2 becomes
    // 2000 ms with the fade-in included.
    if (_fader) _fader->Show();
    // Unscaled, like its fades: a message shown while the level is paused still goes.
    co_await engine::DelayRealtime(static_cast<int>(_delayToHideUI * 1000));
    if (!_fader) {
        Return();
        co_return;
    }
    // As in IntroGameScreen::Hide, the listener reaches its own connection through the shared
    // pointer, skips the end of a fade-in and is connected before the fade-out starts.
    auto connection = std::make_shared<engine::Connection>();
    *connection = _fader->OnFinished().Connect([this, connection](bool shown) {
        if (shown) return;
        connection->Disconnect();
        Return();
    });
    _fader->Hide();
}

void FailGameScreen::Setup(const Goals::Goal* goal, const std::string& message, const std::string& icon,
                           const std::string& frameIcon) {
    if (_messageText) _messageText->SetText(LocalizedText(_failGameScreenTable, message, message));
    if (_iconImage) _iconImage->SetText(SpriteTag(icon));
    // No frame icon means no progress to show: the frame is switched off and the two number texts
    // are left untouched.
    if (frameIcon.empty()) {
        if (_frameIconImage) _frameIconImage->GetGameObject().SetActive(false);
        return;
    }
    if (_frameIconImage) {
        _frameIconImage->GetGameObject().SetActive(true);
        _frameIconImage->SetText(SpriteTag(frameIcon));
    }
    // A coins goal's current value is the coins earned in the level.
    if (const auto* valued = dynamic_cast<const Goals::IValueBasedGoal*>(goal)) {
        // A null goal, or one without a value, fails the cast above and leaves both numbers as
        // they were.
        if (_currentText) _currentText->SetText(std::to_string(valued->Current()));
        if (_targetText) _targetText->SetText("/" + std::to_string(valued->Target()));
    }
}

// ---- PauseScreen ----

void PauseScreen::Open() {
    UIScreen::Open();
    // Remembered so that Dispose sends the matching UnPauseEvent; a screen that was never opened
    // sends none.
    _open = true;
    Dispatch<Voredude::Events::PauseEvent>();
}

void PauseScreen::Setup() {
    UIScreen::Setup();
    _handlers.Add(_continueButton, [this] { Return(); });
    _handlers.Add(_leaveButton, [this] {
        auto* ui = GameServices::GetService<Voredude::UI::IUIService>();
        // Without a UI service or a bound leave screen the tap does nothing.
        if (ui && _leaveScreenData) ui->OpenScreenAsync(_leaveScreenData, true, false).Forget();
    });
    if (_musicToggle) {
        // The listener captures nothing, so it does not depend on this screen. It is not kept in
        // _handlers, which takes buttons only, and Dispose removes it separately.
        _musicToggle->OnValueChanged().AddListener([](bool silenced) {
            if (auto* audio = GameAudio())
                audio->UpdateSoundGroupVolume(ZizivodiVuruv::SoundGroupIDs::MUSICMASTER,
                                              silenced ? 0.0f : 1.0f);
        });
    }
    if (_effectsToggle) {
        _effectsToggle->OnValueChanged().AddListener([](bool silenced) {
            if (auto* audio = GameAudio())
                audio->UpdateSoundGroupVolume(ZizivodiVuruv::SoundGroupIDs::EFFECTSMASTER,
                                              silenced ? 0.0f : 1.0f);
        });
    }
    SetUseBackKeyToReturn(true);
    // Runs after the listeners are attached, which is harmless to the volumes because the toggles
    // are set without notifying.
    RefreshToggles();
    auto* switches = GameServices::GetService<IFeatureSwitchLookup>();
    bool canLeave = switches && switches->IsFeatureEnabled(ExitLevelButtonSwitch);
    // The click handler is attached either way; only the button's object is switched off.
    if (_leaveButton) _leaveButton->GetGameObject().SetActive(canLeave);
    // The level number may still be empty at this point; the overload that receives the index
    // refreshes the title again.
    RefreshTitle();
}

void PauseScreen::Setup(int levelIndex) {
    // The index counts from zero, the title from one: index 0 is shown as "1".
    _currentLevel = std::to_string(levelIndex + 1);
    RefreshTitle();
    SetVisibility(VisibilityState::Interactable);
}

void PauseScreen::RefreshTitle() {
    if (!_titleTextLocalized) return;
    // Used only when there is no localization service; with one, its answer replaces this text
    // whatever it is.
    std::string title = "Level " + _currentLevel;
    if (auto* texts = GameServices::GetService<Localization::ILocalizationService>()) {
        Localization::Arguments args{{"level", _currentLevel}};
        title = texts->GetLocalizedString(TableReference, "title", &args);
    }
    _titleTextLocalized->SetText(title);
}

void PauseScreen::RefreshToggles() {
    auto* audio = GameAudio();
    if (!audio) return;
    // A toggle that is on means silenced.
    if (_musicToggle) {
        // Anything but full volume counts as silenced. A group at 0.5 shows its toggle on, and
        // switching that off sets the volume to 1. The exact comparison works for values set here,
        // which are exactly 0 or 1.
        _musicToggle->SetIsOnWithoutNotify(
            audio->GetSoundGroupProperties(ZizivodiVuruv::SoundGroupIDs::MUSICMASTER).Volume() != 1.0f);
    }
    if (_effectsToggle) {
        _effectsToggle->SetIsOnWithoutNotify(
            audio->GetSoundGroupProperties(ZizivodiVuruv::SoundGroupIDs::EFFECTSMASTER).Volume() != 1.0f);
    }
}

void PauseScreen::Dispose() {
    UIScreen::Dispose();
    _handlers.Clear();
    // Takes away every listener of the toggle, not just the one added in Setup.
    if (_musicToggle) _musicToggle->OnValueChanged().RemoveAllListeners();
    if (_effectsToggle) _effectsToggle->OnValueChanged().RemoveAllListeners();
    // The exchange clears the flag as it reads it, so disposing twice resumes the game only once.
    if (std::exchange(_open, false)) Dispatch<Voredude::Events::UnPauseEvent>();
}

// ---- LeaveScreen ----

void LeaveScreen::Setup() {
    UIScreen::Setup();
    _handlers.Add(_leaveButton, [this] { GiveUp(); });
    _handlers.Add(_continueButton, [this] { Close(); });
    _handlers.Add(_closeButton, [this] { Close(); });
    SetUseBackKeyToReturn(true);
}

void LeaveScreen::GiveUp() {
    // The first tap wins: the buttons go dead at once and a second tap gives up nothing more.
    if (_givingUp) return;
    _givingUp = true;
    for (auto* button : {_leaveButton, _continueButton, _closeButton}) {
        if (button) button->SetInteractable(false);
    }
    // The give-up event goes out before the screen closes. Both the path without a heart and the
    // end of the animation use this same step.
    auto finish = [this] {
        Dispatch<Gameplay::Events::LevelGiveUpEvent>();
        Close();
    };
    if (!_heart) {
        finish();
        return;
    }
    // The amount rises 120 units from where it stands, so a local y of 40 ends at 160. It is
    // decoration only: nothing waits for it.
    if (_heartAmount) {
        engine::tween::MoveLocalY(_heartAmount, _heartAmount->LocalPosition().y + 120,
                                  _giveUpAnimationDuration)
            .SetUpdate(true);
    }
    // The level is given up when this tween completes, after 0.6 by default. It is linked to the
    // screen's object because finish uses this screen.
    engine::tween::Scale(_heart, 1.4f, _giveUpAnimationDuration)
        .SetUpdate(true)
        .SetLink(&GetGameObject())
        .OnComplete(finish);
}

void LeaveScreen::Dispose() {
    UIScreen::Dispose();
    _handlers.Clear();
}

// ---- PostDefeatOfferScreen ----

void PostDefeatOfferScreen::Open() {
    UIScreen::Open();
    _open = true;
    Dispatch<Voredude::Events::PauseEvent>();
}

void PostDefeatOfferScreen::Setup() {
    UIScreen::Setup();
    // A new flag for each setup. A refusal still waiting for its confirmation holds it weakly and
    // can tell that the screen has gone.
    _alive = std::make_shared<bool>(true);
    // Both buttons, like the back key, take the same route through the confirmation.
    _handlers.Add(_giveUpButton, [this] { HandleRefusal(); });
    _handlers.Add(_closeButton, [this] { HandleRefusal(); });
}

void PostDefeatOfferScreen::SetVisibility(VisibilityState state) {
    // The state is applied first, so it holds even when there is no fader to animate it.
    UIScreen::SetVisibility(state);
    if (!_fader) return;
    if (state == VisibilityState::Hidden) {
        _fader->Hide();
    } else {
        _fader->Show();
    }
}

std::string PostDefeatOfferScreen::GetLocalizedBonusClientsText(int bonusClients) const {
    // Only exactly 1 is singular; 0 and 2 both take the plural key.
    const char* key = bonusClients == 1 ? GuestKey : GuestsKey;
    return LocalizedText(_tableReference, key, key);
}

void PostDefeatOfferScreen::Setup(std::function<void()> onOfferAccepted, std::function<void()> onOfferRefused,
                                  const Levels::LevelState& levelState) {
    _onOfferAccepted = std::move(onOfferAccepted);
    _onOfferRefused = std::move(onOfferRefused);
    // Makes the screen answerable again after an earlier offer was answered or abandoned.
    _answered = false;
    // A level without a price for the second chance gets a default Cost.
    ViewKit::Cost cost = levelState.SecondChanceCost() ? *levelState.SecondChanceCost() : ViewKit::Cost();
    if (_buySecondChanceButton) _buySecondChanceButton->Setup(cost, [this] { HandleAccepted(); });
    if (_costLabel) _costLabel->Set(cost);
    // The second chance's clients replace the level's bursts once it is offered.
    const int bonusClients = static_cast<int>(levelState.SecondChanceClientData().size());
    std::string clients =
        engine::Format(OfferFormat, bonusClients, GetLocalizedBonusClientsText(bonusClients));
    const std::string& kind = levelState.SerializedLevelData().LevelEnd.Type;
    if (kind == "Clients") {
        if (_offerText) _offerText->SetText(clients);
    } else if (kind == "Time") {
        const int seconds = levelState.LevelEndSecondChance();
        // With 30 seconds and 2 clients, and the keys standing in for missing texts, the offer
        // reads "30 seconds" and below it "2 guests".
        std::string time =
            engine::Format(OfferFormat, seconds, LocalizedText(_tableReference, SecondsKey, SecondsKey));
        if (_offerText) _offerText->SetText(time + "\n" + clients);
    } else {
        // Another kind of level end is logged and the offer text keeps what it had; the buttons
        // are already set up by then.
        engine::Log::Exception("Level end '" + kind + "' has no second-chance offer text");
    }
}

std::string PostDefeatOfferScreen::OfferText() const {
    return _offerText ? _offerText->GetText() : std::string();
}

void PostDefeatOfferScreen::HandleAccepted() {
    if (_answered || !_onOfferAccepted) return;
    _answered = true;
    // The callback is moved out and both members are emptied before the call, so it may close this
    // screen or set up a new offer without destroying the function that is running. Unlike a
    // refusal, this path does not call Return itself.
    auto accepted = std::exchange(_onOfferAccepted, nullptr);
    _onOfferRefused = nullptr;
    accepted();
}

void PostDefeatOfferScreen::HandleRefusal() {
    // _answered is not set yet: until the refusal is confirmed, the player can still accept the
    // offer.
    if (_answered) return;
    std::weak_ptr<bool> alive = _alive;
    auto confirmed = [this, alive] {
        // The confirmation may come after the screen closed with its level.
        if (auto live = alive.lock(); live && *live) HandleRefusalConfirmed();
    };
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        bus->DispatchEvent(Voredude::Events::ConfirmActionEvent(
            confirmed, LocalizedText(CertainPopupTableKey, UniqueOfferKey, UniqueOfferKey)));
    }
}

void PostDefeatOfferScreen::HandleRefusalConfirmed() {
    // Checked again because the offer may have been accepted, or another confirmation have
    // arrived, since the question was asked.
    if (_answered) return;
    _answered = true;
    auto refused = std::exchange(_onOfferRefused, nullptr);
    _onOfferAccepted = nullptr;
    if (refused) refused();
    Return();
}

void PostDefeatOfferScreen::Abandon() {
    // Counts as answered, so later taps and the back key do nothing, and the flag below stops a
    // confirmation that is still pending.
    _answered = true;
    _onOfferAccepted = nullptr;
    _onOfferRefused = nullptr;
    if (_alive) *_alive = false;
}

void PostDefeatOfferScreen::Dispose() {
    // Comes first, so neither callback can run while the events and the base class take the screen
    // down.
    Abandon();
    _handlers.Clear();
    if (std::exchange(_open, false)) Dispatch<Voredude::Events::UnPauseEvent>();
    UIScreen::Dispose();
}

}  // namespace Voredude::Gameplay::UI
