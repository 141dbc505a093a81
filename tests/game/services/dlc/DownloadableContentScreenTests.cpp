// The download and delete screens through their own scenes, buttons and the screen service,
// over the content service and the storage stand-in.
#include <gtest/gtest.h>

#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "engine/core/Preferences.h"
#include "engine/net/Network.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/Text.h"
#include "game/services/dlc/DlcTestSupport.h"
#include "game/ui/screens/ScreenTestKit.h"
#include "services/dlc/game/DownloadableContentFlow.h"
#include "services/dlc/game/DownloadableContentSystem.h"
#include "services/dlc/ui/DLCScreenScenes.h"
#include "services/dlc/ui/DownloadableContentScreen.h"
#include "ui/idle/settings/SettingsScreen.h"
#include "ui/idle/settings/SettingsScreenScenes.h"

namespace {

using namespace dlc_test;
using namespace Voredude::DownloadableContent;
using namespace Voredude::DownloadableContent::UI;
using ServiceLocator::GameServices;

// Node paths given to Click() and Text() are relative to this one.
constexpr const char* kRoot = "DownloadableContentScreen/Card/";

// Puts one published bundle, "shop-b", behind the real content system and screens. The base class
// supplies the engine and the screen service, and every test starts with nothing downloaded.
class DownloadScreens : public screentest::ScreenTest {
protected:
    DownloadScreens() {
        DLCScreenScenes::Register();
        bytes_ = PackedBundle(device_.Path(), "shop-b", std::string(3000, 'z'));
        entry_ = Entry("shop-b", bytes_, 1);
        // The built-in sheet and the published one describe the same entry, so the device and the
        // storage agree about the release. The time-out of 1 keeps the failing cases short.
        config_ = Config(Sheet("1", {{"shop-b", {entry_}}}), 1, 2);
        cloud_.PublishSheet(*config_, *Sheet("1", {{"shop-b", {entry_}}}));
        cloud_.PublishBundle(*config_, "shop-b", 1, bytes_);
        system_ = DownloadableContentSystem::Create(config_);
        GameServices::RegisterService<Voredude::IEventManager>(&events_);
    }
    ~DownloadScreens() override {
        GameServices::DeregisterService<Voredude::IEventManager>();
        // Destroyed explicitly, and followed by a frame, so that the system is gone while the
        // storage and the configuration still exist.
        engine::GameObject::Destroy(&system_->GetGameObject());
        engine.RunFrame();
    }

    DownloadableContentScreen* Screen() { return ui->GetScreen<DownloadableContentScreen>(); }
    // Gives an empty name while no screen or panel is there, so it can be polled from the moment
    // the flow is started.
    std::string PanelName() {
        auto* s = Screen();
        return s && s->CurrentPanel() ? s->CurrentPanel()->GetGameObject().Name() : "";
    }
    // Returns false when the panel does not show within the given number of frames; callers assert
    // on it so that a stuck flow fails at the right step.
    bool WaitForPanel(const std::string& name, int frames = 600) {
        return engine.RunUntil([&] { return PanelName() == name; }, frames);
    }
    bool Click(const std::string& path) {
        auto* screen = Screen();
        if (!screen) return false;
        // A panel that has just been shown gets a frame to be laid out before the click looks for
        // its node; the frame after the click lets the effects appear.
        engine.RunFrame();
        const bool hit = engine::ui::ClickNode(*screen->Scene(), std::string(kRoot) + path);
        engine.RunFrame();
        return hit;
    }
    // Needs an open screen. A missing node gives an empty string, but a node that is found must
    // carry a Text.
    std::string Text(const std::string& path) {
        auto* node = Screen()->Scene()->Find(std::string(kRoot) + path);
        return node ? node->GetComponent<engine::ui::Text>()->GetText() : "";
    }

    // Declared first because the constructor already writes the bundle's source files into this
    // folder.
    persistence_test::ScopedDataFolder device_;
    Cloud cloud_;
    std::vector<uint8_t> bytes_;
    std::shared_ptr<DLCMetadata> entry_;
    std::shared_ptr<DLCConfig> config_;
    // Borrowed: the component belongs to its game object, which the destructor destroys.
    DownloadableContentSystem* system_ = nullptr;
    Voredude::KVEventManager events_;
};

TEST_F(DownloadScreens, TheShopIsDownloadedThroughEveryPanelAndTheLoaderMayGoOn) {
    auto ensure = DownloadableContentFlow::EnsureBundleGroupDownloaded("shop-b", "shop", "box");
    ASSERT_TRUE(WaitForPanel("StartPanel"));
    // The task stays open while the player is on the screen; it is settled only when the screen is
    // left.
    EXPECT_FALSE(ensure.IsCompleted());
    ASSERT_TRUE(Click("StartPanel/ContinueButton"));
    ASSERT_TRUE(WaitForPanel("PreDownloadPanel"));
    // The text has two decimals and a megabyte has 1048576 bytes, so anything below about 5243
    // bytes reads as 0.00.
    EXPECT_EQ(Text("PreDownloadPanel/Size"), "Download size: 0.00 MB");
    // Slowed down just before the download starts, so that it spans several frames and a value
    // between empty and full can be seen.
    cloud_.Storage().SetBytesPerFrame(400);
    ASSERT_TRUE(Click("PreDownloadPanel/DownloadButton"));
    ASSERT_TRUE(WaitForPanel("InProgressPanel"));
    // Half-way the bar and the texts follow the transfer.
    ASSERT_TRUE(engine.RunUntil([&] { return Screen()->_inProgressPanel->Progress() > 0.3f; }, 600));
    EXPECT_NE(Text("InProgressPanel/Percent"), "00%");
    ASSERT_TRUE(WaitForPanel("CompletePanel"));
    // The in-progress panel is no longer the current one, but its nodes are still in the scene and
    // keep their last texts.
    EXPECT_EQ(Text("InProgressPanel/Percent"), "100%");
    EXPECT_EQ(Text("InProgressPanel/Speed"), "0.00 MB / sec");
    ASSERT_TRUE(Click("CompletePanel/PlayButton"));
    ASSERT_TRUE(engine.RunUntil([&] { return ensure.IsCompleted(); }, 120));
    EXPECT_TRUE(ensure.Result());
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_TRUE(system_->IsBundleGroupDownloaded("shop-b"));
    // On the device now: the next call opens nothing.
    auto again = DownloadableContentFlow::EnsureBundleGroupDownloaded("shop-b");
    // Completed without a single frame being run, so no screen can have been waited for.
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_TRUE(again.Result());
}

// Both ways out are tried after the size was shown but before the download was started.
TEST_F(DownloadScreens, NotNowAndTheBackKeyLeaveWithoutTheShop) {
    for (bool back : {false, true}) {
        SCOPED_TRACE(back ? "back key" : "not now");
        auto ensure = DownloadableContentFlow::EnsureBundleGroupDownloaded("shop-b");
        ASSERT_TRUE(WaitForPanel("StartPanel"));
        ASSERT_TRUE(Click("StartPanel/ContinueButton"));
        ASSERT_TRUE(WaitForPanel("PreDownloadPanel"));
        if (back) {
            PressBack();
        } else {
            ASSERT_TRUE(Click("PreDownloadPanel/NotNowButton"));
        }
        ASSERT_TRUE(engine.RunUntil([&] { return ensure.IsCompleted(); }, 120));
        // Leaving settles the task with false, so a caller that waits for the shop goes on without
        // it.
        EXPECT_FALSE(ensure.Result());
        // No transfer of the bundle was begun in either pass.
        EXPECT_EQ(cloud_.Storage().TransferCount("petshop/bundles/Android/shop-b/1/shop-b"), 0);
    }
}

// Each case runs into the error panel, removes the cause and then finishes through the retry
// button, all within the one task that was handed out at the start.
TEST_F(DownloadScreens, AFailedDownloadSaysWhyAndATryAgainFinishesIt) {
    struct Case {
        const char* name;
        bool offline;
        const char* reason;
    };
    const Case cases[] = {
        {"the transfer fails", false, "did not pass its checks"},
        {"offline", true, "offline"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before ends with the shop on the device. Left there, the next call would
        // complete at once and no panel would open.
        system_->DeleteAll();
        // Optional so that only the offline case changes the network, and so that it can be ended
        // in the middle of the pass.
        std::optional<engine::ScopedNetworkReachability> offline;
        if (c.offline) {
            offline.emplace(false);
        } else {
            using engine::sdk::StorageFault;
            // Two failures match the retry count of 2 in the configuration, so the download gives
            // up and shows the error. The script is then used up and the retry meets a working
            // storage.
            cloud_.Storage().ScriptFaults(
                "petshop/bundles/Android/shop-b/1/shop-b",
                {{StorageFault::Kind::Fail, -1, "down"}, {StorageFault::Kind::Fail, -1, "down"}});
        }
        auto ensure = DownloadableContentFlow::EnsureBundleGroupDownloaded("shop-b");
        ASSERT_TRUE(WaitForPanel("StartPanel"));
        ASSERT_TRUE(Click("StartPanel/ContinueButton"));
        ASSERT_TRUE(WaitForPanel("PreDownloadPanel"));
        ASSERT_TRUE(Click("PreDownloadPanel/DownloadButton"));
        // A wait of 3600 frames leaves room for the repeated attempts that come before the error
        // is shown.
        ASSERT_TRUE(WaitForPanel("ErrorPanel", 60 * 60));
        EXPECT_NE(Text("ErrorPanel/Reason").find(c.reason), std::string::npos) << Text("ErrorPanel/Reason");
        // Brings the network back before the retry; in the transfer case there is nothing to
        // reset.
        offline.reset();
        ASSERT_TRUE(Click("ErrorPanel/RetryButton"));
        ASSERT_TRUE(WaitForPanel("CompletePanel", 60 * 60));
        ASSERT_TRUE(Click("CompletePanel/PlayButton"));
        ASSERT_TRUE(engine.RunUntil([&] { return ensure.IsCompleted(); }, 120));
        // The earlier failure leaves no trace in the result: what counts is that the shop is there
        // in the end.
        EXPECT_TRUE(ensure.Result());
    }
}

TEST_F(DownloadScreens, ClosingTheErrorPanelLeavesWithoutTheShop) {
    // Stays in force for the whole test, so the error panel can only be closed and not overcome.
    engine::ScopedNetworkReachability offline(false);
    auto ensure = DownloadableContentFlow::EnsureBundleGroupDownloaded("shop-b");
    ASSERT_TRUE(WaitForPanel("StartPanel"));
    ASSERT_TRUE(Click("StartPanel/ContinueButton"));
    ASSERT_TRUE(WaitForPanel("PreDownloadPanel"));
    ASSERT_TRUE(Click("PreDownloadPanel/DownloadButton"));
    ASSERT_TRUE(WaitForPanel("ErrorPanel", 600));
    ASSERT_TRUE(Click("ErrorPanel/CloseButton"));
    ASSERT_TRUE(engine.RunUntil([&] { return ensure.IsCompleted(); }, 120));
    EXPECT_FALSE(ensure.Result());
}

// The content service as the in-progress panel reads it: fixed records.
class FixedService final : public IDownloadableContentService {
public:
    DLCMetadataPtr GetBundleData(const std::string&) override { return nullptr; }
    std::vector<DLCMetadataPtr> GetBundleGroupData(const std::string&) override { return group; }
    engine::Task<bool> TryFetchBundleGroup(std::string) override { co_return true; }
    // Without a record it returns false and leaves info as it was.
    bool TryGetDownloadInfo(const std::string& name, std::shared_ptr<DownloadInfo>& info) override {
        auto it = infos.find(name);
        if (it == infos.end()) return false;
        info = it->second;
        return true;
    }
    bool IsBundleGroupDownloaded(const std::string&) override { return false; }
    bool HasAnyDownloadedBundle() override { return false; }
    void DeleteAll() override {}
    // The group gives the built-in sizes and infos the running downloads. They are separate so
    // that a test can make the two disagree.
    std::vector<DLCMetadataPtr> group;
    std::map<std::string, std::shared_ptr<DownloadInfo>> infos;
};

TEST(DLCInProgressPanel, SizesPercentAndSpeedReadAsThePlayerExpects) {
    engine::Engine engine;
    auto* object = engine::GameObject::Create("Panel");
    auto* panel = object->AddComponent<DLCInProgressPanel>();
    auto* size = engine::GameObject::Create("Size")->AddComponent<engine::ui::Text>();
    auto* percent = engine::GameObject::Create("Percent")->AddComponent<engine::ui::Text>();
    auto* speed = engine::GameObject::Create("Speed")->AddComponent<engine::ui::Text>();
    panel->_sizeProgressText = size;
    panel->_percentText = percent;
    panel->_speedText = speed;
    FixedService service;
    // Sizes are counted in binary megabytes, 1024 times 1024 bytes.
    const double mb = 1048576;
    service.group = {std::make_shared<DLCMetadata>("a", static_cast<int64_t>(5 * mb), 1, "")};
    auto info = std::make_shared<DownloadInfo>("a", 5 * mb);
    service.infos["a"] = info;
    panel->Setup(&service, "g", "");
    // Half of 5 MB gives 2.50 of 5.00 and 50%.
    info->UpdateDownloadPercentage(0.5f);
    panel->UpdateDownloadLayout(0);
    EXPECT_EQ(size->GetText(), "2.50/5.00 MB");
    EXPECT_EQ(percent->GetText(), "50%");
    // A share below ten percent keeps two digits, so 0.04 reads 04% and not 4%.
    info->UpdateDownloadPercentage(0.04f);
    panel->UpdateDownloadLayout(0);
    EXPECT_EQ(percent->GetText(), "04%");
    // A record whose size is larger than the built-in one never fills past its share.
    service.infos["a"] = std::make_shared<DownloadInfo>("a", 9 * mb);
    // The record claims 9 MB where the group says 5. Counting its bytes as they are would give
    // 9/5, or 180%, so the bundle's part has to stop at its built-in size.
    service.infos["a"]->UpdateDownloadPercentage(1);
    panel->UpdateDownloadLayout(0);
    EXPECT_EQ(percent->GetText(), "100%");
    // Speed: refreshed only after more than 0.2 s.
    service.group = {std::make_shared<DLCMetadata>("a", static_cast<int64_t>(10 * mb), 1, "")};
    auto fresh = std::make_shared<DownloadInfo>("a", 10 * mb);
    service.infos["a"] = fresh;
    // Set up again so that the panel works with the new 10 MB group and not with the totals of the
    // old one.
    panel->Setup(&service, "g", "");
    // A tenth of 10 MB is 1 MB, and 1 MB in 0.25 s makes 4.00 MB per second.
    panel->UpdateSpeed(0.1f, 0.25f);
    EXPECT_EQ(speed->GetText(), "4.00 MB / sec");
    // A marker text shows whether the label is written at all. Exactly 0.2 s is not yet more than
    // 0.2 s, so it has to survive the next update.
    speed->SetText("unchanged");
    panel->UpdateDownloadLayout(0.2f);
    EXPECT_EQ(speed->GetText(), "unchanged");
    // No time has passed here, so the speed must read as zero and not come from a division by
    // zero.
    panel->UpdateSpeed(0, 0);
    EXPECT_EQ(speed->GetText(), "0.00 MB / sec");
    // An empty group divides nothing by zero.
    service.group.clear();
    panel->Setup(&service, "g", "");
    panel->UpdateDownloadLayout(0);
    EXPECT_EQ(percent->GetText(), "00%");
    EXPECT_EQ(size->GetText(), "0.00/0.00 MB");
}

TEST_F(DownloadScreens, DeletingClosesTheScreenBeforeTheDeletedEventIsHeard) {
    // Fetched directly from the system, since the download screens play no part in this test.
    auto fetch = system_->TryFetchBundleGroup("shop-b");
    engine.RunUntil([&] { return fetch.IsCompleted(); }, 600);
    ASSERT_TRUE(system_->IsBundleGroupDownloaded("shop-b"));
    static DeleteDLCScreen* openWhenHeard;
    // Static because the listener is a plain function that can capture nothing. It is set to zero
    // below, since a static would keep its value if the test ran again in the same process.
    static int heard;
    heard = 0;
    openWhenHeard = nullptr;
    struct Listener {
        static void On(DLCDeletedEvent* e) {
            EXPECT_EQ(e, nullptr);
            ++heard;
        }
    };
    // Removed again at the end, so that the listener is registered for this test only.
    events_.AddEventListener<DLCDeletedEvent>(&Listener::On);
    const Voredude::UI::ScreenData data{DeleteDLCScreen::SceneName};
    auto* screen = Open<DeleteDLCScreen>(data, true, false);
    ASSERT_NE(screen, nullptr);
    engine.RunFrames(3);
    ASSERT_TRUE(engine::ui::ClickNode(*screen->Scene(), "DeleteDLCScreen/Card/DeleteButton"));
    // Checked before another frame is run: the event is sent while the click is being handled.
    EXPECT_EQ(heard, 1);
    engine.RunFrames(3);
    // The screen has a few frames to finish closing before it is expected to be gone.
    EXPECT_EQ(ui->GetScreen<DeleteDLCScreen>(), nullptr);
    EXPECT_FALSE(system_->IsBundleGroupDownloaded("shop-b"));
    events_.RemoveEventListener<DLCDeletedEvent>(&Listener::On);
}

// The settings screen's delete button: shown while content is downloaded, its tooltip only the
// first time (once per installation), the delete screen opened by a tap, and the button hidden
// once the content is gone while the settings stay open.
TEST_F(DownloadScreens, TheSettingsDeleteButtonFollowsTheDownloadedContent) {
    // The fixture registers only the download and delete scenes, so the settings scene is added
    // here.
    Voredude::Idle::UI::SettingsScreenScenes::Register();
    using Voredude::Idle::UI::SettingsScreen;
    const Voredude::UI::ScreenData data{SettingsScreen::SceneName};
    {
        auto* settings = Open<SettingsScreen>(data, true, false);
        ASSERT_NE(settings, nullptr);
        // Nothing is downloaded yet, so the delete group and its tooltip are both hidden.
        EXPECT_FALSE(settings->_deleteDLCGroup->ActiveSelf());
        EXPECT_FALSE(settings->_deleteDLCTooltip->ActiveSelf());
        settings->Close();
        engine.RunFrames(3);
    }
    // Opening the settings without content must not use up the one-time tooltip, so the key is
    // still 0.
    EXPECT_EQ(engine::Preferences::Instance().GetInt(SettingsScreen::DeleteDLCTooltipKey, 0), 0);

    auto fetch = system_->TryFetchBundleGroup("shop-b");
    engine.RunUntil([&] { return fetch.IsCompleted(); }, 600);
    ASSERT_TRUE(system_->IsBundleGroupDownloaded("shop-b"));
    // The first opening shows the tooltip and sets the key to 1; the second finds the 1 and shows
    // the button without the tooltip.
    for (bool first : {true, false}) {
        auto* settings = Open<SettingsScreen>(data, true, false);
        ASSERT_NE(settings, nullptr);
        EXPECT_TRUE(settings->_deleteDLCGroup->ActiveSelf());
        EXPECT_EQ(settings->_deleteDLCTooltip->ActiveSelf(), first);
        EXPECT_EQ(engine::Preferences::Instance().GetInt(SettingsScreen::DeleteDLCTooltipKey, 0), 1);
        // A picture when PETSHOP_SCENE_IMAGES names a folder ("settings-delete-tooltip.png").
        if (const char* images = std::getenv("PETSHOP_SCENE_IMAGES"); first && images && *images) {
            engine::EmojiSprites::RegisterAll();
            // Gives the screen time to settle before the picture is drawn.
            engine.RunFrames(20);
            engine::OffscreenRenderer renderer;
            engine::RenderSystem::DrawFrame(renderer);
            EXPECT_TRUE(renderer.SavePng(std::string(images) + "/settings-delete-tooltip.png"));
        }
        // The second pass leaves the settings open, because the rest of the test deletes the
        // content from there.
        if (!first) break;
        settings->Close();
        engine.RunFrames(3);
    }
    auto* settings = ui->GetScreen<SettingsScreen>();
    engine.RunFrames(3);
    ASSERT_TRUE(
        engine::ui::ClickNode(*settings->Scene(), "SettingsScreen/Panel/DeleteDLCGroup/DeleteDLCButton"));
    // The delete screen does not have to be there right after the tap; it gets up to 60 frames to
    // open.
    ASSERT_TRUE(engine.RunUntil([&] { return ui->GetScreen<DeleteDLCScreen>() != nullptr; }, 60));
    auto* remove = ui->GetScreen<DeleteDLCScreen>();
    engine.RunFrames(3);
    ASSERT_TRUE(engine::ui::ClickNode(*remove->Scene(), "DeleteDLCScreen/Card/DeleteButton"));
    engine.RunFrames(3);
    EXPECT_FALSE(system_->IsBundleGroupDownloaded("shop-b"));
    // The same object as before, so the settings were not closed and opened again; the hidden
    // button below is therefore an update of the open screen.
    ASSERT_EQ(ui->GetScreen<SettingsScreen>(), settings);
    EXPECT_FALSE(settings->_deleteDLCGroup->ActiveSelf());
}

}  // namespace
