#pragma once
// The issue tracker's REST calls the bug tool makes. The base address and the personal token
// are settings of the tester's machine (environment "<prefix>ISSUE_TRACKER_API_BASE", host and
// base path without a scheme, and "<prefix>ISSUE_TRACKER_TOKEN"), empty by default: nothing
// is built in, and the token is only ever sent as the "Authorization" header.
#include <memory>
#include <string>

#include "qatools/clickup/ClickUpRecords.h"
#include "qatools/clickup/CustomNetworking.h"

namespace QATools::ClickUp {

struct ClickUpSettings {
    std::string apiBase;  // e.g. the tracker's API host followed by "/api/v2"
    std::string token;
    std::string workspace;      // the team to pick among the token's teams
    std::string defaultPathId;  // the list preselected in the tool
    // From the environment settings; every value empty when unset.
    static ClickUpSettings FromEnvironment();
    bool IsConfigured() const { return !apiBase.empty() && !token.empty(); }
};

class ClickUpAPI {
public:
    static constexpr const char* Boundary = "bfuhfhbaufhbbaufyy23ygyb4fo877";

    ClickUpAPI(engine::IHttpClient& http, const ClickUpSettings& settings);

    engine::Task<Teams> GetAuthorizedTeams();
    engine::Task<Spaces> GetSpaces(std::string teamId);
    engine::Task<Folders> GetFolders(std::string spaceId);
    engine::Task<Lists> GetFolderlessLists(std::string spaceId);
    engine::Task<Lists> GetLists(std::string folderId);
    engine::Task<ClickUpTask> CreateTask(std::string listId, TaskParams taskParams);
    engine::Task<AttachmentPostInfo> AttachFileToTask(std::string taskId, std::string fileName,
                                                      std::string attachmentData);

    // The multipart body of an attachment.
    static std::string AttachmentBody(const std::string& fileName, const std::string& data);
    CustomNetworking& Network() { return network; }

private:
    CustomNetworking network;
    Parameters defaultQueryParams{{"archived", "false"}};
};

}  // namespace QATools::ClickUp
