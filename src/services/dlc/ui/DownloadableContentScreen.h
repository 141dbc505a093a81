#pragma once
// The download screen of one content group (one pet shop): a start panel, a pre-download panel
// with the size, an in-progress panel with bar, sizes, percentage and speed, an error panel that
// offers another attempt and a complete panel. DownloadSucceeded answers once the screen has
// been disposed (by the flow or the back key): whether the group is then on the device.
//
// The error panel says why, in words for the player: offline, or content that could not be
// downloaded or did not pass its checks (nothing of it is kept).
#include <memory>
#include <string>

#include "engine/core/TaskFwd.h"
#include "services/dlc/game/IDownloadableContentService.h"
#include "services/dlc/ui/DLCPanels.h"
#include "ui/framework/screens/UIScreen.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Voredude::DownloadableContent::UI {

class DownloadableContentScreen final : public Voredude::UI::UIScreen {
public:
    static constexpr const char* SceneName = "DownloadableContentScreen";
    static constexpr const char* ScreenTable = "DownloadableContentScreen";

    void Setup() override;
    void Dispose() override;
    void SetBundleGroupName(const std::string& bundleName, const std::string& previewImage,
                            const std::string& icon);
    engine::Task<bool> DownloadSucceeded();
    const std::string& BundleGroupName() const { return _bundleGroupName; }
    // The panel shown last (the flow's step), for tests and the test player.
    DLCPanel* CurrentPanel() const { return _current; }

    // Designer fields.
    DLCPanel* _startPanel = nullptr;
    DLCPreDownloadPanel* _preDownloadPanel = nullptr;
    DLCInProgressPanel* _inProgressPanel = nullptr;
    DLCPanel* _errorPanel = nullptr;
    DLCPanel* _completePanel = nullptr;
    engine::ui::Image* _previewImage = nullptr;
    engine::ui::Text* _errorReasonText = nullptr;

private:
    engine::Task<> PanelsFlow();
    engine::Task<> PanelFinished(DLCPanel* panel);
    void ShowErrorReason();

    IDownloadableContentService* _downloadableContentService = nullptr;
    std::string _bundleGroupName;
    // Shared with DownloadSucceeded's wait, which may outlive the screen's object.
    struct Flow {
        bool finished = false;
        std::string group;
    };
    std::shared_ptr<Flow> _flow = std::make_shared<Flow>();
    DLCPanel* _panels[5] = {};
    DLCPanel* _current = nullptr;
};

class DeleteDLCScreen final : public Voredude::UI::UIScreen {
public:
    static constexpr const char* SceneName = "DeleteDLCScreen";
    void Setup() override;
    void Dispose() override;
    void DeleteAllDLC();

    engine::ui::Button* _confirmButton = nullptr;
    engine::ui::Button* _denyButton = nullptr;
};

}  // namespace Voredude::DownloadableContent::UI
