/*
 * Keeps a row of slot widgets on the HUD in step with the active shop's hotel. Hotel and shop
 * events lead to CheckIfShouldBeOn, which shows or hides the row and, when it is on, rebuilds the
 * widgets from the data set and the saved hotel level. Widgets are not reused between rebuilds,
 * because they hold raw pointers into the level data. Between events, Update refreshes the timers
 * and compares the data set's address with the one the widgets were built for, so that stale
 * pointers are dropped before they are read.
 */
#include "ui/idle/hotel/IdleHotelUI.h"

#include <algorithm>
#include <cmath>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "idle/events/IdleEvents.h"
#include "idle/hotel/HotelData.h"
#include "idle/hotel/HotelEvents.h"
#include "idle/hotel/IHotelService.h"
#include "idle/hotel/pets/HotelPet.h"
#include "idle/petshop/IPetShopDataProvider.h"
#include "idle/petshop/PetShopData.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/TutorialHighlight.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/idle/hotel/HotelPetView.h"
#include "ui/idle/hotel/UpgradeHotelScreen.h"

namespace Voredude::Idle::UI {

using Kit = Voredude::UI::ScreenLayoutKit;
using ServiceLocator::GameServices;

namespace {

// Three slots and two gaps make 3 * 150 + 2 * 20 = 490, the width on which both AddRow and
// MakeSlot base their layout.
constexpr float kSlotSize = 150;
constexpr float kSlotGap = 20;

Hotel::IHotelService* HotelService() {
    return GameServices::GetService<Hotel::IHotelService>();
}

// Any missing link (save service, save data, shop data, provider or active shop) yields level 0,
// the first level, so callers need no error case.
int SavedHotelLevel() {
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    auto* shops = save ? save->GetData<SaveService::PetShopSaveData>() : nullptr;
    auto* provider = GameServices::GetService<PetShop::IPetShopDataProvider>();
    auto* active = provider ? provider->ActivePetShop() : nullptr;
    return shops && active ? shops->GetData(active->PetShopKeyText()).HotelLevel : 0;
}

}  // namespace

// Negative time is clamped, so an overdue stay reads 00:00. Days are folded into the hours: 90000
// seconds are 1 day and 1 hour and read 25:00:00. Below an hour, 125 seconds read 02:05.
std::string HotelSlotUI::TimerText(double secondsLeft) {
    const auto left = engine::TimeSpan::FromSeconds(std::max(0.0, secondsLeft));
    // A full hour left reads 01:00:00 (never 00:00).
    if (left.TotalHours() >= 1)
        return engine::Format("{0:00.}:{1:00.}:{2:00.}", left.Hours() + left.Days() * 24, left.Minutes(),
                              left.Seconds());
    return engine::Format("{0:00.}:{1:00.}", left.Minutes(), left.Seconds());
}

// Can be called again on the same widget: the old click handler is cleared before the new one is
// added, so one tap does not open the screen twice.
void HotelSlotUI::Setup(Hotel::HotelSlot* slot) {
    _slot = slot;
    _handlers.Clear();
    _handlers.Add(_upgradeButton, [] {
        // Static because the coroutine below receives its address and may still be waiting for the
        // screen after this click handler has returned.
        static const Voredude::UI::ScreenData data{UpgradeHotelScreen::SceneName};
        if (auto* ui = GameServices::GetService<Voredude::UI::IUIService>()) {
            // The service is passed as a parameter, which is copied into the coroutine's frame. A
            // capture would live in the temporary lambda, which is destroyed while the coroutine
            // may still be suspended.
            [](Voredude::UI::IUIService* service) -> engine::Task<> {
                auto* screen = co_await service->TryOpenScreenAsync<UpgradeHotelScreen>(&data, true, false);
                // No screen comes back when opening fails, and then there is nothing to set up.
                if (screen) screen->Setup();
            }(ui)
                                                         .Forget();
        }
    });
    // A locked widget stops here and keeps its upgrade button visible; an unlocked one goes on,
    // hides the button and shows either the bed or the guest.
    if (!slot) return;
    if (_upgradeButton) _upgradeButton->GetGameObject().SetActive(false);
    const bool empty = slot->IsEmpty();
    if (_emptyIcon) {
        _emptyIcon->GetGameObject().SetActive(empty);
        auto color = _emptyIcon->GetColor();
        // Only the alpha changes, so the label keeps the ink colour it was built with.
        color.a = 0.7f;
        _emptyIcon->SetColor(color);
    }
    if (_petIcon) {
        _petIcon->GetGameObject().SetActive(!empty);
        // The guest is dereferenced only for an occupied slot; an empty one has no picture to
        // show.
        if (!empty)
            _petIcon->SetText(Gameplay::UI::SpriteTag(Hotel::View::HotelPetView::PictureOf(*slot->Pet())));
    }
    if (_timerText) _timerText->GetGameObject().SetActive(!empty);
    UpdateTimer();
}

void HotelSlotUI::UpdateTimer() {
    if (!_slot || !_timerText) return;
    const auto& checkIn = _slot->GetCheckInData();
    // Without a check-in, or with one that names no slot, the text is left as it is. Setup has
    // already hidden the label if the slot was empty.
    if (!checkIn || checkIn->SlotId.empty()) return;
    const double elapsed = (engine::Clock::Current().UtcNow() - checkIn->CheckInDate).TotalSeconds();
    // The time left is computed afresh from UTC dates instead of counting down frame times, so
    // skipped frames cause no drift. A 30 minute stay that began 600 seconds ago has 1800 - 600 =
    // 1200 seconds left and reads 20:00.
    _timerText->SetText(TimerText(_slot->DurationInMinutes() * 60.0 - elapsed));
}

IdleHotelUI* IdleHotelUI::AddRow(engine::GameObject* parent, float y) {
    auto* rect = Kit::Place(parent, "HotelRow", {0.5f, 0},
                            {3 * kSlotSize + 2 * kSlotGap + 40, kSlotSize + 30}, {0, y});
    engine::GameObject* row = &rect->GetGameObject();
    auto* ui = row->AddComponent<IdleHotelUI>();
    auto* fader = row->AddComponent<View::UIFader>();
    fader->_canvasGroup = row->AddComponent<engine::ui::CanvasGroup>();
    fader->_fadeDuration = 0.3f;
    // The row starts transparent, so nothing flashes up before the first visibility check fades it
    // in.
    fader->_canvasGroup->SetAlpha(0);
    ui->_fader = fader;
    // The row is its own slot parent, which is why UpdateVisibility finds the canvas group made
    // above when it looks on _slotParent.
    ui->_slotParent = row;
    return ui;
}

// Checks once right after subscribing, because the shop may have been loaded before this row
// existed and its event would then have been missed.
void IdleHotelUI::Start() {
    Listen(true);
    CheckIfShouldBeOn();
}

void IdleHotelUI::OnDestroy() {
    Listen(false);
}

void IdleHotelUI::Listen(bool on) {
    auto* bus = GameServices::GetService<IEventManager>();
    // The flag keeps the handlers from being added or removed twice. Without a bus it stays
    // unchanged, so it reflects what was really registered.
    if (!bus || on == _listening) return;
    if (on) {
        bus->AddEventListener<UpdateHotelUIEvent>(this, &IdleHotelUI::HandleUpdate);
        bus->AddEventListener<Events::PetShopLoadedEvent>(this, &IdleHotelUI::HandlePetShopLoaded);
        bus->AddEventListener<Events::PetShopUnloadEvent>(this, &IdleHotelUI::HandlePetShopUnload);
    } else {
        bus->RemoveEventListener<UpdateHotelUIEvent>(this, &IdleHotelUI::HandleUpdate);
        bus->RemoveEventListener<Events::PetShopLoadedEvent>(this, &IdleHotelUI::HandlePetShopLoaded);
        bus->RemoveEventListener<Events::PetShopUnloadEvent>(this, &IdleHotelUI::HandlePetShopUnload);
    }
    _listening = on;
}

void IdleHotelUI::HandleUpdate(UpdateHotelUIEvent*) {
    CheckIfShouldBeOn();
}

void IdleHotelUI::HandlePetShopLoaded(Events::PetShopLoadedEvent*) {
    CheckIfShouldBeOn();
}

// Widgets go at once, before the fade-out, because the level data they point to belongs to the
// shop being unloaded.
void IdleHotelUI::HandlePetShopUnload(Events::PetShopUnloadEvent*) {
    ClearSlots();
    UpdateVisibility(false);
}

// Goes through both lists backwards, locked widgets first, which is the reverse of the order
// RefreshSlots creates them in. Resetting _builtFor also stops Update from comparing against a
// hotel that is gone.
void IdleHotelUI::ClearSlots() {
    for (auto it = _inactiveSlots.rbegin(); it != _inactiveSlots.rend(); ++it)
        engine::GameObject::Destroy(&(*it)->GetGameObject());
    for (auto it = _activeSlots.rbegin(); it != _activeSlots.rend(); ++it)
        engine::GameObject::Destroy(&(*it)->GetGameObject());
    _activeSlots.clear();
    _inactiveSlots.clear();
    _builtFor = nullptr;
}

void IdleHotelUI::UpdateVisibility(bool shouldShow) {
    _shown = shouldShow;
    if (_fader) {
        if (shouldShow)
            _fader->Show();
        else
            _fader->Hide();
    }
    if (_slotParent) {
        if (auto* group = _slotParent->GetComponent<engine::ui::CanvasGroup>()) {
            // Input switches immediately while the fader takes its time, so a row that is still
            // fading out no longer reacts to taps.
            group->SetInteractable(shouldShow);
            group->SetBlocksRaycasts(shouldShow);
        }
    }
}

void IdleHotelUI::CheckIfShouldBeOn() {
    // The row comes with the hotel: from the level that opens it on (the same count the hotel
    // opens at, not one level later).
    auto* hotel = HotelService();
    const bool on = hotel && hotel->IsOn() && hotel->DataSet();
    UpdateVisibility(on);
    if (on) RefreshSlots();
}

HotelSlotUI* IdleHotelUI::MakeSlot(int index) {
    const float width = 3 * kSlotSize + 2 * kSlotGap;
    // Centres three slots on the row: index 0 lies at -245 + 75 = -170, index 1 at 0 and index 2
    // at 170.
    const float x = -width / 2 + kSlotSize / 2 + static_cast<float>(index) * (kSlotSize + kSlotGap);
    auto* rect = Kit::Place(_slotParent, "HotelSlot_" + std::to_string(index), {0.5f, 0.5f},
                            {kSlotSize, kSlotSize}, {x, 0});
    Kit::Panel(rect, {1, 1, 1, 0.94f}, 40);
    engine::GameObject* s = &rect->GetGameObject();
    auto* slot = s->AddComponent<HotelSlotUI>();
    slot->_emptyIcon = Kit::Label(Kit::Place(s, "Empty", {0.5f, 0.5f}, {110, 110}, {0, 8}),
                                  Gameplay::UI::SpriteTag("bed"), 64, Kit::kInk);
    slot->_petIcon = Kit::Label(Kit::Place(s, "Pet", {0.5f, 0.5f}, {110, 100}, {0, 18}), "", 64, Kit::kInk);
    slot->_timerText =
        Kit::Label(Kit::Place(s, "Timer", {0.5f, 0}, {150, 44}, {0, 26}), "", 30, Kit::kDeepTeal, true);
    slot->_upgradeButton = Kit::PillButton(s, "UpgradeButton", Gameplay::UI::SpriteTag("plus"), {0.5f, 0.5f},
                                           {120, 120}, {0, 0}, Kit::kSun, Kit::kInk);
    return slot;
}

void IdleHotelUI::RefreshSlots() {
    ClearSlots();
    auto* hotel = HotelService();
    if (!hotel || !hotel->DataSet() || !_slotParent) return;
    // Set before the level lookup, so even a row left without widgets by an unknown level is still
    // watched by Update for a change of data set.
    _builtFor = hotel->DataSet();
    auto* current = hotel->DataSet()->GetLevel(SavedHotelLevel());
    if (!current) return;
    const int levels = static_cast<int>(hotel->DataSet()->Levels().size());
    // One widget per level, split at the current level's slot count. With 3 levels and 1 slot,
    // widget 0 is active and widgets 1 and 2 are locked.
    for (int i = 0; i < levels; ++i) {
        auto* slot = MakeSlot(i);
        (i < current->SlotsCount() ? _activeSlots : _inactiveSlots).push_back(slot);
    }
    // Active widgets were added in index order, so widget k stands for slot k. The level must
    // therefore hold as many slots as SlotsCount reports.
    for (size_t k = 0; k < _activeSlots.size(); ++k) _activeSlots[k]->Setup(current->Slots()[k].get());
    for (auto* slot : _inactiveSlots) slot->Setup(nullptr);
    // A map tutorial finds the first offer of a bigger hotel through its named highlight.
    if (!_inactiveSlots.empty() && _inactiveSlots.front()->_upgradeButton)
        _inactiveSlots.front()
            ->_upgradeButton->GetGameObject()
            .AddComponent<Dialogues::ScreenHighlight>()
            ->_highlightReference = Dialogues::DialogueLibrary::Shipped().Reference(HotelButtonHighlight);
}

void IdleHotelUI::Update(float) {
    if (_builtFor) {
        auto* hotel = HotelService();
        // Comparing addresses is enough to notice the change and reads nothing from the old data
        // set, which may no longer exist. The return skips the timer loop, as the rebuild has
        // already set the timers.
        if (!hotel || hotel->DataSet() != _builtFor) {
            // The shop (and its hotel) changed under the row.
            ClearSlots();
            CheckIfShouldBeOn();
            return;
        }
    }
    for (auto* slot : _activeSlots) slot->UpdateTimer();
}

}  // namespace Voredude::Idle::UI
