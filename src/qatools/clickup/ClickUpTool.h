#pragma once
// The testers' bug tool: files a task on the issue tracker from inside the running game, with
// tags, status, priority, the machine's description and a picture of the game. Opened from the
// panel's "ClickUp" category; drawn as a window of the panel. Without a configured base address
// and token it says so and asks nothing.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "qatools/clickup/ClickUpAPI.h"

namespace QAToolsPanel {
class QAToolsRegistry;
}

namespace QATools::ClickUp {

class ClickUpTool {
public:
    // The tag toggles the form offers (designer data of the overlay).
    static const std::vector<std::string>& OfferedTags();

    ClickUpTool(engine::IHttpClient& http, ClickUpSettings settings);
    ~ClickUpTool();

    // Opens the tool (the panel's "ClickUp" button), or refreshes the open one.
    static void ShowClickUpPanel();
    static ClickUpTool* Current();
    static void Close();
    // The panel's "ClickUp" button.
    static void Declare(QAToolsPanel::QAToolsRegistry& registry);

    void OnRefreshData();
    void OnSelectedNewParentList(int index);
    void OnCreateNewTask();

    engine::Task<void> RefreshAsync();
    engine::Task<void> CreateTaskAsync();
    engine::Task<std::shared_ptr<Spaces>> GetData();

    static std::string GetSystemInformation();
    static std::string GetAspectRatio(int width, int height);
    // A PNG of the game as it stands, drawn without the testers' panel and this tool.
    static std::string TakeScreenshot();

    // The form.
    struct Form {
        std::vector<std::string> pathIds;
        int parentList = 0;
        std::string taskName, taskDescription;
        std::vector<bool> tags = std::vector<bool>(OfferedTags().size(), false);
        std::vector<std::string> statuses, priorities;
        int status = 0, priority = 0;
        bool statusShown = false, priorityShown = false;
        bool sendScreenshot = false, includeSystemDescription = true;
        bool inputsShown = false;
        std::string statusLabel;
        engine::Color statusColor{0, 1, 0, 1};
        bool loading = false;
        std::string loadingLabel = "Loading...";
    } form;

    // Draws the tool's window inside the panel's frame (Dear ImGui); false once closed.
    bool Draw();
    const std::shared_ptr<Spaces>& Data() const { return data; }
    // The last task filed (tests).
    std::optional<ClickUpTask> LastTask() const { return lastTask_; }

private:
    void ToggleLoadingMessage(bool active, const std::string& message);
    void ToggleInputFields(bool active, const std::string& message);

    ClickUpSettings settings_;
    ClickUpAPI api;
    std::shared_ptr<Spaces> data;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::optional<ClickUpTask> lastTask_;
};

}  // namespace QATools::ClickUp
