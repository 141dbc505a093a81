#pragma once
// The save-choice screen until the idle interface brings its own: the device save and the cloud
// save side by side, each with the level it has reached and when it was saved, and one button
// for each. A press hands the resolved conflict (the picked save preferred) to the choice
// callback once, then the screen closes itself. It never closes without a choice: the back key
// does nothing here.
#include <functional>
#include <string>

#include "persistence/save/SaveConflictInfo.h"
#include "ui/framework/screens/UIScreen.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace Voredude::Master::Startup {

class PlainSaveDetectedScreen : public UI::UIScreen {
public:
    static constexpr const char* SceneName = "SaveDetectedScreen";
    // How a card shows the save time, on the device's clock.
    static constexpr const char* TimeFormat = "MM'/'dd'/'yy' 'HH':'mm':'ss";

    using ChoiceHandler = std::function<void(SaveService::SaveConflictInfo)>;

    void Setup() override;
    void Setup(SaveService::SaveConflictInfo conflictInfo, ChoiceHandler onSaveChosen);

    void ChooseDeviceSave();
    void ChooseCloudSave();

    // A card's text: the level the save has reached (completed levels of the default pet shop
    // plus one) and the save time. No wallet or active pet shop exists in the save yet.
    static std::string DescribeSave(const SaveService::SaveData* save);

    // Designer fields.
    engine::ui::Text* _deviceSaveText = nullptr;
    engine::ui::Text* _cloudSaveText = nullptr;
    engine::ui::Button* _deviceConfirmButton = nullptr;
    engine::ui::Button* _cloudConfirmButton = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Choose(const SaveService::SaveDataPtr& picked);

    SaveService::SaveConflictInfo _conflictInfo;
    ChoiceHandler _onSaveChosen;
    bool chosen_ = false;
};

}  // namespace Voredude::Master::Startup
