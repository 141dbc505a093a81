// The testers' panel in the shipped game: opened by three presses in a corner through the
// game's input, its controls pressed as a pointer presses them.
#include <SDL.h>
#include <gtest/gtest.h>

#include "../BootHarness.h"
#include "core/GameServices.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Screen.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "qatools/bugreports/ReportSender.h"
#include "qatools/clickup/ClickUpTool.h"
#include "qatools/game/GameQATools.h"
#include "qatools/panel/QAToolsBinders.h"
#include "qatools/panel/QAToolsPanelWindow.h"
#include "services/login/IAuthenticationService.h"

namespace {

using QAToolsPanel::QAToolsPanelWindow;

// A press and a release on the middle of a control the panel drew last frame.
bool Press(boot_test::Launch& game, QAToolsPanelWindow& panel, const std::string& id) {
    // The id must name a control drawn in the last frame. One that is folded away or unknown has
    // no rectangle, so the press fails and callers can assert on it.
    auto rect = panel.ControlRect(id);
    if (!rect) return false;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(rect->x + rect->width / 2);
    e.button.y = static_cast<int>(rect->y + rect->height / 2);
    // The result tells whether the panel took the press. The release is sent whatever the answer,
    // so no button stays down for the next call.
    const bool taken = panel.HandleEvent(e);
    game.RunFrames(1);
    e.type = SDL_MOUSEBUTTONUP;
    panel.HandleEvent(e);
    // Two frames let a fold or a changed value be drawn, because the next call looks its control
    // up in what was drawn.
    game.RunFrames(2);
    return taken;
}

// Null until the save service exists and holds its data, which makes it the tests' sign that the
// boot got far enough. It is looked up anew at each call, so no pointer is kept over a reload.
Voredude::Currencies::CurrencySaveData* Wallet() {
    auto* save = ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>();
    auto* data = save ? save->SaveData() : nullptr;
    return data ? data->GetData<Voredude::Currencies::CurrencySaveData>() : nullptr;
}

// The steps build on each other in one launch: coins, a booster, a life and a level count are
// changed through the panel, and the report at the end is compared with what they left.
TEST(QAToolsPanelPlay, ThreeCornerPressesOpenThePanelWhoseButtonsChangeTheSpeedAndTheSavedCoins) {
    boot_test::Launch game;
    game.Start();
    ASSERT_TRUE(game.RunUntil([] { return Wallet() != nullptr; }, 1200));
    game.RunFrames(30);
    auto* panel = QAToolsPanelWindow::Current();
    ASSERT_NE(panel, nullptr) << "the boot made no tester panel";
    EXPECT_FALSE(panel->IsOpen());

    engine::input::InputInjector input;
    // The injector counts y upwards from the bottom, while the SDL events built in Press count it
    // downwards from the top.
    const engine::Vector2 corner{20, 20};  // bottom left
    // Press and release each get their own frame, so the game's input sees three separate presses
    // and not one long one.
    for (int i = 0; i < 3; ++i) {
        input.MousePress(corner);
        game.RunFrames(1);
        input.MouseRelease(corner);
        game.RunFrames(1);
    }
    ASSERT_TRUE(panel->IsOpen());
    game.RunFrames(2);

    // A category's controls are drawn only once its header is pressed. Their ids are the header's
    // name, a slash and the control's name.
    ASSERT_TRUE(Press(game, *panel, "Time Scale")) << "the category header was not drawn";
    ASSERT_TRUE(Press(game, *panel, "Time Scale/time 20x"));
    EXPECT_FLOAT_EQ(game.Engine().TimeScale(), 20);
    // Back to normal speed, so that the frame limits further down are not spent at twenty times
    // the speed.
    ASSERT_TRUE(Press(game, *panel, "Time Scale/Normal Time"));
    EXPECT_FLOAT_EQ(game.Engine().TimeScale(), 1);

    const auto* coins = Voredude::Currencies::CurrencyProvider::Find("coins");
    ASSERT_NE(coins, nullptr);
    // The new save's coins are not assumed: every later amount is reckoned from this one.
    const int before = Wallet()->GetAmount(coins);
    ASSERT_TRUE(Press(game, *panel, "Wallet"));
    ASSERT_TRUE(Press(game, *panel, "Wallet/coins/+100"));
    // Memory changes with the press, the database only later, so the two are checked apart.
    EXPECT_EQ(Wallet()->GetAmount(coins), before + 100);
    // The database writes one queued request per frame.
    auto saved = [&] {
        return boot_test::Rows(game.Dir() / "SaveData.db",
                               "SELECT Amount FROM CurrencyDao WHERE Id = 'coins'");
    };
    // One row with one column, as text: with 50 coins before, the file must give {{"150"}}. A
    // missing or a second row does not match either.
    const std::vector<std::vector<std::string>> expected{{std::to_string(before + 100)}};
    EXPECT_TRUE(game.RunUntil([&] { return saved() == expected; }, 600))
        << "the save does not hold the new coins";
    ASSERT_TRUE(Press(game, *panel, "Wallet/coins/-1000"));
    // With 50 coins before, 150 - 1000 is below zero and 0 is left; with 2000 before, 1100 is
    // left.
    EXPECT_EQ(Wallet()->GetAmount(coins), std::max(0, before + 100 - 1000)) << "never below zero";

    // A booster's count, up by one through the panel's counter list.
    ASSERT_TRUE(Press(game, *panel, "Wallet"));  // folds the wallet away
    ASSERT_TRUE(Press(game, *panel, "Boosters"));
    auto counters = Voredude::QA::GameQATools::BoosterCounters(nullptr, 0);
    ASSERT_FALSE(counters.empty()) << "the save holds no boosters";
    // The name and the value are copied before the press, so the comparison below cannot follow
    // the counter it is meant to check.
    const std::string booster = counters[0]->ID;
    const int boosterBefore = counters[0]->Value;
    ASSERT_TRUE(Press(game, *panel, "Boosters/" + booster + "/+1"));
    // The counters are asked for again, and the first one is taken to be the same booster as
    // before.
    EXPECT_EQ(Voredude::QA::GameQATools::BoosterCounters(nullptr, 0)[0]->Value, boosterBefore + 1);
    ASSERT_TRUE(Press(game, *panel, "Boosters"));

    // The player's lives, one more through the panel's stepper.
    ASSERT_TRUE(Press(game, *panel, "Lives"));
    const double livesBefore = Voredude::QA::GameQATools::LivesCredits("lives", 0);
    // A negative answer means that there is no such credit, so it must be ruled out before adding
    // one to it.
    ASSERT_GE(livesBefore, 0) << "the save holds no lives";
    ASSERT_TRUE(Press(game, *panel, "Lives/lives/+1"));
    EXPECT_EQ(Voredude::QA::GameQATools::LivesCredits("lives", 0), livesBefore + 1);
    ASSERT_TRUE(Press(game, *panel, "Lives"));

    // A pet shop's progress, typed into the panel's input fields.
    const std::string levelsInput = "Levels/Set completed levels (pet shop, count)";
    // Each parameter of the action has its own field, named by the action's id, "#" and its
    // position: "#0" is the shop, "#1" the count. The press gives the field the focus, without
    // which the typed text would have nowhere to go. The event's text buffer has a fixed size, and
    // snprintf keeps the text within it and terminated.
    auto type = [&](const std::string& field, const std::string& text) {
        ASSERT_TRUE(Press(game, *panel, levelsInput + "#" + field));
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof(e.text.text), "%s", text.c_str());
        EXPECT_TRUE(panel->HandleEvent(e)) << "the field did not take the typing";
        game.RunFrames(2);
    };
    auto* service = ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>();
    auto* shops = service->SaveData()->GetData<Voredude::SaveService::PetShopSaveData>();
    ASSERT_TRUE(Press(game, *panel, "Levels"));
    type("0", "pet_shop_001");
    type("1", "3");
    // The id without "#" is the action's own button, which calls it with what the fields hold.
    ASSERT_TRUE(Press(game, *panel, levelsInput));
    EXPECT_EQ(shops->GetData("pet_shop_001").LevelsCompleted, 3);
    // The fields keep their text after a call, so this adds to the "3" already there.
    type("1", "x");  // "3x": no number, nothing is called
    ASSERT_TRUE(Press(game, *panel, levelsInput));
    EXPECT_EQ(shops->GetData("pet_shop_001").LevelsCompleted, 3);
    EXPECT_TRUE(game.Log().Contains("Could not convert 3x to int"));
    ASSERT_TRUE(Press(game, *panel, "Levels"));

    // The report button of the panel: the report holds what the save holds now.
    std::vector<std::string> copied;
    // The collector refers to a local vector, so it is taken out again below before that vector
    // goes.
    ZizivodiVuruv::BugReports::ClipboardReportSender::SetClipboard([&](const std::string& text) {
        copied.push_back(text);
        return true;
    });
    ASSERT_TRUE(Press(game, *panel, "Bug Report"));
    ASSERT_TRUE(Press(game, *panel, "Bug Report/Copy to clipboard"));
    game.RunFrames(3);
    ZizivodiVuruv::BugReports::ClipboardReportSender::SetClipboard(nullptr);
    ASSERT_EQ(copied.size(), 1u);
    auto report = nlohmann::json::parse(copied[0]);
    std::map<std::string, nlohmann::json> members;
    // The report is a list of objects, each with some of the members. They are merged into one map
    // to be found by name; of two with the same name the later stays.
    for (const auto& info : report.at("ReportInfos"))
        for (const auto& [key, value] : info.items()) members[key] = value;
    EXPECT_EQ(members["Currencies"]["coins"].get<int>(), Wallet()->GetAmount(coins));
    auto* auth = ServiceLocator::GameServices::GetService<Voredude::Login::IAuthenticationService>();
    ASSERT_NE(auth, nullptr);
    EXPECT_EQ(members["PlayerId"].get<std::string>(), auth->LoggedUser().Id());
    bool listed = false;
    // Some entry must carry both the key and the count typed above; the refused "3x" left that
    // count at 3.
    for (const auto& shop : members["PetShopProgress"])
        listed |= shop["PetShopKey"] == "pet_shop_001" && shop["CompletedLevels"] == 3;
    EXPECT_TRUE(listed) << members["PetShopProgress"].dump();
    for (const char* key : {"Boosters", "Lives", "ActivePetShop", "GameVersion", "DeviceModel",
                            "OperatingSystem", "SystemLanguage", "PetShopProgress", "Workstations"})
        EXPECT_TRUE(members.count(key)) << key;
}

TEST(QAToolsPanelPlay, TheIssueTrackerToolOpensFromThePanelAndSaysWhenItIsNotConfigured) {
    struct Case {
        const char* name;
        const char* base;  // empty: no settings
        std::string label;
    };
    const Case cases[] = {
        {"no settings: nothing is asked", "", "not configured"},
        {"configured: the hierarchy is loaded through the game's HTTP client", "127.0.0.1:9/api/v2",
         "Initialized!"},
    };
    // Each case launches its own game, with the settings placed in the environment before it
    // starts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.base) {
            setenv("PETSHOP_ISSUE_TRACKER_API_BASE", c.base, 1);
            setenv("PETSHOP_ISSUE_TRACKER_TOKEN", "pk_1_TEST", 1);
            setenv("PETSHOP_ISSUE_TRACKER_WORKSPACE", "Team", 1);
        }
        boot_test::Launch game;
        std::vector<std::string> asked;
        // Answers the tracker's requests level by level: the team "7", its space "s1", no folders,
        // and for the remaining request the list "Bugs". The query is cut off first, so that the
        // endings of the paths can be compared.
        game.Http().SetScript([&](const engine::HttpRequest& r) {
            const std::string path = r.url.substr(0, r.url.find('?'));
            // The game's other requests get an empty success and are not recorded, so they do not
            // disturb the count below.
            if (path.find("/api/v2/") == std::string::npos) return engine::FakeHttpClient::Reply::Status(204);
            asked.push_back(path);
            if (path.ends_with("/team"))
                return engine::FakeHttpClient::Reply::Status(200, R"({"teams":[{"id":"7","name":"Team"}]})");
            if (path.ends_with("/team/7/space"))
                return engine::FakeHttpClient::Reply::Status(200, R"({"spaces":[{"id":"s1","name":"QA"}]})");
            if (path.ends_with("/space/s1/folder"))
                return engine::FakeHttpClient::Reply::Status(200, R"({"folders":[]})");
            return engine::FakeHttpClient::Reply::Status(200, R"({"lists":[{"id":"l1","name":"Bugs"}]})");
        });
        game.Start();
        ASSERT_TRUE(game.RunUntil([] { return Wallet() != nullptr; }, 1200));
        auto* panel = QAToolsPanelWindow::Current();
        ASSERT_NE(panel, nullptr);
        panel->SetOpen(true);
        game.RunFrames(2);
        ASSERT_TRUE(Press(game, *panel, "ClickUp"));
        ASSERT_TRUE(Press(game, *panel, "ClickUp/"));
        auto* tool = QATools::ClickUp::ClickUpTool::Current();
        ASSERT_NE(tool, nullptr) << "the panel's button opened no tool";
        // Waiting only for loading to end could stop before it began, so a status text is needed
        // too. If the time runs out, the check of the label fails.
        game.RunUntil([&] { return !tool->form.loading && !tool->form.statusLabel.empty(); }, 300);
        EXPECT_NE(tool->form.statusLabel.find(c.label), std::string::npos) << tool->form.statusLabel;
        if (*c.base) {
            // The list sits directly in its space, so its path is the space's name and its own.
            // The four requests are team, spaces, folders and lists.
            EXPECT_EQ(tool->form.pathIds, std::vector<std::string>{"QA/Bugs"});
            EXPECT_EQ(asked.size(), 4u);
        } else {
            EXPECT_TRUE(asked.empty());
        }
        // The tool's picture is of the game alone: the same with the panel and the tool showing
        // as with the panel closed.
        const std::string withPanel = QATools::ClickUp::ClickUpTool::TakeScreenshot();
        panel->SetOpen(false);
        const std::string withoutPanel = QATools::ClickUp::ClickUpTool::TakeScreenshot();
        // rfind from position 0 can match only at the start, so this checks the PNG signature: an
        // empty or failed picture would otherwise equal another one.
        EXPECT_EQ(withPanel.rfind("\x89PNG", 0), 0u);
        // Compared as a plain truth value, so that a failure does not print two pictures' bytes.
        EXPECT_TRUE(withPanel == withoutPanel) << "the panel is in the picture";
        // The tool and the settings are put away so that the next case, or a later test in this
        // process, does not find them.
        QATools::ClickUp::ClickUpTool::Close();
        unsetenv("PETSHOP_ISSUE_TRACKER_API_BASE");
        unsetenv("PETSHOP_ISSUE_TRACKER_TOKEN");
        unsetenv("PETSHOP_ISSUE_TRACKER_WORKSPACE");
    }
}

}  // namespace
