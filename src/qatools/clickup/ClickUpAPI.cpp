/*
 * Makes the issue tracker's REST calls through one shared CustomNetworking, which gets the base
 * address and default headers at construction. Each method pairs a path template with its values
 * and returns a task for the record type expected. Ids from one answer feed the next call: a team
 * leads to its spaces, a space to folders and lists, a list to a new task, and a task to its
 * attachments.
 */
#include "qatools/clickup/ClickUpAPI.h"

#include "engine/core/AppIdentity.h"

namespace QATools::ClickUp {

// An unset value becomes an empty text rather than an error; IsConfigured then tells whether the
// address and token are both there.
ClickUpSettings ClickUpSettings::FromEnvironment() {
    ClickUpSettings s;
    s.apiBase = engine::AppSetting("ISSUE_TRACKER_API_BASE").value_or("");
    s.token = engine::AppSetting("ISSUE_TRACKER_TOKEN").value_or("");
    s.workspace = engine::AppSetting("ISSUE_TRACKER_WORKSPACE").value_or("");
    s.defaultPathId = engine::AppSetting("ISSUE_TRACKER_DEFAULT_LIST").value_or("");
    return s;
}

ClickUpAPI::ClickUpAPI(engine::IHttpClient& http, const ClickUpSettings& settings)
    : network(http, settings.apiBase,
              {{"Authorization", settings.token}, {"Content-Type", "application/json"}}) {}

engine::Task<Teams> ClickUpAPI::GetAuthorizedTeams() {
    return network.Request<Teams>("GET", "/team", std::nullopt, std::nullopt);
}

// The key in Parameters must be spelled like the placeholder in the path. The shared query
// parameter asks for entries that are not archived.
engine::Task<Spaces> ClickUpAPI::GetSpaces(std::string teamId) {
    return network.Request<Spaces>("GET", "/team/{teamId}/space", Parameters{{"teamId", teamId}},
                                   defaultQueryParams);
}

engine::Task<Folders> ClickUpAPI::GetFolders(std::string spaceId) {
    return network.Request<Folders>("GET", "/space/{spaceId}/folder", Parameters{{"spaceId", spaceId}},
                                    defaultQueryParams);
}

// Gives the lists that sit directly in a space; those inside a folder come from GetLists.
engine::Task<Lists> ClickUpAPI::GetFolderlessLists(std::string spaceId) {
    return network.Request<Lists>("GET", "/space/{spaceId}/list", Parameters{{"spaceId", spaceId}},
                                  defaultQueryParams);
}

engine::Task<Lists> ClickUpAPI::GetLists(std::string folderId) {
    return network.Request<Lists>("GET", "/folder/{folderId}/list", Parameters{{"folderId", folderId}},
                                  defaultQueryParams);
}

// The nullopt fills the place of the extra headers, so the JSON body goes out under the default
// Content-Type.
engine::Task<ClickUpTask> ClickUpAPI::CreateTask(std::string listId, TaskParams taskParams) {
    return network.Request<ClickUpTask>("POST", "/list/{listId}/task", Parameters{{"listId", listId}},
                                        defaultQueryParams, std::nullopt, taskParams.ToJson());
}

std::string ClickUpAPI::AttachmentBody(const std::string& fileName, const std::string& data) {
    const std::string b = Boundary;
    // The length test keeps size() - 4 from wrapping round on short names. The match is
    // case-sensitive: "shot.png" is sent as image/png, "shot.PNG" as application/octet-stream.
    const bool png = fileName.size() >= 4 && fileName.compare(fileName.size() - 4, 4, ".png") == 0;
    // The file name goes into a quoted header parameter: quotes and line breaks would end it.
    std::string quoted;
    for (char c : fileName) quoted += (c == '"' || c == '\r' || c == '\n') ? '_' : c;
    std::string body;
    body += "--" + b + "\r\n";
    body += "Content-Disposition: form-data; name=\"filename\"\r\n";
    body += "Content-Type: multipart/form-data\r\n\r\n";
    body += fileName + "\r\n";
    body += "--" + b + "\r\n";
    body += "Content-Disposition: form-data; name=\"attachment\"; filename=\"" + quoted + "\"\r\n";
    body += std::string("Content-Type: ") + (png ? "image/png" : "application/octet-stream") + "\r\n\r\n";
    // The bytes go in unchanged, and the line break after them belongs to the next delimiter, not
    // to the file. Boundary must therefore not occur as a delimiter line within the data.
    body += data + "\r\n";
    body += "--" + b + "--\r\n";
    return body;
}

engine::Task<AttachmentPostInfo> ClickUpAPI::AttachFileToTask(std::string taskId, std::string fileName,
                                                              std::string attachmentData) {
    // The header has to name the same Boundary that AttachmentBody writes, or the parts cannot be
    // told apart.
    return network.Request<AttachmentPostInfo>(
        "POST", "/task/{taskId}/attachment", Parameters{{"taskId", taskId}}, std::nullopt,
        Parameters{{"Content-Type", std::string("multipart/form-data; boundary=") + Boundary}},
        AttachmentBody(fileName, attachmentData));
}

}  // namespace QATools::ClickUp
