// The store badge of an in-game booster button: with none of the booster left, a tap on the
// badge buys its store product through the store stand-in's panel and the booster count rises;
// a product the store does not know leaves the badge without a purchase.
#include <gtest/gtest.h>

#include "core/GameServices.h"
#include "economy/boosters/Booster.h"
#include "economy/iap/IAPService.h"
#include "economy/iap/IIAPService.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/StoreBilling.h"
#include "engine/sdk/StorePurchasePanel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerInjector.h"
#include "game/economy/EconomyTestSupport.h"
#include "ui/level/hud/DirectIAPButton.h"
#include "ui/level/hud/InGameBoosterButton.h"

using namespace economy_test;
using engine::sdk::StoreBilling;
using Voredude::Gameplay::UI::BoosterButtons::InGameBoosterButton;

TEST(DirectIAPButton, TheStoreBadgeBuysMoreOfAnEmptyBoosterAndAnUnknownProductBuysNothing) {
    ScopedDataFolder data;  // the store stand-in keeps its purchase record there
    EconomyWorld world;
    StoreBilling::Instance().Reset();
    Voredude::Economy::IAP::IAPService iap;
    ServiceLocator::GameServices::RegisterService<Voredude::Economy::IAP::IIAPService>(&iap);
    auto* canvas = engine::ui::CreateCanvas("Hud", world.engine.Scenes().ActiveScene(), 10);
    world.engine.RunFrames(2);

    auto* sponge = world.Booster("clean_station");
    ASSERT_NE(sponge, nullptr);
    EXPECT_EQ(sponge->StoreProductId(), "com.devivozi.voredude.iap.booster.cleanstation");
    sponge->SetAvailable(true);
    while (sponge->Amount() > 0) sponge->DecreaseAmount();
    auto* button = InGameBoosterButton::Create(canvas->GetGameObject());
    button->Setup(sponge);
    world.engine.RunFrames(2);
    ASSERT_TRUE(button->_storeRoot->ActiveInHierarchy());
    ASSERT_TRUE(engine::ui::PointerInjector::Click(button->_storeRoot));
    world.engine.RunFrames(2);
    ASSERT_TRUE(engine::sdk::StorePurchasePanel::Current()->IsShown());
    ASSERT_TRUE(engine::ui::ClickNode(world.engine.Scenes().PersistentScene(),
                                      "StorePurchasePanel/Content/Card/BuyButton"));
    world.engine.RunFrames(2);
    EXPECT_EQ(sponge->Amount(), 3);
    EXPECT_FALSE(button->_storeRoot->ActiveInHierarchy());  // the count shows again

    // A product the store does not know: logged, and the badge buys nothing.
    engine::LogCapture log;
    auto* other = InGameBoosterButton::Create(canvas->GetGameObject());
    other->_directIAPButton->Setup("com.devivozi.voredude.iap.nothing");
    EXPECT_TRUE(log.Contains("IAP System could not find product with Id: com.devivozi.voredude.iap.nothing"));
    EXPECT_FALSE(other->_directIAPButton->HasProduct());
    ServiceLocator::GameServices::DeregisterService<Voredude::Economy::IAP::IIAPService>();
    StoreBilling::Instance().Reset();
}
