/*
 * Fills a list of shop cards from the catalogue and the save data, and sends the player to the
 * shop whose card is tapped. The screen's Setup pairs each shop with its saved record and works
 * out whether it is unlocked; the card's Setup turns that into texts, guest pictures and perhaps a
 * countdown, which Update then keeps current. A tap goes from the button through the card's signal
 * to HandleCardClicked, which closes the screen before it calls the loader. Build only makes empty
 * cards, so Setup has to follow once the screen is open.
 */
#include "ui/idle/travel/PetShopsScreen.h"

#include <map>

#include "content/BundleResources.h"
#include "core/GameServices.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "idle/hotel/HotelData.h"
#include "idle/hotel/IHotelService.h"
#include "idle/hotel/save/HotelSaveData.h"
#include "idle/petshop/IPetShopLoader.h"
#include "idle/petshop/PetShopBundleData.h"
#include "idle/petshop/PetShopData.h"
#include "idle/petshop/PetShopDataSet.h"
#include "level/rules/pets/PetBreed.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/text/TimeLabel.h"
#include "ui/framework/widgets/text/TimeUtils.h"
#include "ui/idle/appearance/NewPetAppearanceScreen.h"

namespace Voredude::Idle {

namespace {

using Kit = ::Voredude::UI::ScreenLayoutKit;
using ServiceLocator::GameServices;

std::string Text(const char* table, const char* entry, const std::string& fallback) {
    return Gameplay::UI::LocalizedText(table, entry, fallback);
}

// The picture of a hotel guest's pet: its breed's look at the guest's appearance index.
std::string GuestPicture(const Hotel::CheckInData& checkIn) {
    auto breed = ZizivodiVuruv::AssetBundleSimplified::BundleResources::LoadAsset<Gameplay::Pets::PetBreed>(
        UI::PetShopsScreen::PetsBundleKey, checkIn.Pet.Breed);
    if (!breed) {
        engine::Log::Error("Null reference on hotel slot setup. Details:\n\nno breed '" + checkIn.Pet.Breed +
                           "'");
        return {};
    }
    const auto& looks = breed->PetAppearances();
    const int index = checkIn.Pet.AppearanceIndex;
    if (index < 0 || index >= static_cast<int>(looks.size())) return {};
    return UI::NewPetAppearanceScreen::ModelPicture(looks[static_cast<size_t>(index)].Model).first;
}

}  // namespace

// Can be called again on the same card: the old click connection, button listeners, guests and
// timer are dropped before new ones are made. The key is stored first because the name lookup,
// FillPetIcons and StartTimer all read it.
void PetShopCardItem::Setup(const PetShop::PetShopBundleData& bundleData, int levelsCompleted,
                            bool hotelEnabled, std::function<void(const std::string&)> click,
                            bool isCompleted, bool isUnlocked, std::optional<int> levelsToOpenHotel,
                            const Hotel::HotelData* hotelData) {
    _petShopKey = bundleData.PetShopKeyText();
    _timerOn = false;
    _unlocked = isUnlocked;
    if (_thumbnail) _thumbnail->SetText(Gameplay::UI::SpriteTag(bundleData.Thumbnail()));
    if (_hotelIcon) _hotelIcon->SetText(Gameplay::UI::SpriteTag(bundleData.SmallIcon()));
    // The old connection goes first, or a second Setup would make one tap report twice. An empty
    // click function leaves the signal without this connection.
    _click.Disconnect();
    if (click) _click = OnChangePetShopButtonClicked.Connect(std::move(click));
    if (_changePetShopButton) {
        _changePetShopButton->OnClick().RemoveAllListeners();
        // The key is read when the button is pressed, not when the listener is added, so the
        // signal carries the card's present shop.
        _changePetShopButton->OnClick().AddListener(
            [this] { OnChangePetShopButtonClicked.Emit(_petShopKey); });
        _changePetShopButton->SetInteractable(isUnlocked);
    }
    if (_nameText) _nameText->SetText(Text(ScreenTableReference, _petShopKey.c_str(), _petShopKey));
    // Exactly one of the three groups is on. Locked wins over completed, so a shop saved as
    // completed but still locked shows only the lock.
    if (_lockedGroup) _lockedGroup->SetActive(!isUnlocked);
    if (_inProgressGroup) _inProgressGroup->SetActive(isUnlocked && !isCompleted);
    if (_completedGroup) _completedGroup->SetActive(isUnlocked && isCompleted);
    _guests.clear();
    for (auto* slot : _petIconSlots) slot->GetGameObject().SetActive(false);
    // The guests are filled in below this point, so a card without a time text shows no guest
    // pictures either.
    if (!_timeText) return;
    _timeText->GetGameObject().SetActive(isUnlocked);
    if (!isUnlocked) return;
    FillPetIcons();
    if (hotelEnabled) {
        // The hotel line depends on what is known: no guests shown gives "Empty", and guests
        // without a running timer give the plain text. That second case covers shops other than
        // the active one, since they come with no hotel data and so no stay lengths.
        if (_guests.empty())
            _timeText->SetText(Text(CommonTableReference, EmptyKey, "Empty"));
        else if (!StartTimer(hotelData))
            _timeText->SetText(Text(ScreenTableReference, "hotel_guests", "Hotel guests"));
    } else if (levelsToOpenHotel) {
        // Never less than one: a hotel needing 10 levels shows 6 after 4 levels, but still 1 after
        // 12, as the hotel has not been enabled yet.
        const int left = std::max(1, *levelsToOpenHotel - levelsCompleted);
        // The count is written in by the card (the table's text holds no placeholder).
        _timeText->SetText(Text(ScreenTableReference, UnlockTooltipKey, "Hotel opens in") + " " +
                           std::to_string(left) + " " + Text(ScreenTableReference, "levels", "levels"));
    } else {
        _timeText->SetText(Text(CommonTableReference, SoonKey, "Coming soon"));
    }
}

// The size of _guests serves both as the count and as the next free slot, so a guest without a
// picture leaves no gap: if the second of three is skipped, the third lands in slot two. Setup has
// to clear the list and hide the slots beforehand.
void PetShopCardItem::FillPetIcons() {
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    auto* hotel = save ? save->GetData<Hotel::HotelSaveData>() : nullptr;
    if (!hotel) return;
    std::vector<std::shared_ptr<Hotel::CheckInData>> checkIns;
    hotel->GetAllCheckIns(_petShopKey, checkIns);
    for (const auto& checkIn : checkIns) {
        if (!checkIn) continue;
        const std::string picture = GuestPicture(*checkIn);
        if (picture.empty()) continue;
        // With three slots, a fourth guest is logged as 4/3 and left out. The loop goes on, so
        // each further guest with a picture is logged too.
        if (_guests.size() >= _petIconSlots.size()) {
            engine::Log::Error("Index out of range when setting slot " + std::to_string(_guests.size() + 1) +
                               "/" + std::to_string(_petIconSlots.size()) + ". Details:\n\n" +
                               checkIn->Pet.ToString());
            continue;
        }
        auto* slot = _petIconSlots[_guests.size()];
        slot->SetText(Gameplay::UI::SpriteTag(picture));
        slot->GetGameObject().SetActive(true);
        _guests.push_back(picture);
    }
}

bool PetShopCardItem::StartTimer(const Hotel::HotelData* hotelData) {
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    auto* hotel = save ? save->GetData<Hotel::HotelSaveData>() : nullptr;
    // Without hotel data a slot's duration is unknown, so no check-out time can be worked out.
    if (!hotel || !hotelData) return false;
    std::vector<std::shared_ptr<Hotel::CheckInData>> checkIns;
    hotel->GetAllCheckIns(_petShopKey, checkIns);
    // A stay lasts as long as its slot says (the hotel checks the guest out then), not a day.
    for (const auto& checkIn : checkIns) {
        if (!checkIn) continue;
        const auto* slot = hotelData->TryGetSlotById(checkIn->SlotId);
        if (!slot) continue;
        // Each match overwrites the one before, so the countdown follows the list's order and not
        // the earliest check-out. A check-in at 10:00 in a 90-minute slot gives 11:30.
        _checkOutDate = checkIn->CheckInDate.AddMinutes(slot->DurationInMinutes());
        _timerOn = true;
    }
    // Writes the time at once, so the card does not show its old text until the next frame.
    if (_timerOn) Update(0);
    return _timerOn;
}

// Works from the clock and not from the frame time, so the countdown stays right after a pause or
// a slow frame, and passing 0 from StartTimer does no harm.
void PetShopCardItem::Update(float) {
    if (!_timerOn || !_timeText) return;
    const double remaining = (_checkOutDate - engine::Clock::Current().UtcNow()).TotalSeconds();
    // The timer is switched off here, so the final text is written once and later frames return
    // early. Exactly zero still counts as running.
    if (remaining < 0) {
        _timerOn = false;
        _timeText->SetText(Text(CommonTableReference, ReadyKey, "Ready!"));
        return;
    }
    if (_timeLabel)
        _timeLabel->SetTime(static_cast<int64_t>(remaining));
    else
        _timeText->SetText(
            ::Voredude::UI::TimeUtils::GetTimeLeftText(static_cast<int64_t>(remaining), false));
}

void PetShopCardItem::OnDestroy() {
    _click.Disconnect();
}

}  // namespace Voredude::Idle

namespace Voredude::Idle::UI {

namespace {

using Kit = ::Voredude::UI::ScreenLayoutKit;
using ServiceLocator::GameServices;

// Lower than the transition screen's 370, so that banner lies above this list.
constexpr int kSortingOrder = 356;

// Makes an empty label meant for sprite tags, which need rich text switched on. It takes no
// raycasts, so a glyph on top of a button does not swallow the tap.
engine::ui::Text* Glyphs(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor,
                         engine::Vector2 size, engine::Vector2 offset, float fontSize) {
    auto* text = Kit::Label(Kit::Place(parent, name, anchor, size, offset), "", fontSize, Kit::kInk);
    text->SetRichText(true);
    text->SetRaycastTarget(false);
    return text;
}

}  // namespace

// Works with a null loader too: the close button and back key are bound first, and the cards are
// then left as they are. Clearing the handlers keeps a repeated Setup from binding the close
// button twice.
void PetShopsScreen::Setup(PetShop::IPetShopLoader* petShopLoader) {
    _petShopLoader = petShopLoader;
    _travelling = false;
    SetUseBackKeyToReturn(true);
    _handlers.Clear();
    _handlers.Add(_closeButton, [this] { Return(); });
    if (!_petShopLoader) return;
    const auto& shops = _petShopLoader->PetShopDataSet().PetShops();
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    auto* saved = save ? save->GetData<SaveService::PetShopSaveData>() : nullptr;
    std::map<std::string, SaveService::PetShopSaveData::Data> records;
    if (saved) {
        std::vector<SaveService::PetShopSaveData::Data> all;
        saved->GetAllData(all);
        // The records are keyed by shop so that the save's order does not matter. If a key occurs
        // twice, emplace keeps the first record.
        for (auto& record : all) records.emplace(record.PetShopKey, record);
    }
    auto* active = _petShopLoader->ActivePetShop();
    auto* hotel = GameServices::GetService<Hotel::IHotelService>();
    // Unlocking runs along the catalogue: a shop opens when the one before it is completed. With
    // the first completed and the second in progress, the first two are open and the third is
    // locked.
    bool previousCompleted = true;
    for (size_t i = 0; i < shops.size(); ++i) {
        // Shops beyond the last card cannot be shown, so this is logged once and the loop ends;
        // the cards already filled stay usable.
        if (i >= _petShopCardList.size()) {
            engine::Log::Error("[PetShopsScreen] " + std::to_string(shops.size()) + " pet shops for " +
                               std::to_string(_petShopCardList.size()) + " cards");
            break;
        }
        const auto& shop = *shops[i];
        const auto it = records.find(shop.PetShopKeyText());
        // A shop with no saved record is shown from a default-made one.
        const auto record = it != records.end() ? it->second : SaveService::PetShopSaveData::Data{};
        std::optional<int> hotelThreshold;
        // The threshold is known for the active shop alone. Another shop whose hotel is not
        // enabled therefore falls through to "Coming soon" in the card.
        if (hotel && hotel->DataSet() && active && active->PetShopKeyText() == shop.PetShopKeyText())
            hotelThreshold = hotel->DataSet()->EnabledAfterLevels();
        const bool isActive = active && active->PetShopKeyText() == shop.PetShopKeyText();
        auto* card = _petShopCardList[i];
        card->GetGameObject().SetActive(true);
        card->Setup(
            shop, record.LevelsCompleted, record.IsHotelEnabled,
            [this](const std::string& key) { HandleCardClicked(key); }, record.IsCompleted,
            i == 0 || previousCompleted, hotelThreshold, isActive && hotel ? hotel->HotelData() : nullptr);
        // Has to come after the card's Setup, which still needs the value of the shop before this
        // one.
        previousCompleted = record.IsCompleted;
    }
    // Cards left over are hidden: with one shop and two cards, the second disappears. With more
    // shops than cards this loop does not run.
    for (size_t i = shops.size(); i < _petShopCardList.size(); ++i)
        _petShopCardList[i]->GetGameObject().SetActive(false);
}

// Does not look at whether the shop is unlocked; that is held back by the card's button, which is
// not interactable while locked. Code calling this directly has to check for itself.
void PetShopsScreen::HandleCardClicked(const std::string& petShopKey) {
    if (_travelling || !_petShopLoader) return;
    auto* active = _petShopLoader->ActivePetShop();
    if (active && active->PetShopKeyText() == petShopKey) {
        Return();
        return;
    }
    // Keeps a second tap, made while the screen is closing, from starting another load. Setup
    // resets it when the screen is used again.
    _travelling = true;
    engine::Log::Info("[PetShopsScreen] Travelling to " + petShopKey);
    // The loader downloads a shop that is not on the device through the download screens first.
    auto* loader = _petShopLoader;
    // The loader was copied beforehand because Dispose clears the member, and the load must still
    // go out after the screen is closed.
    Return();
    loader->LoadPetShop(petShopKey);
}

void PetShopsScreen::Dispose() {
    _handlers.Clear();
    _petShopLoader = nullptr;
    ::Voredude::UI::UIScreen::Dispose();
}

void PetShopsScreen::Build(engine::Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<PetShopsScreen>(scene, SceneName, kSortingOrder);
    auto* panel = Kit::PopupPanel(root, {1000, 1400});
    engine::GameObject* p = &panel->GetGameObject();
    Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {800, 120}, {0, -100}),
               Gameplay::UI::LocalizedText("PetShops", "title", "Pet shops"), 66, Kit::kInk, true);
    screen->_closeButton =
        Kit::PillButton(p, "CloseButton", "X", {1, 1}, {110, 110}, {-80, -80}, Kit::kStone, Kit::kPaper);
    for (int i = 0; i < 2; ++i) {
        // Cards are 540 high and placed 570 apart, at -480 and -1050, which leaves a gap of 30. A
        // third card would need a taller panel.
        auto* rect =
            Kit::Place(p, "Card" + std::to_string(i + 1), {0.5f, 1}, {880, 540}, {0, -480.0f - i * 570});
        engine::GameObject* c = &rect->GetGameObject();
        Kit::Panel(rect, Kit::kMist, 40);
        auto* card = c->AddComponent<PetShopCardItem>();
        card->_thumbnail = Glyphs(c, "Thumbnail", {0, 0.5f}, {280, 280}, {170, 60}, 200);
        card->_nameText =
            Kit::Label(Kit::Place(c, "Name", {1, 1}, {540, 90}, {-300, -70}), "", 52, Kit::kInk, true);
        // The three state labels fill this same area and would overlap if shown together; the
        // card's Setup leaves one of them on.
        auto* state = Kit::Place(c, "State", {1, 1}, {540, 70}, {-300, -150});
        auto* locked = Kit::Label(Kit::Fill(&state->GetGameObject(), "Locked"),
                                  Gameplay::UI::SpriteTag("lock") + " " +
                                      Gameplay::UI::LocalizedText("PetShops", "locked", "Locked"),
                                  40, Kit::kStone, true);
        locked->SetRichText(true);
        card->_lockedGroup = &locked->GetGameObject();
        card->_inProgressGroup =
            &Kit::Label(Kit::Fill(&state->GetGameObject(), "InProgress"),
                        Gameplay::UI::LocalizedText("PetShops", "in_progress", "In progress"), 40, Kit::kTeal,
                        true)
                 ->GetGameObject();
        auto* done = Kit::Label(Kit::Fill(&state->GetGameObject(), "Completed"),
                                Gameplay::UI::SpriteTag("check") + " " +
                                    Gameplay::UI::LocalizedText("PetShops", "completed", "Completed"),
                                40, Kit::kLeaf, true);
        done->SetRichText(true);
        card->_completedGroup = &done->GetGameObject();
        card->_hotelIcon = Glyphs(c, "HotelIcon", {1, 1}, {80, 80}, {-520, -240}, 56);
        card->_timeText = Kit::Label(Kit::Place(c, "HotelText", {1, 1}, {440, 70}, {-250, -240}), "", 34,
                                     Kit::kDeepTeal, false, engine::ui::TextAnchor::MiddleLeft);
        card->_timeLabel = card->_timeText->GetGameObject().AddComponent<::Voredude::UI::TimeLabel>();
        // The label writes into the same text that the card sets directly, so countdown and fixed
        // messages share one place.
        card->_timeLabel->_text = card->_timeText;
        // Slots sit at -480, -380 and -280, each 90 wide with 10 between. Their order in the list
        // is the order in which guests fill them.
        for (size_t s = 0; s < PetShopCardItem::GuestSlots; ++s)
            card->_petIconSlots.push_back(Glyphs(c, "Guest" + std::to_string(s + 1), {1, 1}, {90, 90},
                                                 {-480.0f + static_cast<float>(s) * 100, -330}, 64));
        card->_changePetShopButton = Kit::PillButton(
            c, "ChangePetShopButton", Gameplay::UI::LocalizedText("PetShops", "travel", "Go there"), {1, 0},
            {420, 130}, {-250, 90}, Kit::kLeaf, Kit::kPaper);
        // The position in this list decides the shop, as Setup gives card i the catalogue's shop
        // i.
        screen->_petShopCardList.push_back(card);
    }
    root->SetActive(true);
}

void PetShopsScreen::AddOpenButton(engine::GameObject* parent, float x, float y) {
    // The y argument counts downwards from the parent's top edge, hence the minus: 40 places the
    // button at -40.
    auto* rect = Kit::Place(parent, "PetShopsButton", {0, 1}, {130, 130}, {x, -y});
    auto* go = &rect->GetGameObject();
    auto* image = Kit::Panel(rect, Kit::kPaper, 65);
    auto* button = go->AddComponent<engine::ui::Button>();
    button->SetTargetGraphic(image);
    Kit::AddClickSound(*go, ::Voredude::UI::ButtonSound::General);
    Glyphs(go, "Glyph", {0.5f, 0.5f}, {130, 130}, {}, 80)->SetText(Gameplay::UI::SpriteTag("map"));
    button->OnClick().AddListener([] {
        // Looked up at each press and not when the button is made, so the services may be
        // registered later. If either is absent, the press does nothing.
        auto* ui = GameServices::GetService<::Voredude::UI::IUIService>();
        auto* loader = GameServices::GetService<PetShop::IPetShopLoader>();
        if (!ui || !loader) return;
        // Static because the task is given its address and may still be waiting after this
        // listener has returned; a local would be gone by then.
        static const ::Voredude::UI::ScreenData data{SceneName};
        // The services go in as parameters, which are copied into the coroutine's frame. Captures
        // would live in the temporary lambda and be lost at the first suspension.
        [](::Voredude::UI::IUIService* ui, PetShop::IPetShopLoader* loader) -> engine::Task<> {
            auto* screen = co_await ui->TryOpenScreenAsync<PetShopsScreen>(&data, true, false);
            // The screen opens with empty cards, and this call fills them. A null result means
            // there is no screen to set up.
            if (screen) screen->Setup(loader);
        }(ui, loader)
                                                                                   .Forget();
    });
}

}  // namespace Voredude::Idle::UI
