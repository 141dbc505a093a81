/*
 * Forwards ticking and input switches to the scene's idle player and keeps the name shown in the
 * texts in step with the save. Setup registers the name constants and subscribes to the event bus,
 * and Dispose undoes both. Setup and the name event both end in ApplyPlayerName, which takes the
 * name from the save rather than from the event and fills the provider, at once for a stored name
 * or later through a localized lookup. _nameRequest and _alive let a late lookup notice that its
 * result is no longer wanted.
 */
#include "idle/playing/IdlePlayerManager.h"

#include "core/CoreEvents.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Task.h"
#include "engine/ui/InputField.h"
#include "idle/events/IdleEvents.h"
#include "idle/playing/IdlePlayer.h"
#include "idle/playing/PlayerNameConstantProvider.h"
#include "idle/save/IdleSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/localization/ILocalizationService.h"

namespace Voredude::Idle::Playing {

using ServiceLocator::GameServices;

IdlePlayerManager::IdlePlayerManager() = default;

IdlePlayerManager::~IdlePlayerManager() {
    // A lookup that resumes after Dispose is stopped by the missing provider; one that resumes
    // after the destructor is stopped by the flag, which it shares and can still read.
    Dispose();
    *_alive = false;
}

void IdlePlayerManager::Setup(Cameras::ICameraService* cameraService) {
    if (_player) _player->Setup(cameraService);
    // Must exist before ApplyPlayerName below, which has nothing to fill without it.
    _playerNameConstantProvider = std::make_unique<PlayerNameConstantProvider>();
    if (auto* localization = GameServices::GetService<Localization::ILocalizationService>())
        localization->AddConstantProvider(_playerNameConstantProvider.get());
    ApplyPlayerName();
    auto* bus = GameServices::GetService<IEventManager>();
    // The flag keeps the three handlers from being registered twice. Without a bus it stays false,
    // so Dispose has nothing to remove.
    if (!bus || _listening) return;
    _listening = true;
    bus->AddEventListener<Events::PlayerNameSetEvent>(this, &IdlePlayerManager::HandlePlayerNameSet);
    bus->AddEventListener<Voredude::Events::PetShopEnteredEvent>(this, &IdlePlayerManager::HandleEntered);
    bus->AddEventListener<Voredude::Events::PetShopLeftEvent>(this, &IdlePlayerManager::HandleLeft);
}

void IdlePlayerManager::Dispose() {
    // Once: the player object goes with the scene after this.
    if (_player) _player->Dispose();
    // From here on the forwarding methods do nothing, and the Dispose run by the destructor does
    // not touch a player the scene may have destroyed.
    _player = nullptr;
    if (_playerNameConstantProvider) {
        _playerNameConstantProvider->Clear();
        // Unregistered before it is freed, because the localization service was handed a raw
        // pointer while the manager kept ownership.
        if (auto* localization = GameServices::GetService<Localization::ILocalizationService>())
            localization->RemoveConstantProvider(_playerNameConstantProvider.get());
        _playerNameConstantProvider.reset();
    }
    if (!_listening) return;
    _listening = false;
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        bus->RemoveEventListener<Events::PlayerNameSetEvent>(this, &IdlePlayerManager::HandlePlayerNameSet);
        bus->RemoveEventListener<Voredude::Events::PetShopEnteredEvent>(this,
                                                                        &IdlePlayerManager::HandleEntered);
        bus->RemoveEventListener<Voredude::Events::PetShopLeftEvent>(this, &IdlePlayerManager::HandleLeft);
    }
}

void IdlePlayerManager::Tick(float deltaTime) {
    if (_player) _player->Tick(deltaTime);
}

void IdlePlayerManager::SetEnabled(bool enabled) {
    if (_player) _player->SetEnabled(enabled);
}

void IdlePlayerManager::SetPanEnabled(bool enabled) {
    if (_player) _player->SetPanEnabled(enabled);
}

void IdlePlayerManager::SetPinchEnabled(bool enabled) {
    if (_player) _player->SetPinchEnabled(enabled);
}

void IdlePlayerManager::HandlePlayerNameSet(Events::PlayerNameSetEvent* e) {
    // The name prompt sends the typed name; the language screen sends no event (only the
    // constant follows the new language then).
    if (e) {
        std::string name = CleanPlayerName(e->PlayerName);
        auto* service = GameServices::GetService<SaveService::ISaveService>();
        auto* save = service ? service->SaveData() : nullptr;
        auto* idle = save ? save->GetData<Save::IdleSaveData>() : nullptr;
        // A typed name that cleans to nothing leaves the saved one as it was.
        if (!name.empty() && idle) idle->SetPlayerName(name);
    }
    ApplyPlayerName();
}

std::string IdlePlayerManager::CleanPlayerName(std::string_view typed) {
    // Plain text only: no characters the texts it is shown in would read as tags or
    // placeholders, and no surrounding blanks.
    std::string name = engine::ui::InputField::Clean(typed, PlayerNameMaxLength);
    // Brackets go before the trim, so blanks they enclosed are trimmed too: "< Bo" becomes " Bo"
    // and then "Bo".
    std::erase_if(name, [](char c) { return c == '<' || c == '>' || c == '{' || c == '}'; });
    const auto first = name.find_first_not_of(' ');
    // Also taken for an empty string, so the substr below has at least one character to keep.
    if (first == std::string::npos) return {};
    // For " Bo " first is 1 and the last non-blank is 2, so 2 - 1 + 1 = 2 characters are kept.
    name = name.substr(first, name.find_last_not_of(' ') - first + 1);
    // The default stands for "no name yet" in the save, so a player who types exactly that counts
    // as not having given a name.
    return name == Save::IdleSaveDataSerializer::DefaultPlayerName ? std::string() : name;
}

void IdlePlayerManager::HandleEntered(Voredude::Events::PetShopEnteredEvent*) {
    if (_player) _player->SetObjectSelectorEnabled(true);
}

void IdlePlayerManager::HandleLeft(Voredude::Events::PetShopLeftEvent*) {
    if (_player) _player->SetObjectSelectorEnabled(false);
}

void IdlePlayerManager::ApplyPlayerName() {
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    auto* idle = save ? save->GetData<Save::IdleSaveData>() : nullptr;
    // A save without a name gets the default, which keeps the name prompt coming; a name the
    // player gave is never replaced here.
    if (idle && idle->PlayerName().empty())
        idle->SetPlayerName(Save::IdleSaveDataSerializer::DefaultPlayerName);
    const std::string stored = idle ? idle->PlayerName() : std::string();
    // Counted up even when a stored name is used below: if the lookup from Setup is request 1 and
    // a typed name then makes it 2, the late "boss" no longer matches and cannot overwrite the
    // name.
    const int request = ++_nameRequest;  // a lookup still running when a newer one starts does nothing
    if (!stored.empty() && stored != Save::IdleSaveDataSerializer::DefaultPlayerName) {
        if (_playerNameConstantProvider) {
            _playerNameConstantProvider->Clear();
            _playerNameConstantProvider->SetName(stored);
        }
        return;
    }
    // No name given yet: the texts call the player by the localized "boss".
    auto* localization = GameServices::GetService<Localization::ILocalizationService>();
    // The constant keeps whatever it held before, as nothing has been cleared yet.
    if (!localization) return;
    auto alive = _alive;
    // The lambda captures nothing on purpose: captures live in the closure, a temporary gone after
    // this statement, while parameters are kept in the coroutine's own frame across the await.
    [](IdlePlayerManager* self, std::shared_ptr<bool> alive, Localization::ILocalizationService* localization,
       int request) -> engine::Task<> {
        // Named first: g++ 12 destroys a temporary made inside co_await twice.
        std::string table = "Common";
        std::string id = "boss";
        std::string name = co_await localization->GetLocalizedStringAsync(std::move(table), std::move(id));
        // The flag has to be tested first, since the later conditions read members of a manager
        // that may be gone.
        if (!*alive || name.empty() || !self->_playerNameConstantProvider || request != self->_nameRequest)
            co_return;
        self->_playerNameConstantProvider->Clear();
        self->_playerNameConstantProvider->SetName(name);
    }(this, alive, localization, request)
                           .Forget();
}

}  // namespace Voredude::Idle::Playing
