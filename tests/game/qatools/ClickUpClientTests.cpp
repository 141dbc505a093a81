// The issue-tracker client against a stand-in server on the loopback address (nothing leaves
// the machine): the addresses, headers and bodies it sends, the answers it reads, its errors.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/CurlHttpClient.h"
#include "qatools/clickup/ClickUpAPI.h"
#include "qatools/clickup/ClickUpTool.h"

namespace {

using namespace QATools::ClickUp;

// The stand-in: records every request; answers by path.
class FakeTracker {
public:
    // One request as the server read it. The query is kept as decoded "key=value" pairs joined by
    // "&", without the question mark.
    struct Seen {
        std::string method, path, query, authorization, contentType, body;
    };
    // The order matters: the routes are set before the server listens, and the port is bound
    // before the thread starts, so Base() gives a usable address as soon as the constructor
    // returns.
    FakeTracker() {
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The handler runs on the server's threads while the test reads the list from its
                // own, so both sides take the mutex.
                std::lock_guard lock(mutex_);
                std::string query;
                for (const auto& [k, v] : req.params) query += (query.empty() ? "" : "&") + k + "=" + v;
                // A form is kept as its parts: "name|file name|type|content" each, in order.
                std::string body = req.body;
                for (const auto& [name, part] : req.files)
                    body +=
                        part.name + "|" + part.filename + "|" + part.content_type + "|" + part.content + "\n";
                seen_.push_back({req.method, req.path, query, req.get_header_value("Authorization"),
                                 req.get_header_value("Content-Type"), body});
            }
            auto it = answers_.find(req.path);
            // A path without an answer gets a 404, but the request has already been recorded. A
            // call to a wrong address therefore still shows up in SeenRequests.
            if (it == answers_.end()) {
                res.status = 404;
                res.set_content(R"({"err":"no route"})", "application/json");
                return;
            }
            res.status = it->second.first;
            res.set_content(it->second.second, "application/json");
        };
        // One request per connection: nothing waits for an idle connection when the test ends.
        server_.set_keep_alive_max_count(1);
        // The pattern matches every path, so the choice of answer is left to the handler. Only GET
        // and POST are routed to it.
        server_.Get(".*", handler);
        server_.Post(".*", handler);
        // The system picks a free port, so test runs side by side do not collide on a fixed one.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits until the accept loop runs. A test that ended at once could otherwise call stop()
        // before there is a loop to stop, and the join in the destructor would wait for it. The
        // count bounds the wait.
        for (int i = 0; i < 1000000 && !server_.is_running(); ++i) std::this_thread::yield();
    }
    ~FakeTracker() {
        // stop() makes listen_after_bind return, which lets the join finish. The thread must be
        // joined before the members go, as it uses server_, and destroying a joinable std::thread
        // ends the process.
        server_.stop();
        thread_.join();
    }
    // Set the answers before starting the request that needs them, as the map is not under the
    // mutex. A second answer for the same path replaces the first.
    void Answer(const std::string& path, int status, const std::string& body) {
        answers_[path] = {status, body};
    }
    // Has no scheme: the client adds it, and it uses http for this loopback address.
    std::string Base() const { return "127.0.0.1:" + std::to_string(port_) + "/api/v2"; }
    std::vector<Seen> SeenRequests() {
        // Returns a copy made under the lock, so the caller can walk through it while further
        // requests arrive.
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Seen> seen_;
    std::map<std::string, std::pair<int, std::string>> answers_;
};

// The order of the members is the order of construction: http needs the engine, settings needs the
// port of the running tracker, and api needs both http and settings. Each test gets a fresh
// tracker, so its list of requests starts empty.
struct ClickUpClient : ::testing::Test {
    engine::Engine engine;
    engine::CurlHttpClient http{engine};
    FakeTracker tracker;
    ClickUpSettings settings{tracker.Base(), "pk_1234567_ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", "Team", ""};
    ClickUpAPI api{http, settings};

    template <class T>
    T Await(engine::Task<T> task) {
        // Frames until the loopback answer is in (bounded; the server is on this machine).
        engine.RunUntil([&] { return task.IsCompleted(); }, 100000);
        EXPECT_TRUE(task.IsCompleted());
        // A Task<void> has no value to move out, but Result() is still called, because it rethrows
        // what the task threw.
        if constexpr (std::is_void_v<T>)
            task.Result();
        else
            return std::move(task.Result());
    }
    // Runs a task that is expected to fail and returns the message of its exception. A task that
    // succeeds gives an empty string, in which no expected text is found, so the checks for a text
    // fail as they should.
    template <class T>
    std::string Failure(engine::Task<T> task) {
        engine.RunUntil([&] { return task.IsCompleted(); }, 100000);
        try {
            task.Result();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(ClickUpClient, EveryCallAsksItsAddressWithTheTokenAndReadsItsAnswer) {
    // The answers differ in form from the records: here the key is NAME in capitals and the user's
    // id is a number, yet the record must hold the name and the id as the text "1".
    tracker.Answer("/api/v2/team", 200,
                   R"({"teams":[{"id":"7","NAME":"Team","members":[{"user":{"id":1}}]}]})");
    tracker.Answer("/api/v2/team/42/space", 200,
                   R"({"spaces":[{"id":"s1","name":"QA","statuses":[{"status":"Open"}],
                       "features":{"priorities":{"enabled":true,"priorities":[{"priority":"urgent"},{"priority":"normal"}]}}}]})");
    tracker.Answer("/api/v2/space/s1/folder", 200,
                   R"({"folders":[{"id":"f1","name":"Game","lists":[{"id":"l1","name":"Bugs"}]}]})");
    tracker.Answer("/api/v2/space/s1/list", 200,
                   R"({"lists":[{"id":"l2","name":"Inbox","task_count":"3"}]})");
    tracker.Answer("/api/v2/folder/f1/list", 200, R"({"lists":[]})");
    tracker.Answer("/api/v2/list/l1/task", 200, R"({"id":"t9","name":"Crash","url":"https://tracker/t9"})");
    tracker.Answer("/api/v2/task/t9/attachment", 200,
                   R"({"id":"a1","date":1700000000000,"extension":"png"})");

    auto teams = Await(api.GetAuthorizedTeams());
    ASSERT_EQ(teams.teams.size(), 1u);
    EXPECT_EQ(teams.teams[0].name, "Team") << "members are matched without regard to case";
    EXPECT_EQ(teams.teams[0].members.at(0).user.id, "1");
    auto spaces = Await(api.GetSpaces("42"));
    ASSERT_EQ(spaces.spaces.size(), 1u);
    EXPECT_EQ(spaces.spaces[0].GetPriorities(), (std::vector<std::string>{"urgent", "normal"}));
    auto folders = Await(api.GetFolders("s1"));
    EXPECT_EQ(folders.folders.at(0).lists.at(0).name, "Bugs");
    auto lists = Await(api.GetFolderlessLists("s1"));
    // The answer held the count as the text "3"; the record holds a number.
    EXPECT_EQ(lists.lists.at(0).task_count, 3);
    EXPECT_TRUE(Await(api.GetLists("f1")).lists.empty());
    // The description and the status are left unset, and the body checked below must then hold
    // them as null rather than leave them out.
    TaskParams params;
    params.name = "Crash";
    params.markdown_description = "It broke";
    params.tags = std::vector<std::string>{"engine-generated", "bug"};
    params.priority = 3;
    EXPECT_EQ(Await(api.CreateTask("l1", params)).url, "https://tracker/t9");
    // The length is given because the data holds a zero byte: \x89, P, N, G, 0 and x make 6 bytes,
    // while a plain C string would end after 4. The date in the answer is in the trillions and
    // does not fit in 32 bits.
    EXPECT_EQ(Await(api.AttachFileToTask("t9", "screenshot.png", std::string("\x89PNG\0x", 6))).date,
              1700000000000);

    struct Expected {
        const char* method;
        const char* path;
        const char* query;
    };
    // In the order of the calls above. Each call was awaited before the next began, so row i
    // belongs to recorded request i.
    const Expected expected[] = {
        {"GET", "/api/v2/team", ""},
        {"GET", "/api/v2/team/42/space", "archived=false"},
        {"GET", "/api/v2/space/s1/folder", "archived=false"},
        {"GET", "/api/v2/space/s1/list", "archived=false"},
        {"GET", "/api/v2/folder/f1/list", "archived=false"},
        {"POST", "/api/v2/list/l1/task", "archived=false"},
        {"POST", "/api/v2/task/t9/attachment", ""},
    };
    auto seen = tracker.SeenRequests();
    // Stops the test on a different count, since the loop indexes both lists together.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(seen[i].method, expected[i].method);
        EXPECT_EQ(seen[i].path, expected[i].path);
        EXPECT_EQ(seen[i].query, expected[i].query);
        EXPECT_EQ(seen[i].authorization, settings.token) << "the whole header value, no scheme word";
    }
    EXPECT_EQ(seen[0].contentType, "application/json");
    EXPECT_EQ(
        seen[5].body,
        R"({"name":"Crash","description":null,"markdown_description":"It broke","tags":["engine-generated","bug"],"status":null,"priority":3})");
    // The boundary is a fixed text, so the whole header can be compared. It has to be the one that
    // separates the parts in the body, or the server could not split them.
    EXPECT_EQ(seen[6].contentType, "multipart/form-data; boundary=bfuhfhbaufhbbaufyy23ygyb4fo877");
    // This part has no file name of its own, hence the empty second field. Its content is the name
    // of the attached file.
    EXPECT_NE(seen[6].body.find("filename||multipart/form-data|screenshot.png\n"), std::string::npos)
        << seen[6].body;
    EXPECT_NE(seen[6].body.find("attachment|screenshot.png|image/png|" + std::string("\x89PNG\0x", 6) + "\n"),
              std::string::npos)
        << "the file's bytes, all of them";
    // No address the client made ever holds the token.
    EXPECT_EQ(api.Network().Address("/team", std::nullopt, std::nullopt).find(settings.token),
              std::string::npos);
}

TEST_F(ClickUpClient, AddressesEscapeEveryIdAndRefuseMissingOnes) {
    struct Case {
        const char* name;
        std::string path;
        // params fill the {placeholders} in the path; query is what follows the question mark.
        std::optional<Parameters> params, query;
        std::string address;  // empty: refused
    };
    const std::string base = "http://" + tracker.Base();
    // An id must stay a single path segment. In "../x?y#z" the slash, the question mark and the
    // hash would each end it, so they become %2F, %3F and %23, and the dots become %2E.
    const Case cases[] = {
        {"no query, no question mark", "/team", std::nullopt, std::nullopt, base + "/team"},
        {"a plain id", "/team/{teamId}/space", Parameters{{"teamId", "42"}},
         Parameters{{"archived", "false"}}, base + "/team/42/space?archived=false"},
        {"an id that would climb or redirect", "/task/{taskId}/attachment",
         Parameters{{"taskId", "../x?y#z"}}, std::nullopt, base + "/task/%2E%2E%2Fx%3Fy%23z/attachment"},
        {"a query value with separators", "/team", std::nullopt, Parameters{{"q", "a&b=c"}},
         base + "/team?q=a%26b%3Dc"},
        {"a placeholder with no value", "/team/{teamId}/space", Parameters{{"other", "1"}}, std::nullopt, ""},
        {"an empty id", "/team/{teamId}/space", Parameters{{"teamId", ""}}, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.address.empty()) {
            // A missing id is refused like an empty one. Left in, an empty id would give
            // "/team//space", which is a different address.
            EXPECT_THROW(api.Network().Address(c.path, c.params, c.query), std::invalid_argument);
        } else {
            EXPECT_EQ(api.Network().Address(c.path, c.params, c.query), c.address);
        }
    }
    // Anywhere but this machine the scheme is always https.
    engine::CurlHttpClient other(engine);
    CustomNetworking remote(other, "tracker.example.org/api/v2", {});
    EXPECT_EQ(remote.Address("/team", std::nullopt, std::nullopt), "https://tracker.example.org/api/v2/team");
}

TEST_F(ClickUpClient, AFailedCallSaysTheCodeTheAddressAndTheAnswerButNeverTheToken) {
    // Three ways to fail: an error status, a good status with a member of the wrong type, and a
    // good status with text that is not JSON.
    tracker.Answer("/api/v2/team", 401, R"({"err":"Token invalid","ECODE":"OAUTH_025"})");
    tracker.Answer("/api/v2/space/s1/folder", 200, R"({"folders":"not a list"})");
    tracker.Answer("/api/v2/space/s1/list", 200, "<html>");
    // Has to start before the first call, so that the check at the end covers what all three calls
    // logged.
    engine::LogCapture log;
    const std::string unauthorised = Failure(api.GetAuthorizedTeams());
    EXPECT_NE(unauthorised.find("[CustomNetworking] Error (code 401) in Request 'http://" + tracker.Base() +
                                "/team': "),
              std::string::npos)
        << unauthorised;
    EXPECT_NE(unauthorised.find("\nErrorResponse: {\"err\":\"Token invalid\",\"ECODE\":\"OAUTH_025\"}"),
              std::string::npos);
    // Checked on the full message, which quotes both the address and the answer.
    EXPECT_EQ(unauthorised.find(settings.token), std::string::npos);
    EXPECT_NE(Failure(api.GetFolders("s1")).find("member 'folders'"), std::string::npos);
    EXPECT_NE(Failure(api.GetFolderlessLists("s1")).find("is not JSON"), std::string::npos);
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find(settings.token), std::string::npos);
}

// Answers for a workspace with two spaces: QA holds the list Bugs in the folder Game, and Art
// holds the list Sprites in no folder. The wanted team comes second, so a client that took the
// first would ask for /team/1/space and get a 404. Only task t9, made in Bugs, has an answer for
// an attachment.
void AnswerHierarchy(FakeTracker& tracker) {
    tracker.Answer("/api/v2/team", 200, R"({"teams":[{"id":"1","name":"Other"},{"id":"7","name":"Team"}]})");
    tracker.Answer("/api/v2/team/7/space", 200, R"({"spaces":[
        {"id":"s1","name":"QA","statuses":[{"status":"Open"},{"status":"Closed"}],
         "features":{"priorities":{"priorities":[{"priority":"urgent"},{"priority":"high"},{"priority":"normal"}]}}},
        {"id":"s2","name":"Art","statuses":[{"status":"Open"},{"status":"To Do"}]}]})");
    tracker.Answer("/api/v2/space/s1/folder", 200,
                   R"({"folders":[{"id":"f1","name":"Game","lists":[{"id":"l1","name":"Bugs"}]}]})");
    tracker.Answer("/api/v2/space/s1/list", 200, R"({"lists":[]})");
    tracker.Answer("/api/v2/space/s2/folder", 200, R"({"folders":[]})");
    tracker.Answer("/api/v2/space/s2/list", 200, R"({"lists":[{"id":"l2","name":"Sprites"}]})");
    tracker.Answer("/api/v2/list/l1/task", 200, R"({"id":"t9","name":"Crash"})");
    tracker.Answer("/api/v2/list/l2/task", 200, R"({"id":"t10","name":"Ugly"})");
    tracker.Answer("/api/v2/task/t9/attachment", 200, R"({"id":"a1"})");
}

TEST_F(ClickUpClient, TheToolLoadsTheListsPreselectsAndFilesATaskWithTagsTemplateAndPicture) {
    AnswerHierarchy(tracker);
    // Set before the tool is made, so that the refresh can preselect this list.
    settings.defaultPathId = "QA/Game/Bugs";
    ClickUpTool tool(http, settings);
    Await(tool.RefreshAsync());
    EXPECT_EQ(tool.form.statusLabel, "Initialized!");
    // The ids are sorted, so Art comes first although the tracker names QA first. The default path
    // is therefore at index 1.
    EXPECT_EQ(tool.form.pathIds, (std::vector<std::string>{"Art/Sprites", "QA/Game/Bugs"}));
    EXPECT_EQ(tool.form.parentList, 1);
    EXPECT_EQ(tool.form.statuses, (std::vector<std::string>{"Open", "Closed"}));
    EXPECT_EQ(tool.form.status, 0);
    // An index into urgent, high, normal, counted from 0.
    EXPECT_EQ(tool.form.priority, 2) << "normal is preferred";
    // Index 0 is Art/Sprites, whose statuses are Open and To Do. The preferred one is at index 1,
    // not simply the first.
    tool.OnSelectedNewParentList(0);
    EXPECT_EQ(tool.form.status, 1) << "To Do is preferred";
    EXPECT_FALSE(tool.form.priorityShown) << "a space without priorities";

    struct Case {
        const char* name;
        int list;
        std::vector<std::string> tagsOn;
        bool systemInfo, screenshot;
        std::string tagsJson, descriptionStart, status;
        int priority;
    };
    // The priority sent counts from 1: normal has index 2 in the form and goes out as 3. Art has
    // no priorities and its task goes out with 1. The tags are sent in lower case, after one that
    // is there even when none is ticked.
    const Case cases[] = {
        {"a bug with the system text and a picture",
         1,
         {"Bug", "UI"},
         true,
         true,
         R"(["engine-generated","bug","ui"])",
         "### STR:\n1. PassoA\n2. PassoB\n\n### O Que Ocorreu:\nIt crashed",
         "Open",
         3},
        {"no tag, no system text: the text as typed",
         0,
         {},
         false,
         false,
         R"(["engine-generated"])",
         "It crashed",
         "To Do",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Choosing the list also sets the status and the priority that belong to its space, so
        // each case starts from the defaults of its own list.
        tool.OnSelectedNewParentList(c.list);
        tool.form.taskName = "Crash";
        tool.form.taskDescription = "It crashed";
        // Sets every tag on or off, so no tick from the case before stays on.
        for (size_t i = 0; i < ClickUpTool::OfferedTags().size(); ++i)
            tool.form.tags[i] =
                std::count(c.tagsOn.begin(), c.tagsOn.end(), ClickUpTool::OfferedTags()[i]) > 0;
        tool.form.includeSystemDescription = c.systemInfo;
        tool.form.sendScreenshot = c.screenshot;
        // The tracker keeps all requests of the test, so the new ones start at this index. The
        // task comes first, as the attachment's address needs the id from its answer.
        const size_t before = tracker.SeenRequests().size();
        Await(tool.CreateTaskAsync());
        auto seen = tracker.SeenRequests();
        // Without a new request the index below would be past the end.
        ASSERT_GT(seen.size(), before);
        const auto& create = seen[before];
        auto body = nlohmann::json::parse(create.body);
        EXPECT_EQ(body["tags"].dump(), c.tagsJson);
        EXPECT_EQ(body["status"], c.status);
        EXPECT_EQ(body["priority"], c.priority);
        EXPECT_TRUE(body["description"].is_null());
        const std::string text = body["markdown_description"].get<std::string>();
        // With no tag the text must be exactly what was typed. With tags only the start is
        // compared, because the system text follows it; rfind from position 0 equals 0 only when
        // the text begins that way.
        if (c.tagsOn.empty())
            EXPECT_EQ(text, c.descriptionStart);
        else
            EXPECT_EQ(text.rfind(c.descriptionStart, 0), 0u) << text;
        const bool systemText =
            text.find("\n\n\n---\n### Game / System Attributes:\n * [App] Name:") != std::string::npos;
        EXPECT_EQ(systemText, c.systemInfo);
        // The task alone is one request, and a picture adds a second. Without a screenshot no
        // attachment may be sent.
        EXPECT_EQ(seen.size(), before + (c.screenshot ? 2u : 1u));
        if (c.screenshot) {
            EXPECT_EQ(seen.back().path, "/api/v2/task/t9/attachment");
            // Looks for the first four bytes of the PNG signature, so the content has to be a
            // picture and not just carry the name of one.
            EXPECT_NE(seen.back().body.find("attachment|screenshot.png|image/png|\x89PNG"), std::string::npos)
                << "a PNG of the game";
        }
        EXPECT_EQ(tool.form.statusLabel.rfind("Created Task ID '", 0), 0u) << tool.form.statusLabel;
    }
}

TEST_F(ClickUpClient, TheToolSaysWhenItIsNotConfiguredOrTheWorkspaceIsMissing) {
    AnswerHierarchy(tracker);
    ClickUpTool unconfigured(http, ClickUpSettings{});
    Await(unconfigured.RefreshAsync());
    EXPECT_NE(unconfigured.form.statusLabel.find("not configured"), std::string::npos);
    // Has to be checked before the second tool runs, since that one does send requests to the same
    // tracker.
    EXPECT_TRUE(tracker.SeenRequests().empty()) << "nothing is asked without a token";

    settings.workspace = "Nobody";
    ClickUpTool tool(http, settings);
    engine::LogCapture log;
    // Await rethrows what a task throws, so this also shows that the refresh handles the error
    // itself and reports it in the label and the log.
    Await(tool.RefreshAsync());
    EXPECT_EQ(tool.form.statusLabel, "An error occurred while refreshing data. Check the log!");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no workspace named 'Nobody'"));
    // With no workspace found there is no team id, and the tool must not go on to ask for the
    // spaces of an empty one.
    for (const auto& r : tracker.SeenRequests()) EXPECT_EQ(r.path.find("/team//"), std::string::npos);
}

TEST(ClickUpTool, TheScreenShapeBuckets) {
    struct Case {
        int w, h;
        const char* bucket;
    };
    // The longer side is divided by the shorter, so both orientations work. A bucket reaches from
    // its own ratio up to the next: 2400 / 1080 is about 2.22, above 16:9 (1.78) but below 21:9
    // (2.33), so it counts as 16:9, while 2640 / 1080 is about 2.44 and lies beyond 21:9.
    for (const Case& c : {Case{1080, 2400, "16:9"}, Case{1080, 1920, "16:9"}, Case{1080, 2640, "> 21:9"},
                          Case{1080, 2520, "21:9"}, Case{1536, 2048, "4:3"}, Case{1000, 1000, "< 5:4"},
                          Case{1600, 1000, "16:10"}, Case{1500, 1000, "3:2"}, Case{1250, 1000, "5:4"}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(ClickUpTool::GetAspectRatio(c.w, c.h), c.bucket);
    }
}

TEST(ClickUpRecords, ListsInheritStatusesAndPathIdsAreUnique) {
    Spaces data;
    FromJson(nlohmann::json::parse(
                 R"({"spaces":[{"id":"1","name":"QA","statuses":[{"status":"Open"},{"status":"Closed"}]}]})"),
             data);
    auto& space = data.spaces[0];
    Folders folders;
    // Both folders have statuses, but only Over says that they override those of the space. Over
    // also holds two lists named B, which end up with the same path id.
    FromJson(nlohmann::json::parse(R"({"folders":[
        {"name":"Own","override_statuses":false,"statuses":[{"status":"X"}],"lists":[{"name":"A"}]},
        {"name":"Over","override_statuses":true,"statuses":[{"status":"Y"}],"lists":[{"name":"B"},{"name":"B","id":"later"}]}]})"),
             folders);
    Lists root;
    FromJson(
        nlohmann::json::parse(
            R"({"lists":[{"name":"Inbox","statuses":[]},{"name":"Triage","statuses":[{"status":"Z"}]}]})"),
        root);
    space.Folders = folders.folders;
    space.RootLists = root.lists;
    // Must come after the folders and root lists are in place, because the path ids and the
    // inherited statuses are worked out from them.
    data.PrepareData();
    // Five lists give four ids, as the two lists named B share one. A list outside any folder has
    // just the space in front of its name.
    EXPECT_EQ(data.GetAllBoardPathIds(),
              (std::vector<std::string>{"QA/Inbox", "QA/Over/B", "QA/Own/A", "QA/Triage"}));
    struct Case {
        const char* pathId;
        std::vector<std::string> statuses;
    };
    const Case cases[] = {
        {"QA/Own/A", {"Open", "Closed"}},  // the folder's own statuses do not override
        {"QA/Over/B", {"Y"}},
        {"QA/Inbox", {}},  // an empty list of its own still counts
        {"QA/Triage", {"Z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pathId);
        // An unknown path id gives a null pointer, so this stops before the next line would follow
        // it.
        ASSERT_NE(data.GetBoardByPathId(c.pathId), nullptr);
        EXPECT_EQ(data.GetBoardByPathId(c.pathId)->GetStatusesNames(), c.statuses);
    }
    EXPECT_EQ(data.GetBoardByPathId("QA/Over/B")->id, "later") << "the later list of the same path id wins";
    EXPECT_TRUE(data.GetBoardByPathId("QA/Own/A")->GetPriorities().empty()) << "a space with no features";
    EXPECT_EQ(data.GetBoardByPathId("QA/Nope"), nullptr);
}

TEST(ClickUpRecords, AnAttachmentIsAPngOnlyWhenItsNameSaysSo) {
    struct Case {
        const char* file;
        const char* type;
    };
    // The last case shows that the name must end in an extension: "png" without a dot is not taken
    // for a picture.
    for (const Case& c : {Case{"screenshot.png", "image/png"}, Case{"log.txt", "application/octet-stream"},
                          Case{"png", "application/octet-stream"}}) {
        SCOPED_TRACE(c.file);
        // Builds the body without a server, so the line breaks and headers can be checked byte by
        // byte.
        const auto body = ClickUpAPI::AttachmentBody(c.file, "DATA");
        EXPECT_NE(body.find("name=\"filename\"\r\nContent-Type: multipart/form-data\r\n\r\n" +
                            std::string(c.file) + "\r\n"),
                  std::string::npos);
        EXPECT_NE(body.find("name=\"attachment\"; filename=\"" + std::string(c.file) +
                            "\"\r\nContent-Type: " + c.type + "\r\n\r\nDATA\r\n"),
                  std::string::npos);
        // The body must end with the closing boundary: two dashes, 30 characters, two dashes and a
        // line break of two bytes make 36. Without the dashes at the end a reader would expect
        // another part.
        EXPECT_EQ(body.rfind("--bfuhfhbaufhbbaufyy23ygyb4fo877--\r\n"), body.size() - 36);
    }
}

}  // namespace
