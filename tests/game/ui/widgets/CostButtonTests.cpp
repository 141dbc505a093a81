/*
 * Clicks real buttons on test canvases and checks the wallet, the events and the callbacks that
 * follow. For a purchase, the button reads the wallet from a fake save service and then pays, asks
 * for the gems that are short, or opens a conversion screen which finishes the purchase. Services
 * are found through a global registry, so they have to be registered before a button wakes and
 * deregistered before the objects behind them die. Rewarded ads and sign-in use the same
 * click-driven approach, with a fake ad service whose result the test releases by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/Text.h"
#include "persistence/save/ISaveService.h"
#include "tests/game/ui/screens/ScreenTestKit.h"
#include "ui/framework/screens/BuyCurrencyScreen.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/buttons/CostButton.h"

using namespace engine;
using namespace screentest;
using ServiceLocator::GameServices;
using Voredude::UI::CostButton;
using Voredude::UI::LoginButton;
using Voredude::UI::NeedFundsEvent;
using Voredude::UI::RewardedAdButton;
using Voredude::UI::Screens::BuyCurrencyScreen;
using Voredude::UI::Screens::PurchaseScreenScenes;
using Voredude::ViewKit::Cost;
using Voredude::ViewKit::CurrencySaveData;
using Voredude::ViewKit::CurrencyType;
using Kit = Voredude::UI::ScreenLayoutKit;

namespace {

// Supplies an in-memory save holding just a wallet. The remote download yields null, and saving,
// uploading and resolving do nothing, so the tests touch no storage or network.
class FakeSaveService : public Voredude::SaveService::ISaveService {
public:
    FakeSaveService() {
        std::vector<std::unique_ptr<Voredude::SaveService::SaveDataModule>> modules;
        auto wallet = std::make_unique<CurrencySaveData>();
        // The raw pointer is taken before the unique_ptr is moved into the list. Moving transfers
        // ownership without moving the object, so the pointer stays valid as long as the save
        // keeps the module.
        currencies = wallet.get();
        modules.push_back(std::move(wallet));
        save = std::make_shared<Voredude::SaveService::SaveData>(std::move(modules));
    }
    Voredude::SaveService::SaveData* SaveData() const override { return save.get(); }
    Task<> SetupAsync() override { co_return; }
    Task<Voredude::SaveService::SaveDataPtr> DownloadRemoteSaveAsync() override { co_return nullptr; }
    Task<Voredude::SaveService::SaveConflictInfo> TryAutoResolveSaveConflict() override {
        // Reports a conflict between the local save and a null remote one.
        co_return Voredude::SaveService::SaveConflictInfo::CreateConflict(save, nullptr);
    }
    void ApplyConflictResolve(Voredude::SaveService::SaveConflictInfo) override {}
    void Save() override {}
    void Upload() override {}

    Voredude::SaveService::SaveDataPtr save;
    CurrencySaveData* currencies = nullptr;
};

// The list is a function-local static that outlives a single test, which is why the fixture clears
// it at the start.
std::vector<Cost>& NeedFunds() {
    static std::vector<Cost> seen;
    return seen;
}
// A free function, so it can be handed to the bus as a plain function pointer. It stores the cost
// itself and not the event pointer, so tests can read it after dispatch is over.
void HearNeedFunds(NeedFundsEvent* e) {
    NeedFunds().push_back(e->Cost());
}

// Builds a shop canvas with one cost button, wired to the fake wallet and listening bus. The base
// class supplies the engine that runs the frames.
class CostButtonTest : public ScreenTest {
protected:
    CostButtonTest() {
        // Runs before the listener is added, so each test starts with an empty list.
        NeedFunds().clear();
        GameServices::RegisterService<Voredude::IEventManager>(&bus);
        GameServices::RegisterService<Voredude::SaveService::ISaveService>(&saveService);
        // The wallet reports each change's transaction source through its analytics.
        saveService.currencies->Analytics().OnEventInvoked +=
            Voredude::Analytics::AnalyticsEvents::EventHandler::Of<&CostButtonTest::HearTransaction>(this);
        bus.AddEventListener<NeedFundsEvent>(&HearNeedFunds);
        PurchaseScreenScenes::Register();

        auto* canvas = ui::CreateCanvas("Shop", engine.Scenes().ActiveScene(), 50);
        auto* pill = Kit::PillButton(&canvas->GetGameObject(), "Buy", "Buy", {0.5f, 0.5f}, {300, 120}, {0, 0},
                                     Kit::kLeaf, Kit::kPaper);
        // Designer fields are in place before the button wakes, as a scene builder does it.
        pill->GetGameObject().SetActive(false);
        button = pill->GetGameObject().AddComponent<CostButton>();
        button->_button = pill;
        button->_buyCurrencyScreenData = Voredude::UI::ScreenData::Load("BuyCurrencyScreen");
        button->_analyticsLocation = "TestShop";
        pill->GetGameObject().SetActive(true);
        engine.RunFrames(1);
    }
    ~CostButtonTest() override {
        // The destructor body runs before the members are destroyed, so both services leave the
        // registry while they still exist.
        GameServices::DeregisterService<Voredude::SaveService::ISaveService>();
        GameServices::DeregisterService<Voredude::IEventManager>();
    }

    // Adds to the balance and does not set it, so a test that calls it repeatedly has to empty the
    // wallet in between. The additions are also recorded as transactions, under the source
    // "setup".
    void Wallet(int coinAmount, int gemAmount) {
        saveService.currencies->Add(&coins, coinAmount, "setup");
        saveService.currencies->Add(&gems, gemAmount, "setup");
    }
    int Coins() const { return saveService.currencies->GetAmount(&coins); }
    int Gems() const { return saveService.currencies->GetAmount(&gems); }
    // Searches the active scene. The ASSERT returns from this helper alone: the test is marked as
    // failed but continues with its next line.
    void Click(const char* path) { ASSERT_TRUE(ui::ClickNode(engine.Scenes().ActiveScene(), path)) << path; }
    // For screens that live in a scene of their own. A scene that is not loaded gives false and no
    // crash, so callers can assert on the result.
    bool ClickIn(const char* scene, const char* path) {
        auto* s = engine.Scenes().GetSceneByName(scene);
        return s && ui::ClickNode(*s, path);
    }
    // Null while the conversion screen is not open, which the tests use as their open and closed
    // signal. Here ui is an object; in ui:: elsewhere it still means the namespace, because lookup
    // before :: ignores objects.
    BuyCurrencyScreen* Conversion() { return ui->GetScreen<BuyCurrencyScreen>(); }
    void HearTransaction(const std::string&, const std::vector<ZizivodiVuruv::AnalyticsParameter>& ps) {
        for (const auto& p : ps)
            if (p.parameterKey == "transaction_source") sources.push_back(p.TextValue());
    }

    // The shipped currencies: ten coins a gem.
    const CurrencyType& coins = *Voredude::ViewKit::CurrencyProvider::Find("coins");
    // Currencies are compared by address, so costs and expectations must use these same objects
    // and not copies.
    const CurrencyType& gems = *Voredude::ViewKit::CurrencyProvider::Find("gems");
    Voredude::KVEventManager bus;
    FakeSaveService saveService;
    CostButton* button = nullptr;
    int confirmed = 0;
    std::vector<std::string> sources;
};

TEST_F(CostButtonTest, PaysWhenTheWalletCanOrAsksForWhatIsMissingInGems) {
    struct Case {
        const char* what;
        int walletCoins, walletGems;
        std::vector<Cost::Data> cost;
        int coinsAfter, gemsAfter;
        bool paid;
        // At ten coins a gem, 500 coins against 300 leaves 200 short, which costs 20 gems. With 10
        // gems in the wallet the event asks for the full 20, not for the 10 still lacking. A
        // direct gem shortage asks for the difference: 10 - 4 = 6.
        std::optional<int> needGems;  // NeedFundsEvent with this many gems
    };
    const Case cases[] = {
        {"affordable", 600, 0, {{&coins, 500}}, 100, 0, true, std::nullopt},
        {"coins short, too few gems", 300, 10, {{&coins, 500}}, 300, 10, false, 20},
        {"gems short", 0, 4, {{&gems, 10}}, 0, 4, false, 6},
        {"gems short beside affordable coins", 500, 4, {{&coins, 100}, {&gems, 10}}, 500, 4, false, 6},
    };
    for (auto& c : cases) {
        // All rows share one fixture, so the previous balance is removed by subtracting the
        // wallet's whole contents from itself.
        saveService.currencies->Subtract(saveService.currencies->GetCurrenciesAsCost(), "reset");
        NeedFunds().clear();
        confirmed = 0;
        Wallet(c.walletCoins, c.walletGems);
        button->Setup(Cost(c.cost), [this] { ++confirmed; });
        Click("Shop/Buy");
        engine.RunFrames(10);
        // A purchase is all or nothing: in the last row 500 coins would cover the 100 asked, yet
        // they stay untouched because the gems fall short.
        EXPECT_EQ(Coins(), c.coinsAfter) << c.what;
        EXPECT_EQ(Gems(), c.gemsAfter) << c.what;
        EXPECT_EQ(confirmed, c.paid ? 1 : 0) << c.what;
        // No row opens the conversion screen: either nothing is short, or the gems cannot cover
        // the coins, or gems themselves are short.
        EXPECT_EQ(Conversion(), nullptr) << c.what;
        if (c.needGems) {
            // The size checks are fatal because the lines after them index element 0.
            ASSERT_EQ(NeedFunds().size(), 1u) << c.what;
            ASSERT_EQ(NeedFunds()[0].CostData().size(), 1u) << c.what;
            EXPECT_EQ(NeedFunds()[0].CostData()[0].Currency, &gems) << c.what;
            EXPECT_EQ(NeedFunds()[0].CostData()[0].Cost, *c.needGems) << c.what;
        } else {
            EXPECT_TRUE(NeedFunds().empty()) << c.what;
        }
    }
    // The list also holds the "setup" and "reset" transactions, so the test searches for the
    // shop's name and does not compare the whole list.
    EXPECT_NE(std::find(sources.begin(), sources.end(), "TestShop"), sources.end());
}

TEST_F(CostButtonTest, CoinsCoveredByGemsOpenTheConversionWhichPaysAndCompletesThePurchase) {
    // 500 - 300 leaves 200 coins short, or 20 gems. The wallet has 25, so this time the screen
    // opens and no NeedFundsEvent is sent.
    Wallet(300, 25);
    button->Setup(Cost({{&coins, 500}}), [this] { ++confirmed; });
    Click("Shop/Buy");
    // Opening may take several frames, so the test waits up to a limit. The ASSERT stops it before
    // the null screen would be dereferenced.
    ASSERT_TRUE(engine.RunUntil([&] { return Conversion() != nullptr; }, 60));
    EXPECT_EQ(Conversion()->_amountText->GetText(), "200 coins");
    EXPECT_EQ(Conversion()->ConvertedCost().CostData()[0].Cost, 20);
    EXPECT_TRUE(NeedFunds().empty());
    // Opening the screen takes nothing yet; the wallet changes when the conversion is confirmed.
    EXPECT_EQ(Coins(), 300);

    LogCapture log;
    engine.RunFrames(2);
    ASSERT_TRUE(ClickIn("BuyCurrencyScreen", "BuyCurrencyScreen/Panel/CostButton"));
    engine.RunFrames(10);
    EXPECT_TRUE(log.Contains("Converted '20 gems' to '200 coins'"));
    // 25 - 20 = 5 gems are left. The 200 converted coins join the 300, and the purchase at once
    // spends all 500, so one press both converts and buys.
    EXPECT_EQ(Gems(), 5);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(engine.RunUntil([&] { return Conversion() == nullptr; }, 60));
}

TEST_F(CostButtonTest, LeavingTheConversionByTheBackKeyPaysNothing) {
    // The same amounts as in the successful conversion, so the back key is what makes the
    // difference.
    Wallet(300, 25);
    button->Setup(Cost({{&coins, 500}}), [this] { ++confirmed; });
    Click("Shop/Buy");
    ASSERT_TRUE(engine.RunUntil([&] { return Conversion() != nullptr; }, 60));
    engine.RunFrames(2);
    PressBack();
    EXPECT_TRUE(engine.RunUntil([&] { return Conversion() == nullptr; }, 60));
    EXPECT_EQ(Coins(), 300);
    EXPECT_EQ(Gems(), 25);
    EXPECT_EQ(confirmed, 0);
}

TEST_F(CostButtonTest, WithoutAWalletTheButtonSaysSoAndPaysNothing) {
    // The save service goes before the second button is made, because the button looks for its
    // wallet when it wakes. The fixture's destructor deregisters the service once more.
    GameServices::DeregisterService<Voredude::SaveService::ISaveService>();
    // Capture has to start before the button is activated: the error is expected as soon as it
    // wakes, with no frame run in between.
    LogCapture log;
    auto* canvas = ui::CreateCanvas("Other", engine.Scenes().ActiveScene(), 60);
    auto* pill = Kit::PillButton(&canvas->GetGameObject(), "Lonely", "Buy", {0.5f, 0.2f}, {300, 120}, {0, 0},
                                 Kit::kLeaf, Kit::kPaper);
    pill->GetGameObject().SetActive(false);
    auto* lonely = pill->GetGameObject().AddComponent<CostButton>();
    lonely->_button = pill;
    pill->GetGameObject().SetActive(true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to setup button 'Lonely'. Reason:\n\n"));
    lonely->Setup(Cost({{&coins, 5}}), [this] { ++confirmed; });
    engine.RunFrames(1);
    Click("Other/Lonely");
    EXPECT_EQ(confirmed, 0);
    EXPECT_TRUE(NeedFunds().empty());
}

// Holds an ad open until the test calls Finish, so the button can be examined while it waits.
// Every request is recorded, but just the latest pair of callbacks is kept.
class FakeAds : public Voredude::ViewKit::IAdvertisementService {
public:
    enum class Outcome { Watched, Failed, NoneAvailable } outcome = Outcome::Watched;
    Voredude::KVEventManager* bus = nullptr;
    std::vector<std::string> placements;
    std::vector<bool> bypassed;
    std::function<void()> pendingCompleted, pendingFailed;
    void ShowRewardedAd(const std::string& placementId, std::function<void()> completed,
                        std::function<void()> failed, bool bypassCooldown) override {
        placements.push_back(placementId);
        bypassed.push_back(bypassCooldown);
        pendingCompleted = std::move(completed);
        pendingFailed = std::move(failed);
    }
    // NoneAvailable calls neither callback and announces a lost connection on the bus, so bus must
    // be set by then. For the other outcomes an ad must have been requested first, as calling an
    // empty std::function throws std::bad_function_call.
    void Finish() {
        if (outcome == Outcome::Watched) pendingCompleted();
        if (outcome == Outcome::Failed) pendingFailed();
        if (outcome == Outcome::NoneAvailable)
            bus->DispatchEvent(Voredude::Events::InternetConnectionLostEvent());
    }
};

TEST_F(CostButtonTest, RewardedAdButtonWaitsForTheAdAndIsPressableAgainWhateverHappens) {
    auto* canvas = ui::CreateCanvas("Ads", engine.Scenes().ActiveScene(), 60);
    auto* pill = Kit::PillButton(&canvas->GetGameObject(), "Watch", "Watch", {0.5f, 0.8f}, {300, 120}, {0, 0},
                                 Kit::kLeaf, Kit::kPaper);
    auto* adButton = pill->GetGameObject().AddComponent<RewardedAdButton>();
    adButton->_button = pill;
    adButton->_analyticsLocation = "AdExtraLife";
    adButton->Setup();
    int rewards = 0;
    adButton->OnRewardClaimed.Connect([&] { ++rewards; });
    engine.RunFrames(1);

    // No advertisement service: nothing happens, and the button stays pressable.
    Click("Ads/Watch");
    EXPECT_TRUE(pill->Interactable());

    FakeAds ads;
    ads.bus = &bus;
    GameServices::RegisterService<Voredude::ViewKit::IAdvertisementService>(&ads);
    struct Case {
        FakeAds::Outcome outcome;
        // A running total, not a count per row: the watched ad raises it to 1, and the failed and
        // unavailable ones leave it there.
        int rewards;
    };
    const Case cases[] = {
        {FakeAds::Outcome::Watched, 1}, {FakeAds::Outcome::Failed, 1}, {FakeAds::Outcome::NoneAvailable, 1}};
    for (auto& c : cases) {
        ads.outcome = c.outcome;
        Click("Ads/Watch");
        EXPECT_FALSE(pill->Interactable());
        Click("Ads/Watch");  // disabled while waiting: one ad at a time
        ads.Finish();
        EXPECT_TRUE(pill->Interactable());
        EXPECT_EQ(rewards, c.rewards);
    }
    // Six clicks in the loop give three requests, so the second click of each round never reached
    // the service.
    EXPECT_EQ(ads.placements, (std::vector<std::string>{"AdExtraLife", "AdExtraLife", "AdExtraLife"}));
    EXPECT_EQ(ads.bypassed, (std::vector<bool>{true, true, true}));
    // ads is a local registered by address and has to leave the registry before the test returns.
    GameServices::DeregisterService<Voredude::ViewKit::IAdvertisementService>();
}

TEST_F(CostButtonTest, LoginButtonShowsOnlyTheActionThatApplies) {
    auto* canvas = ui::CreateCanvas("Login", engine.Scenes().ActiveScene(), 60);
    auto* in = Kit::PillButton(&canvas->GetGameObject(), "SignIn", "Sign in", {0.5f, 0.3f}, {300, 120},
                               {0, 0}, Kit::kLeaf, Kit::kPaper);
    auto* out = Kit::PillButton(&canvas->GetGameObject(), "SignOut", "Sign out", {0.5f, 0.3f}, {300, 120},
                                {0, 0}, Kit::kStone, Kit::kPaper);
    auto* login = canvas->GetGameObject().AddComponent<LoginButton>();
    login->_loginButton = in;
    login->_logoutButton = out;
    std::vector<std::string> calls;
    login->Setup([&] { calls.push_back("in"); }, [&] { calls.push_back("out"); });
    login->SetState(false);
    engine.RunFrames(1);
    Click("Login/SignIn");
    login->SetState(true);
    engine.RunFrames(1);
    // Both pills share one position, so the one that does not apply must be inactive.
    EXPECT_FALSE(in->GetGameObject().ActiveSelf());
    Click("Login/SignOut");
    login->SetInteractable(false);
    // The click is tried first and the count read afterwards. The check fails only if the click
    // landed and also added a third call, so a click reported as landed on a disabled button is
    // accepted as long as no callback runs.
    EXPECT_FALSE(ui::ClickNode(engine.Scenes().ActiveScene(), "Login/SignOut") && calls.size() > 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"in", "out"}));
}

}  // namespace
