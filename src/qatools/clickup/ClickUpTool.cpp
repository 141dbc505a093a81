/*
 * Runs an in-game form that loads the tracker's boards and files a task on the chosen one.
 * ShowClickUpPanel creates the single g_tool and starts RefreshAsync, which fills data through
 * GetData and then the form through OnSelectedNewParentList. Draw paints the form and starts
 * CreateTaskAsync from its button, so form carries everything between the window and the network
 * coroutines. Those coroutines are started without being awaited and may outlive the tool, so they
 * hold a copy of alive_ and check it before touching a member after an await. A refresh has to
 * succeed before a task can be created, because the board lookup needs data.
 */
#include "qatools/clickup/ClickUpTool.h"

#include <SDL.h>
#include <imgui/imgui.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/GameServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "qatools/bugreports/DeviceReportInfos.h"
#include "qatools/panel/QAToolsAttributes.h"
#include "qatools/panel/QAToolsPanelWindow.h"
#include "qatools/widgets/BuildInfo.h"

namespace QATools::ClickUp {

namespace {
// Owned here and null until ShowClickUpPanel succeeds; Close empties it again.
std::unique_ptr<ClickUpTool> g_tool;

// Spellings compared exactly, case included, when OnSelectedNewParentList picks the status a new
// task starts with.
const char* kBacklogNames[] = {"backlog", "Backlog", "BACKLOG", "to do", "To Do",
                               "TO DO",   "todo",    "Todo",    "TODO",  "ToDo"};

// Takes the text after the colon of the first "model name" line, without its leading spaces. Where
// the file cannot be opened or has no such line, the loop finds nothing and the answer is
// "unknown".
std::string Processor() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("model name", 0) == 0) {
            auto colon = line.find(':');
            if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
        }
    return "unknown";
}

// A lower-case copy (tags are sent in lower case).
std::string Lower(std::string text) {
    // The cast matters: tolower is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

// The position in this list is the link to form.tags, which is sized from it, so Draw and
// CreateTaskAsync use one index for both. CreateTaskAsync also compares the lower-cased tag with
// "bug" to choose the bug template, so renaming that entry would switch the template off.
const std::vector<std::string>& ClickUpTool::OfferedTags() {
    static const std::vector<std::string> tags{"Bug", "UI", "Gameplay", "Art", "Sound", "Performance"};
    return tags;
}

// The api is built from settings_, not from the parameter, which has already been moved from. This
// relies on settings_ being declared before api in the class.
ClickUpTool::ClickUpTool(engine::IHttpClient& http, ClickUpSettings settings)
    : settings_(std::move(settings)), api(http, settings_) {}

// The flag lives in shared storage, so a coroutine still waiting for an answer can read false from
// its own copy after the tool is gone.
ClickUpTool::~ClickUpTool() {
    *alive_ = false;
}

// Without an HTTP client nothing is created, so Current stays null and a later press tries again.
// The settings are read only when the tool is created; an open tool keeps its own until Close.
void ClickUpTool::ShowClickUpPanel() {
    if (!g_tool) {
        auto* http = ServiceLocator::GameServices::GetService<engine::IHttpClient>();
        if (!http) {
            engine::Log::Error("[ClickUp] There is no HTTP client to reach the issue tracker with");
            return;
        }
        g_tool = std::make_unique<ClickUpTool>(*http, ClickUpSettings::FromEnvironment());
    }
    g_tool->OnRefreshData();
}

ClickUpTool* ClickUpTool::Current() {
    return g_tool.get();
}

void ClickUpTool::Close() {
    g_tool.reset();
}

// While active is true, Draw shows only this label, so neither the Refresh nor the Create task
// button can be pressed in the window.
void ClickUpTool::ToggleLoadingMessage(bool active, const std::string& message) {
    form.loading = active;
    form.loadingLabel = message;
}

// Shows or hides the whole form along with its status line: green when the form is usable, red
// when it is not.
void ClickUpTool::ToggleInputFields(bool active, const std::string& message) {
    form.inputsShown = active;
    form.statusLabel = message;
    form.statusColor = active ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1);
}

void ClickUpTool::OnRefreshData() {
    RefreshAsync().Forget();
}

// Finds the configured workspace, then loads its spaces with their folders and root lists. It
// reports failure by throwing, and RefreshAsync turns that into a status message.
engine::Task<std::shared_ptr<Spaces>> ClickUpTool::GetData() {
    // The tool may be closed while an answer is on its way: nothing of it is touched then.
    auto alive = alive_;
    // Leaves the coroutine by exception once the tool is destroyed. RefreshAsync catches it and
    // sees the same flag, so it returns without logging or touching the form.
    auto gone = [&alive] {
        if (!*alive) throw std::runtime_error("[ClickUp] The tool was closed");
    };
    auto teams = co_await api.GetAuthorizedTeams();
    gone();
    std::string teamId;
    // The name must match exactly, and the first match wins.
    for (const auto& team : teams.teams)
        if (team.name == settings_.workspace) {
            teamId = team.id;
            break;
        }
    // Asking for the spaces of no team would only send the token to a wrong address.
    if (teamId.empty())
        throw std::runtime_error("[ClickUp] The token has no workspace named '" + settings_.workspace + "'");
    auto spaces = std::make_shared<Spaces>(co_await api.GetSpaces(teamId));
    gone();
    // Every space's folders and folderless lists are asked for at once, then joined.
    std::vector<engine::Task<Folders>> folderTasks;
    std::vector<engine::Task<Lists>> listTasks;
    for (const auto& space : spaces->spaces) {
        folderTasks.push_back(api.GetFolders(space.id));
        listTasks.push_back(api.GetFolderlessLists(space.id));
    }
    // Tasks were pushed in the order of the spaces, so index i pairs an answer with its space.
    // From here on only locals are used, so no check of the flag is needed between these awaits.
    for (size_t i = 0; i < spaces->spaces.size(); ++i) {
        Folders folders = co_await std::move(folderTasks[i]);
        spaces->spaces[i].Folders = std::move(folders.folders);
    }
    for (size_t i = 0; i < spaces->spaces.size(); ++i) {
        Lists lists = co_await std::move(listTasks[i]);
        spaces->spaces[i].RootLists = std::move(lists.lists);
    }
    // Has to wait for both loops, when the spaces hold their folders and their root lists.
    spaces->PrepareData();
    co_return spaces;
}

// Reloads the boards and resets the selection to the default list. Errors end in the log and the
// red status line rather than reaching the caller.
engine::Task<void> ClickUpTool::RefreshAsync() {
    auto alive = alive_;
    // Dropped before loading, so after a failed refresh the board lookups find no data instead of
    // using the previous boards.
    data.reset();
    if (!settings_.IsConfigured()) {
        ToggleInputFields(
            false,
            "The issue tracker is not configured: set its API base address and token in the settings.");
        co_return;
    }
    ToggleLoadingMessage(true, "Refreshing\nClickUp Data");
    try {
        // Kept in a local until the flag is checked, since assigning straight to data would write
        // into a destroyed tool.
        auto loaded = co_await GetData();
        if (!*alive) co_return;
        data = loaded;
        form.pathIds = data->GetAllBoardPathIds();
        auto it = std::find(form.pathIds.begin(), form.pathIds.end(), settings_.defaultPathId);
        // Falls back to the first list when the default is absent. With paths A, B, C and default
        // C the index is 2. With no paths at all it is 0, which the range check in
        // OnSelectedNewParentList rejects.
        form.parentList = it == form.pathIds.end() ? 0 : static_cast<int>(it - form.pathIds.begin());
        OnSelectedNewParentList(form.parentList);
        ToggleInputFields(true, "Initialized!");
    } catch (const std::exception& e) {
        if (!*alive) co_return;
        engine::Log::Error(e.what());
        ToggleInputFields(false, "An error occurred while refreshing data. Check the log!");
    }
    // Reached after success and after a handled error alike, so the form does not stay behind the
    // loading label.
    ToggleLoadingMessage(false, "Loading...");
}

// Rebuilds the status and priority choices for the list at this index, because they belong to the
// board. Without data, or with an index out of range, both choices are emptied and hidden and
// parentList keeps its old value.
void ClickUpTool::OnSelectedNewParentList(int index) {
    form.statuses.clear();
    form.priorities.clear();
    const Board* board = data && index >= 0 && index < static_cast<int>(form.pathIds.size())
                             ? data->GetBoardByPathId(form.pathIds[index])
                             : nullptr;
    if (!board) {
        form.statusShown = form.priorityShown = false;
        form.status = form.priority = 0;
        return;
    }
    form.parentList = index;
    form.statuses = board->GetStatusesNames();
    form.statusShown = !form.statuses.empty();
    form.status = 0;
    // Preselects the first status with a backlog-like name. For "Open", "To Do", "Done" that is
    // index 1; if none matches, index 0 stays.
    for (size_t i = 0; i < form.statuses.size(); ++i)
        if (std::find(std::begin(kBacklogNames), std::end(kBacklogNames), form.statuses[i]) !=
            std::end(kBacklogNames)) {
            form.status = static_cast<int>(i);
            break;
        }
    form.priorities = board->GetPriorities();
    form.priorityShown = !form.priorities.empty();
    form.priority = 0;
    // The same for priorities: for "urgent", "high", "normal", "low" the preselected index is 2.
    for (size_t i = 0; i < form.priorities.size(); ++i)
        if (form.priorities[i] == "normal" || form.priorities[i] == "Normal" ||
            form.priorities[i] == "NORMAL") {
            form.priority = static_cast<int>(i);
            break;
        }
}

void ClickUpTool::OnCreateNewTask() {
    CreateTaskAsync().Forget();
}

// Files the task from the current form, then attaches the picture if asked. The two are separate
// requests, so a failure of the second leaves the task filed and recorded in lastTask_.
engine::Task<void> ClickUpTool::CreateTaskAsync() {
    auto alive = alive_;
    const bool statusShown = form.statusShown, priorityShown = form.priorityShown;
    ToggleLoadingMessage(true, "Creating\nTask");
    try {
        const Board* board =
            data && form.parentList >= 0 && form.parentList < static_cast<int>(form.pathIds.size())
                ? data->GetBoardByPathId(form.pathIds[form.parentList])
                : nullptr;
        if (!board) throw std::runtime_error("[ClickUp] No list is chosen to file the task in");
        // This tag goes on the task whatever is ticked, and marks it as filed from the game.
        std::vector<std::string> tags{Lower(std::string(BuildInfo::EngineName)) + "-generated"};
        bool isBug = false;
        for (size_t i = 0; i < OfferedTags().size(); ++i)
            if (form.tags[i]) {
                tags.push_back(Lower(OfferedTags()[i]));
                if (tags.back() == "bug") isBug = true;
            }
        std::string description = form.taskDescription;
        // The bug template applies even when the system description is off. With neither, the
        // tester's text is sent without a heading.
        if (form.includeSystemDescription || isBug) {
            if (isBug)
                description = "### STR:\n1. PassoA\n2. PassoB\n\n### O Que Ocorreu:\n" +
                              form.taskDescription +
                              "\n\n### O Que Deveria ter Ocorrido:\n\n#### Taxa de Reprodução: X/3";
            else
                description = "### Description:\n" + form.taskDescription;
            if (form.includeSystemDescription)
                description += "\n\n\n---\n### Game / System Attributes:\n" + GetSystemInformation();
        }
        TaskParams params;
        params.name = form.taskName;
        params.markdown_description = description;
        params.tags = tags;
        // The bound check leaves the status unset if the index no longer fits the names.
        if (statusShown && form.status < static_cast<int>(form.statuses.size()))
            params.status = form.statuses[form.status];
        // The form's index starts at 0 and the value sent starts at 1, so index 2 is sent as 3. A
        // board without priorities gets 1.
        params.priority = priorityShown ? form.priority + 1 : 1;
        // Copied before the await so that the closing message need not read board afterwards, when
        // a refresh may have replaced data.
        const std::string listName = board->name;
        auto task = co_await api.CreateTask(board->id, params);
        if (!*alive) co_return;
        lastTask_ = task;
        if (form.sendScreenshot) {
            ToggleLoadingMessage(true, "Attaching\nScreenshot");
            const std::string png = TakeScreenshot();
            if (png.empty()) throw std::runtime_error("[ClickUp] The game's picture could not be taken");
            // Named first: g++ 12 destroys a temporary made inside co_await twice.
            std::string fileName = "screenshot.png";
            co_await api.AttachFileToTask(task.id, std::move(fileName), png);
            if (!*alive) co_return;
        }
        ToggleInputFields(true, "Created Task ID '" + task.id + "' at board '" + listName + "'");
    } catch (const std::exception& e) {
        if (!*alive) co_return;
        engine::Log::Error(e.what());
        // Set directly instead of through ToggleInputFields, which would hide the form; the tester
        // keeps the typed text and can try again.
        form.statusLabel = "An error happened while creating task. Check the log!";
        form.statusColor = engine::Color(1, 0, 0, 1);
    }
    ToggleLoadingMessage(false, "Loading...");
}

// Divides the longer side by the shorter, so portrait and landscape give the same label. The
// shorter side is raised to at least 1 to avoid dividing by zero.
std::string ClickUpTool::GetAspectRatio(int width, int height) {
    const float longer = static_cast<float>(std::max(width, height));
    const float shorter = static_cast<float>(std::max(1, std::min(width, height)));
    const float r = longer / shorter;
    const double rd = r;
    // Thresholds fall from widest to narrowest and the first one reached wins, so a label covers
    // everything up to the next: 2400x1080 is about 2.22 and reads "16:9", while 1024x768 is about
    // 1.33 and reads "4:3".
    if (rd >= 2.4) return "> 21:9";
    if (rd >= 2.33) return "21:9";
    if (rd >= 1.77) return "16:9";
    if (rd >= 1.6) return "16:10";
    if (r >= 1.5f) return "3:2";
    if (rd >= 1.33) return "4:3";
    if (r >= 1.25f) return "5:4";
    return "< 5:4";
}

// Builds the attribute list appended to a task. The scene, renderer and size start as
// placeholders, which remain in the text when no engine is running.
std::string ClickUpTool::GetSystemInformation() {
    using ZizivodiVuruv::BugReports::DeviceDescription;
    std::string scene = "none";
    std::string renderer = "none", api = "none";
    int width = engine::kDesignWidth, height = engine::kDesignHeight;
    if (auto* e = engine::Engine::Current()) {
        scene = e->Scenes().ActiveScene().Name();
        // The cast tells a windowed SDL platform from another one, which has no window to measure
        // and keeps the design size.
        if (auto* sdl = dynamic_cast<engine::SdlPlatform*>(&e->Platform())) {
            SDL_GetWindowSize(sdl->Window(), &width, &height);
            SDL_RendererInfo info{};
            if (sdl->Renderer() && SDL_GetRendererInfo(sdl->Renderer(), &info) == 0)
                renderer = api = info.name;
        } else {
            renderer = api = "offscreen";
        }
    }
    std::string text;
    text += " * [App] Name: Pet Shop\n";
    text += " * [App] Version: " + DeviceDescription::GameVersion() + "\n";
    text += std::string(" * [App] Platform: ") + SDL_GetPlatform() + "\n";
    text += " * [App] InstallMode: DeveloperBuild\n";
    text +=
        " * [" + std::string(BuildInfo::EngineName) + "] Version: " + DeviceDescription::GameVersion() + "\n";
    text += " * [" + std::string(BuildInfo::EngineName) + "] Current Scene: " + scene + "\n";
    text += " * [Device] Model: " + DeviceDescription::Model() + "\n";
    text += " * [Device] OS: " + DeviceDescription::OperatingSystem() + "\n";
    text += " * [Device] Screen Size: " + std::to_string(width) + "x" + std::to_string(height) +
            " (Aspect Ratio=" + GetAspectRatio(width, height) + ")\n";
    text += " * [Device] Processor: " + Processor() + " (" + std::to_string(SDL_GetCPUCount()) + " cores)\n";
    text += " * [Device] System Memory: " + std::to_string(SDL_GetSystemRAM()) + " MB\n";
    text += " * [Device] Renderer Model: " + renderer + "\n";
    text += " * [Device] Renderer API: " + api + "\n";
    text += " * [Device] Renderer Memory: 0 MB\n";
    text += " * [Device] Renderer Shader Level: 0\n";
    return text;
}

// Draws a frame into an offscreen renderer and passes it through a temporary file to get the PNG
// bytes. An empty string means failure, which CreateTaskAsync checks for.
std::string ClickUpTool::TakeScreenshot() {
    auto* panel = QAToolsPanel::QAToolsPanelWindow::Current();
    // The picture is of the game: the panel and this tool are left out of it.
    if (panel) panel->SetHiddenForCapture(true);
    std::string bytes;
    try {
        engine::OffscreenRenderer renderer;
        engine::RenderSystem::DrawFrame(renderer);
        const auto file = engine::Folders::TemporaryCachePath() / "clickup-screenshot.png";
        if (renderer.SavePng(file.string())) {
            // The stream closes at the end of this block, before the file is removed below; binary
            // mode keeps the bytes unaltered.
            std::ifstream in(file, std::ios::binary);
            std::ostringstream out;
            out << in.rdbuf();
            bytes = out.str();
        }
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[ClickUp] ") + e.what());
    }
    // Placed after the catch so that the panel comes back even when drawing threw an exception.
    if (panel) panel->SetHiddenForCapture(false);
    return bytes;
}

bool ClickUpTool::Draw() {
    bool open = true;
    // Applies only when ImGui has no stored position for the window, so a window the tester has
    // moved stays put.
    ImGui::SetNextWindowPos(ImVec2(60, 300), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(960, 1200), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("ClickUp", &open)) {
        if (form.loading) {
            ImGui::TextUnformatted(form.loadingLabel.c_str());
        } else {
            if (ImGui::Button("Refresh")) OnRefreshData();
            if (form.inputsShown) {
                // These pointers borrow from form.pathIds and serve only this call of Draw, so the
                // array is built anew.
                std::vector<const char*> ids;
                for (auto& p : form.pathIds) ids.push_back(p.c_str());
                int selected = form.parentList;
                if (ImGui::Combo("List", &selected, ids.data(), static_cast<int>(ids.size())))
                    OnSelectedNewParentList(selected);
                // ImGui edits a fixed buffer, so the name is copied in and written back only on a
                // change. At most 255 bytes are copied, and the zeroed array supplies the
                // terminator.
                std::array<char, 256> name{};
                std::copy_n(form.taskName.begin(), std::min(form.taskName.size(), name.size() - 1),
                            name.begin());
                if (ImGui::InputText("Name", name.data(), name.size())) form.taskName = name.data();
                std::array<char, 4096> text{};
                std::copy_n(form.taskDescription.begin(),
                            std::min(form.taskDescription.size(), text.size() - 1), text.begin());
                if (ImGui::InputTextMultiline("Description", text.data(), text.size(), ImVec2(0, 300)))
                    form.taskDescription = text.data();
                for (size_t i = 0; i < OfferedTags().size(); ++i) {
                    // A vector of bool has no real bool to point at, so the checkbox works on a
                    // copy.
                    bool on = form.tags[i];
                    // Starts a new row at indexes 0 and 3, giving three boxes to a row.
                    if (i % 3) ImGui::SameLine();
                    if (ImGui::Checkbox(OfferedTags()[i].c_str(), &on)) form.tags[i] = on;
                }
                auto combo = [](const char* label, int& index, const std::vector<std::string>& names) {
                    std::vector<const char*> items;
                    for (auto& n : names) items.push_back(n.c_str());
                    ImGui::Combo(label, &index, items.data(), static_cast<int>(items.size()));
                };
                if (form.statusShown) combo("Status", form.status, form.statuses);
                if (form.priorityShown) combo("Priority", form.priority, form.priorities);
                ImGui::Checkbox("Send screenshot", &form.sendScreenshot);
                ImGui::Checkbox("Include system description", &form.includeSystemDescription);
                if (ImGui::Button("Create task")) OnCreateNewTask();
            }
            const auto& c = form.statusColor;
            // The "%s" keeps a percent sign in the message from being read as a format.
            ImGui::TextColored(ImVec4(c.r, c.g, c.b, 1), "%s", form.statusLabel.c_str());
        }
    }
    // Must run even when Begin returned false for a collapsed window; ImGui requires the pair.
    ImGui::End();
    return open;
}

namespace {
void ShowClickUpPanelOperation() {
    ClickUpTool::ShowClickUpPanel();
}

}  // namespace

// Only registers the button; no tool exists and no request is sent until it is pressed.
void ClickUpTool::Declare(QAToolsPanel::QAToolsRegistry& r) {
    using namespace QAToolsPanel;
    QAToolsPanel::QAToolsCategoryLevelButtonAttribute d;
    d.category = "ClickUp";
    r.Declare(QAToolsPanel::MakeOperation("QAToolsClickUp.ShowClickUpPanel", &ShowClickUpPanelOperation), d);
}

}  // namespace QATools::ClickUp
