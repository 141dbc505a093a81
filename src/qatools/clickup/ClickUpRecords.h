#pragma once
// The issue tracker's answers, read from JSON: members are matched by name without regard to
// case, other members are ignored and missing ones keep their defaults. "any" members are
// kept as raw JSON. Spaces, folders and lists also hold the parent links and path ids the
// bug tool builds after loading the hierarchy.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace QATools::ClickUp {

struct StatusDefinition {
    std::string status, type;
    int orderindex = 0;
    std::string color;
};

struct PriorityDefinition {
    std::string priority, color, id;
    int orderindex = 0;
};

struct FlagFeature {
    bool enabled = false;
};

struct DueDateFeature {
    bool enabled = false, start_date = false, remap_due_dates = false, remap_closed_due_date = false;
};

struct PriorityFeature {
    bool enabled = false;
    std::optional<std::vector<PriorityDefinition>> priorities;
};

struct SpaceFeatures {
    DueDateFeature due_dates;
    FlagFeature time_tracking, tags, time_estimates, checklists, custom_fields, remap_dependencies,
        dependency_warning, portfolios;
    std::optional<PriorityFeature> priorities;
};

struct ParentSpaceInfo {
    std::string id, name;
    bool access = false;
};

struct ParentFolderInfo {
    std::string id, name;
    bool access = false, hidden = false;
};

struct Space;
struct Folder;

struct Board {
    std::string id, name;
    int orderindex = 0, task_count = 0;
    ParentFolderInfo folder;
    ParentSpaceInfo space;
    std::optional<std::vector<StatusDefinition>> statuses;
    bool archived = false;
    std::string permission_level;
    // Set when the hierarchy is prepared.
    Space* ParentSpace = nullptr;
    Folder* ParentFolder = nullptr;

    std::vector<std::string> GetStatusesNames() const;
    std::vector<std::string> GetPriorities() const;
};

struct Folder {
    std::string id, name;
    int orderindex = 0;
    bool override_statuses = false, hidden = false;
    ParentSpaceInfo space;
    int task_count = 0;
    std::vector<Board> lists;
    std::optional<std::vector<StatusDefinition>> statuses;
    Space* ParentSpace = nullptr;

    std::vector<std::string> GetStatusesNames() const;
};

struct Space {
    std::string id, name;
    std::optional<std::vector<StatusDefinition>> statuses;
    bool multiple_assignees = false;
    std::optional<SpaceFeatures> features;
    // Filled by the bug tool.
    std::vector<Folder> Folders;
    std::vector<Board> RootLists;

    std::vector<std::string> GetStatusesNames() const;
    std::vector<std::string> GetPriorities() const;
};

struct Spaces {
    std::vector<Space> spaces;
    std::map<std::string, Board*> boardByPathId;

    Spaces() = default;
    // The parent links point into the object: it stays where it is once prepared.
    Spaces(const Spaces&) = delete;
    Spaces& operator=(const Spaces&) = delete;
    Spaces(Spaces&&) = default;
    Spaces& operator=(Spaces&&) = default;

    // Path ids "space/folder/list" and "space/list", and the parent links; a later list with
    // the same path id replaces the earlier one.
    void PrepareData();
    Board* GetBoardByPathId(const std::string& pathId) const;
    // Every path id in ascending text order.
    std::vector<std::string> GetAllBoardPathIds() const;
};

struct TeamUser {
    std::string id, username, email, color, profilePicture, initials;
    int role = 0;
};

struct TeamMember {
    TeamUser user;
};

struct TeamRole {
    int id = 0;
    std::string name;
    bool custom = false;
    int inherited_role = 0;
};

struct Team {
    std::string id, name, color;
    nlohmann::json avatar;
    std::vector<TeamMember> members;
    std::vector<TeamRole> roles;
};

struct Teams {
    std::vector<Team> teams;
};

struct Folders {
    std::vector<Folder> folders;
};

struct Lists {
    std::vector<Board> lists;
};

struct StatusInfo {
    std::string status, color;
    bool hide_label = false;
};

struct PriorityInfo {
    std::string priority, color;
};

struct TaskUser {
    std::string id, username, color, profilePicture;
};

struct SimpleParentInfo {
    std::string id;
};

struct ClickUpTask {
    std::string id, name;
    StatusDefinition status;
    std::string orderindex, date_created, date_updated;
    nlohmann::json date_closed;
    TaskUser creator;
    nlohmann::json assignees, checklists, tags;
    nlohmann::json parent, priority, due_date, start_date, time_estimate, time_spent;
    SimpleParentInfo list, folder, space;
    std::string url;
};

struct AttachmentPostInfo {
    std::string id, version;
    int64_t date = 0;
    std::string title, extension, thumbnail_small, thumbnail_large, url;
};

// The body of a task creation; members not set are written as null.
struct TaskParams {
    std::optional<std::string> name, description, markdown_description;
    std::optional<std::vector<std::string>> tags;
    std::optional<std::string> status;
    std::optional<int> priority;
    std::string ToJson() const;
};

// Reading an answer; throws std::runtime_error naming the member that does not fit.
void FromJson(const nlohmann::json& j, Teams& out);
void FromJson(const nlohmann::json& j, Spaces& out);
void FromJson(const nlohmann::json& j, Folders& out);
void FromJson(const nlohmann::json& j, Lists& out);
void FromJson(const nlohmann::json& j, ClickUpTask& out);
void FromJson(const nlohmann::json& j, AttachmentPostInfo& out);

}  // namespace QATools::ClickUp
