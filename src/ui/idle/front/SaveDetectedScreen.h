#pragma once
// The save choice: opens when the device save and the cloud save conflict and the rules cannot
// pick one. Both saves are shown side by side on a card each (coins, gems, the level reached,
// the time of the save, the active pet shop's picture) with a button under each. A press hands
// the resolved conflict (the picked save preferred) to the choice callback once, then the
// screen closes itself. It never closes without a choice: the back key does nothing here.
#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "persistence/save/SaveConflictInfo.h"
#include "ui/framework/screens/UIScreen.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace Voredude::UI::Screens {

class SaveDetectedCard : public engine::Behaviour {
public:
    // How a card shows the save time, on the device's clock.
    static constexpr const char* TimeFormat = "MM'/'dd'/'yy' 'HH':'mm':'ss";

    void Setup(const SaveService::SaveDataPtr& saveData);

    // Read from a save that is only shown: nothing is added to it.
    static int32_t CompletedLevels(const SaveService::SaveData& save, const std::string& petShopKey);
    static std::string ActivePetShopKey(const SaveService::SaveData& save);

    // Designer fields.
    engine::ui::Text* _coinsText = nullptr;
    engine::ui::Text* _gemsText = nullptr;
    engine::ui::Text* _levelsPlayedText = nullptr;
    engine::ui::Text* _lastSaveText = nullptr;
    engine::ui::Text* _thumbnail = nullptr;  // the active pet shop's glyph
    std::string _coinCurrencyType = "coins";
    std::string _gemsCurrencyType = "gems";

private:
    SaveService::SaveDataPtr _saveData;
    std::string _activePetShopKey;
};

class SaveDetectedScreen : public UIScreen {
public:
    static constexpr const char* SceneName = "SaveDetectedScreen";

    using ChoiceHandler = std::function<void(SaveService::SaveConflictInfo)>;

    void Setup() override;
    void Setup(SaveService::SaveConflictInfo conflictInfo, ChoiceHandler onSaveChosen);
    void Dispose() override;

    void ChooseDeviceSave();
    void ChooseCloudSave();

    static void RegisterScene();

    // Designer fields.
    SaveDetectedCard* _deviceSaveCard = nullptr;
    SaveDetectedCard* _cloudSaveCard = nullptr;
    engine::ui::Button* _deviceConfirmButton = nullptr;
    engine::ui::Button* _cloudConfirmButton = nullptr;

protected:
    void OnDestroy() override;

private:
    void Unwire();
    void Choose(const SaveService::SaveDataPtr& picked);

    SaveService::SaveConflictInfo _conflictInfo;
    ChoiceHandler _onSaveChosen;
    bool chosen_ = false;
    uint64_t deviceListener_ = 0, cloudListener_ = 0;
};

}  // namespace Voredude::UI::Screens
