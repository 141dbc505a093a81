/*
 * Reads the tracker's JSON answers into records, writes the body of a new task and links the
 * loaded tree of spaces, folders and lists. FromJson checks that the answer is an object, then
 * Field finds each member and the type of its target picks the Read overload, which recurses for
 * nested records and lists. Once Folders and RootLists are filled, PrepareData must run: the
 * status and priority lookups of folders and lists follow the parent pointers it sets, and path
 * ids resolve through its map.
 */
#include "qatools/clickup/ClickUpRecords.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/StringCompare.h"

namespace QATools::ClickUp {

namespace {

using json = nlohmann::json;

// Every reader, declared before the templates that call them.
void Read(const nlohmann::json& v, StatusDefinition& o);
void Read(const nlohmann::json& v, PriorityDefinition& o);
void Read(const nlohmann::json& v, FlagFeature& o);
void Read(const nlohmann::json& v, DueDateFeature& o);
void Read(const nlohmann::json& v, PriorityFeature& o);
void Read(const nlohmann::json& v, SpaceFeatures& o);
void Read(const nlohmann::json& v, ParentSpaceInfo& o);
void Read(const nlohmann::json& v, ParentFolderInfo& o);
void Read(const nlohmann::json& v, Board& o);
void Read(const nlohmann::json& v, Folder& o);
void Read(const nlohmann::json& v, Space& o);
void Read(const nlohmann::json& v, TeamUser& o);
void Read(const nlohmann::json& v, TeamMember& o);
void Read(const nlohmann::json& v, TeamRole& o);
void Read(const nlohmann::json& v, Team& o);
void Read(const nlohmann::json& v, TaskUser& o);
void Read(const nlohmann::json& v, SimpleParentInfo& o);

// The exact spelling wins; only without it does the first member that matches regardless of case
// count. Anything but an object gives null, so a nested record sent as a text, say, keeps its
// defaults without an error. The pointer leads into j and lives no longer than it.
const json* Member(const json& j, std::string_view name) {
    if (!j.is_object()) return nullptr;
    auto exact = j.find(std::string(name));
    if (exact != j.end()) return &*exact;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (engine::EqualsIgnoreCase(it.key(), name)) return &*it;
    return nullptr;
}

// Null leaves the target as it was, and so do the number, flag, optional and list readers. A
// number 42 becomes the text "42"; a list or object throws.
void Read(const json& v, std::string& out) {
    if (v.is_null()) return;
    if (v.is_string())
        out = v.get<std::string>();
    else if (v.is_number() || v.is_boolean())
        out = v.dump();  // ids sometimes come as numbers
    else
        throw std::runtime_error("a text was expected, not " + std::string(v.type_name()));
}
void Read(const json& v, int& out) {
    if (v.is_null()) return;
    if (v.is_number_integer()) {
        // Read as 64 bits first so that the range can be tested before narrowing: 3000000000
        // throws instead of turning into a negative int.
        const auto n = v.get<int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) throw std::runtime_error("a number out of range");
        out = static_cast<int>(n);
    } else if (v.is_string()) {
        // The tracker writes some numbers as texts.
        const std::string s = v.get<std::string>();
        // std::stoi stops at the first character that does not fit, so the count of used
        // characters must be checked: "12px" gives 12 with 2 of 4 used and is refused. An empty
        // text makes std::stoi itself throw, and Field wraps that error too.
        size_t used = 0;
        out = std::stoi(s, &used);
        if (used != s.size()) throw std::runtime_error("'" + s + "' is no whole number");
    } else {
        throw std::runtime_error("a whole number was expected, not " + std::string(v.type_name()));
    }
}
// Follows the int reader's rules, but a number needs no narrowing and a text goes through
// std::stoll.
void Read(const json& v, int64_t& out) {
    if (v.is_null()) return;
    if (v.is_number_integer())
        out = v.get<int64_t>();
    else if (v.is_string()) {
        const std::string s = v.get<std::string>();
        size_t used = 0;
        out = std::stoll(s, &used);
        if (used != s.size()) throw std::runtime_error("'" + s + "' is no whole number");
    } else
        throw std::runtime_error("a whole number was expected, not " + std::string(v.type_name()));
}
// Strict, unlike the number readers: the text "true" or the number 1 throws.
void Read(const json& v, bool& out) {
    if (v.is_null()) return;
    if (!v.is_boolean())
        throw std::runtime_error("true or false was expected, not " + std::string(v.type_name()));
    out = v.get<bool>();
}
// Takes any value, null included, so members of this type cannot fail to fit.
void Read(const json& v, json& out) {
    out = v;
}

// Declared ahead of the optional reader, which needs it for optional lists such as a board's
// statuses.
template <class T>
void Read(const json& v, std::vector<T>& out);
template <class T>
void Read(const json& v, std::optional<T>& out) {
    if (v.is_null()) return;
    // Read into a local first, so a failing read leaves the optional untouched. An empty list
    // still sets the optional, and Board::GetStatusesNames tells that apart from a missing one.
    T value{};
    Read(v, value);
    out = std::move(value);
}

// A member, by name without regard to case; the error names the member.
template <class T>
void Field(const json& j, std::string_view name, T& out) {
    // A missing member is no error; only a present one that does not fit throws. Nested errors
    // gather their path from the outside in, such as "member 'lists': member 'orderindex': ...".
    const json* v = Member(j, name);
    if (!v) return;
    try {
        Read(*v, out);
    } catch (const std::exception& e) {
        throw std::runtime_error("member '" + std::string(name) + "': " + e.what());
    }
}

// The record readers from here on name the members they take. A new member needs a field in the
// struct, a line in its reader and a Read overload for the field's type.
void Read(const json& v, StatusDefinition& o) {
    Field(v, "status", o.status);
    Field(v, "type", o.type);
    Field(v, "orderindex", o.orderindex);
    Field(v, "color", o.color);
}
void Read(const json& v, PriorityDefinition& o) {
    Field(v, "priority", o.priority);
    Field(v, "color", o.color);
    Field(v, "id", o.id);
    Field(v, "orderindex", o.orderindex);
}
void Read(const json& v, FlagFeature& o) {
    Field(v, "enabled", o.enabled);
}
void Read(const json& v, DueDateFeature& o) {
    Field(v, "enabled", o.enabled);
    Field(v, "start_date", o.start_date);
    Field(v, "remap_due_dates", o.remap_due_dates);
    Field(v, "remap_closed_due_date", o.remap_closed_due_date);
}
void Read(const json& v, PriorityFeature& o) {
    Field(v, "enabled", o.enabled);
    Field(v, "priorities", o.priorities);
}
void Read(const json& v, SpaceFeatures& o) {
    Field(v, "due_dates", o.due_dates);
    Field(v, "time_tracking", o.time_tracking);
    Field(v, "tags", o.tags);
    Field(v, "time_estimates", o.time_estimates);
    Field(v, "checklists", o.checklists);
    Field(v, "custom_fields", o.custom_fields);
    Field(v, "remap_dependencies", o.remap_dependencies);
    Field(v, "dependency_warning", o.dependency_warning);
    Field(v, "portfolios", o.portfolios);
    Field(v, "priorities", o.priorities);
}
void Read(const json& v, ParentSpaceInfo& o) {
    Field(v, "id", o.id);
    Field(v, "name", o.name);
    Field(v, "access", o.access);
}
void Read(const json& v, ParentFolderInfo& o) {
    Field(v, "id", o.id);
    Field(v, "name", o.name);
    Field(v, "access", o.access);
    Field(v, "hidden", o.hidden);
}
// The folder and space members are the tracker's own short descriptions. The ParentFolder and
// ParentSpace pointers are not read here; PrepareData sets them.
void Read(const json& v, Board& o) {
    Field(v, "id", o.id);
    Field(v, "name", o.name);
    Field(v, "orderindex", o.orderindex);
    Field(v, "task_count", o.task_count);
    Field(v, "folder", o.folder);
    Field(v, "space", o.space);
    Field(v, "statuses", o.statuses);
    Field(v, "archived", o.archived);
    Field(v, "permission_level", o.permission_level);
}
void Read(const json& v, Folder& o) {
    Field(v, "id", o.id);
    Field(v, "name", o.name);
    Field(v, "orderindex", o.orderindex);
    Field(v, "override_statuses", o.override_statuses);
    Field(v, "hidden", o.hidden);
    Field(v, "space", o.space);
    Field(v, "task_count", o.task_count);
    Field(v, "lists", o.lists);
    Field(v, "statuses", o.statuses);
}
// Folders and RootLists stay empty here, as they are filled from separate answers.
void Read(const json& v, Space& o) {
    Field(v, "id", o.id);
    Field(v, "name", o.name);
    Field(v, "statuses", o.statuses);
    Field(v, "multiple_assignees", o.multiple_assignees);
    Field(v, "features", o.features);
}
void Read(const json& v, TeamUser& o) {
    Field(v, "id", o.id);
    Field(v, "username", o.username);
    Field(v, "email", o.email);
    Field(v, "color", o.color);
    Field(v, "profilePicture", o.profilePicture);
    Field(v, "initials", o.initials);
    Field(v, "role", o.role);
}
void Read(const json& v, TeamMember& o) {
    Field(v, "user", o.user);
}
void Read(const json& v, TeamRole& o) {
    Field(v, "id", o.id);
    Field(v, "name", o.name);
    Field(v, "custom", o.custom);
    Field(v, "inherited_role", o.inherited_role);
}
void Read(const json& v, Team& o) {
    Field(v, "id", o.id);
    Field(v, "name", o.name);
    Field(v, "color", o.color);
    Field(v, "avatar", o.avatar);
    Field(v, "members", o.members);
    Field(v, "roles", o.roles);
}
void Read(const json& v, TaskUser& o) {
    Field(v, "id", o.id);
    Field(v, "username", o.username);
    Field(v, "color", o.color);
    Field(v, "profilePicture", o.profilePicture);
}
void Read(const json& v, SimpleParentInfo& o) {
    Field(v, "id", o.id);
}

template <class T>
void Read(const json& v, std::vector<T>& out) {
    if (v.is_null()) return;
    if (!v.is_array()) throw std::runtime_error("a list was expected, not " + std::string(v.type_name()));
    // Cleared only after the type check, so a value that is no list leaves the old entries in
    // place. A null entry is not skipped: it adds an element with default values.
    out.clear();
    for (const auto& item : v) {
        T value{};
        Read(item, value);
        out.push_back(std::move(value));
    }
}

// Without this check an answer that is, say, a list would pass as a record full of defaults,
// because Member finds nothing in a non-object.
void RequireObject(const json& j, const char* what) {
    if (!j.is_object()) throw std::runtime_error(std::string("The answer is no ") + what + " object");
}

// Keeps the order of the list; an unset list and an empty one both give no names.
std::vector<std::string> Names(const std::optional<std::vector<StatusDefinition>>& statuses) {
    std::vector<std::string> names;
    if (statuses)
        for (const auto& s : *statuses) names.push_back(s.status);
    return names;
}

}  // namespace

// An object without a "teams" member leaves the list as it was, which for a fresh record is empty;
// the other list answers behave alike.
void FromJson(const json& j, Teams& out) {
    RequireObject(j, "teams");
    Field(j, "teams", out.teams);
}
void FromJson(const json& j, Spaces& out) {
    RequireObject(j, "spaces");
    Field(j, "spaces", out.spaces);
}
void FromJson(const json& j, Folders& out) {
    RequireObject(j, "folders");
    Field(j, "folders", out.folders);
}
void FromJson(const json& j, Lists& out) {
    RequireObject(j, "lists");
    Field(j, "lists", out.lists);
}
// Members such as priority, due_date and parent are kept as raw JSON, so null or an object is
// accepted there. The orderindex is a text here, though an int in the other records.
void FromJson(const json& j, ClickUpTask& o) {
    RequireObject(j, "task");
    Field(j, "id", o.id);
    Field(j, "name", o.name);
    Field(j, "status", o.status);
    Field(j, "orderindex", o.orderindex);
    Field(j, "date_created", o.date_created);
    Field(j, "date_updated", o.date_updated);
    Field(j, "date_closed", o.date_closed);
    Field(j, "creator", o.creator);
    Field(j, "assignees", o.assignees);
    Field(j, "checklists", o.checklists);
    Field(j, "tags", o.tags);
    Field(j, "parent", o.parent);
    Field(j, "priority", o.priority);
    Field(j, "due_date", o.due_date);
    Field(j, "start_date", o.start_date);
    Field(j, "time_estimate", o.time_estimate);
    Field(j, "time_spent", o.time_spent);
    Field(j, "list", o.list);
    Field(j, "folder", o.folder);
    Field(j, "space", o.space);
    Field(j, "url", o.url);
}
void FromJson(const json& j, AttachmentPostInfo& o) {
    RequireObject(j, "attachment");
    Field(j, "id", o.id);
    Field(j, "version", o.version);
    Field(j, "date", o.date);
    Field(j, "title", o.title);
    Field(j, "extension", o.extension);
    Field(j, "thumbnail_small", o.thumbnail_small);
    Field(j, "thumbnail_large", o.thumbnail_large);
    Field(j, "url", o.url);
}

// The ordered JSON keeps the members in the order of the put calls. With only the name "Crash"
// set, the text starts with {"name":"Crash","description":null and goes on with null for the rest.
// The dump throws if a text is not valid UTF-8.
std::string TaskParams::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    auto put = [&](const char* key, const auto& value) {
        if (value)
            j[key] = *value;
        else
            j[key] = nullptr;
    };
    put("name", name);
    put("description", description);
    put("markdown_description", markdown_description);
    put("tags", tags);
    put("status", status);
    put("priority", priority);
    return j.dump();
}

std::vector<std::string> Space::GetStatusesNames() const {
    return Names(statuses);
}

std::vector<std::string> Space::GetPriorities() const {
    std::vector<std::string> names;
    // Three optionals are nested here: the features, the priority feature and its list. Each must
    // be set before the next can be read; otherwise the result is empty.
    if (features && features->priorities && features->priorities->priorities)
        for (const auto& p : *features->priorities->priorities) names.push_back(p.priority);
    return names;
}

// A folder's own statuses count only while override_statuses is set; otherwise the space's apply.
// Before PrepareData has run there is no parent, and the result is empty.
std::vector<std::string> Folder::GetStatusesNames() const {
    if (statuses && override_statuses) return Names(statuses);
    return ParentSpace ? ParentSpace->GetStatusesNames() : std::vector<std::string>{};
}

// The nearest level wins: the list's own statuses, even when that list is empty, then those of the
// folder, which may pass the question on to its space, then the space for a list outside any
// folder.
std::vector<std::string> Board::GetStatusesNames() const {
    if (statuses) return Names(statuses);
    if (ParentFolder) return ParentFolder->GetStatusesNames();
    return ParentSpace ? ParentSpace->GetStatusesNames() : std::vector<std::string>{};
}

// Priorities are defined only on the space, so folders have no say in them.
std::vector<std::string> Board::GetPriorities() const {
    return ParentSpace ? ParentSpace->GetPriorities() : std::vector<std::string>{};
}

// The map and the parent links hold addresses of vector elements. Adding or removing spaces,
// folders or lists afterwards can leave them dangling, so this must run again after such a change.
// Moving the whole Spaces is fine, since a moved vector keeps its elements where they are.
void Spaces::PrepareData() {
    boardByPathId.clear();
    // The loops must go by reference; with copies, the stored addresses would point to loop
    // variables that are gone after each round.
    for (auto& space : spaces) {
        for (auto& folder : space.Folders) {
            folder.ParentSpace = &space;
            for (auto& list : folder.lists) {
                // A list "Icons" in folder "Art" of space "Game" gets the path id
                // "Game/Art/Icons"; a list "Inbox" directly in that space gets "Game/Inbox".
                boardByPathId[space.name + "/" + folder.name + "/" + list.name] = &list;
                list.ParentSpace = &space;
                list.ParentFolder = &folder;
            }
        }
        for (auto& list : space.RootLists) {
            boardByPathId[space.name + "/" + list.name] = &list;
            list.ParentSpace = &space;
            // A null folder sends Board::GetStatusesNames straight to the space.
            list.ParentFolder = nullptr;
        }
    }
}

// Null for an unknown path id; the match is exact, including case. The pointer leads into this
// object's lists and stays good only as long as they are not changed.
Board* Spaces::GetBoardByPathId(const std::string& pathId) const {
    auto it = boardByPathId.find(pathId);
    return it == boardByPathId.end() ? nullptr : it->second;
}

std::vector<std::string> Spaces::GetAllBoardPathIds() const {
    std::vector<std::string> ids;
    for (const auto& [id, board] : boardByPathId) ids.push_back(id);
    return ids;  // a std::map keeps them in ascending order
}

}  // namespace QATools::ClickUp
