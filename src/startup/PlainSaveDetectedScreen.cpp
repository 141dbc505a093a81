/*
 * Shows two conflicting saves as short texts and turns a button press into a resolved conflict for
 * the caller. Setup with the conflict stores both saves and the handler and fills the cards; the
 * two button listeners then pass their stored save to Choose, which reports it and closes the
 * screen. The presses read only what that Setup stored, so it has to come before them.
 */
#include "startup/PlainSaveDetectedScreen.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "persistence/save/CoreSaveData.h"
#include "persistence/save/PetShopSaveData.h"

namespace Voredude::Master::Startup {

using SaveService::SaveConflictInfo;

void PlainSaveDetectedScreen::Awake() {
    if (_deviceConfirmButton)
        _deviceConfirmButton->OnClick().AddListener(this, &PlainSaveDetectedScreen::ChooseDeviceSave);
    if (_cloudConfirmButton)
        _cloudConfirmButton->OnClick().AddListener(this, &PlainSaveDetectedScreen::ChooseCloudSave);
}

void PlainSaveDetectedScreen::OnDestroy() {
    // The button may be destroyed before this screen; its listener list is then left alone.
    if (_deviceConfirmButton && !_deviceConfirmButton->IsDestroyed())
        _deviceConfirmButton->OnClick().RemoveListener(this, &PlainSaveDetectedScreen::ChooseDeviceSave);
    if (_cloudConfirmButton && !_cloudConfirmButton->IsDestroyed())
        _cloudConfirmButton->OnClick().RemoveListener(this, &PlainSaveDetectedScreen::ChooseCloudSave);
}

void PlainSaveDetectedScreen::Setup() {
    UIScreen::Setup();
    // The player must pick a save; there is nothing to return to.
    SetUseBackKeyToReturn(false);
}

void PlainSaveDetectedScreen::Setup(SaveConflictInfo conflictInfo, ChoiceHandler onSaveChosen) {
    _conflictInfo = std::move(conflictInfo);
    _onSaveChosen = std::move(onSaveChosen);
    if (_deviceSaveText) _deviceSaveText->SetText(DescribeSave(_conflictInfo.LocalSave.get()));
    if (_cloudSaveText) _cloudSaveText->SetText(DescribeSave(_conflictInfo.RemoteSave.get()));
}

std::string PlainSaveDetectedScreen::DescribeSave(const SaveService::SaveData* save) {
    if (!save) return "No save";
    // Stays 0 when the save has no record for the default pet shop, which gives "Level 1"; a
    // record with 4 completed levels gives "Level 5".
    int levelsCompleted = 0;
    // Read without GetData(key), which would add a default record to a save that is only shown.
    if (const auto* petShops = save->GetData<SaveService::PetShopSaveData>()) {
        std::vector<SaveService::PetShopSaveData::Data> records;
        petShops->GetAllData(records);
        for (const auto& record : records) {
            if (record.PetShopKey == SaveService::PetShopSaveData::DefaultPetShopKey)
                levelsCompleted = record.LevelsCompleted;
        }
    }
    std::string text = "Level " + std::to_string(levelsCompleted + 1);
    if (const auto* core = save->GetData<SaveService::CoreSaveData>())
        text += "\nSaved " + core->SaveTimeLocal().ToString(TimeFormat);
    return text;
}

void PlainSaveDetectedScreen::ChooseDeviceSave() {
    Choose(_conflictInfo.LocalSave);
}

void PlainSaveDetectedScreen::ChooseCloudSave() {
    Choose(_conflictInfo.RemoteSave);
}

void PlainSaveDetectedScreen::Choose(const SaveService::SaveDataPtr& picked) {
    // One choice only: a second press while the screen fades out changes nothing.
    if (chosen_) return;
    // Set before the handler runs, so a press made from inside the handler is already refused.
    chosen_ = true;
    if (_onSaveChosen) {
        _onSaveChosen(
            SaveConflictInfo::CreateResolve(_conflictInfo.LocalSave, _conflictInfo.RemoteSave, picked));
    } else {
        engine::Log::Warning("[SaveDetectedScreen] A save was picked, but nobody asked for the choice");
    }
    // Runs without a handler too, since chosen_ is set by now and the buttons would no longer
    // answer the player.
    CloseSelf();
}

}  // namespace Voredude::Master::Startup
