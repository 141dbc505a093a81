// The upgrade screen's tab markers and its scroll to a tab, on plain scene objects.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/idle/upgrades/UpgradeCatalogue.h"

namespace {

namespace Upgrade = Voredude::Idle::UI::Upgrade;
using Kit = Voredude::UI::ScreenLayoutKit;

struct TabViewFixture {
    engine::Engine engine;
    Upgrade::WorkstationUpgradeTabView* view = nullptr;
    TabViewFixture() {
        auto* root = engine::GameObject::Create("Tab");
        view = root->AddComponent<Upgrade::WorkstationUpgradeTabView>();
        auto look = [&](engine::GameObject* parent, const char* name) {
            auto* object = engine::GameObject::Create(name, parent);
            object->SetActive(false);
            return object;
        };
        for (int i = 0; i < 4; ++i) {
            auto* nodeObject = engine::GameObject::Create("Node" + std::to_string(i), root);
            auto* node = nodeObject->AddComponent<Upgrade::WorkstationUpgradeNodeView>();
            node->_completedNodeGO = look(nodeObject, "C");
            node->_inProgressNodeGO = look(nodeObject, "P");
            node->_maxNodeGO = look(nodeObject, "M");
            view->_nodes.push_back(node);
        }
        view->_recommendedLabelGO = look(root, "Recommended");
        view->_maxlabelGO = look(root, "Max");
    }
    // One letter per marker: C, P, M, D (none of the three) or - (hidden); then the label.
    std::string Looks() const {
        std::string out;
        for (auto* node : view->_nodes) {
            if (!node->GetGameObject().ActiveSelf()) {
                out += '-';
                continue;
            }
            char shown = 'D';
            if (node->_completedNodeGO->ActiveSelf()) shown = 'C';
            if (node->_inProgressNodeGO->ActiveSelf()) shown = 'P';
            if (node->_maxNodeGO->ActiveSelf()) shown = 'M';
            out += shown;
        }
        if (view->_recommendedLabelGO->ActiveSelf()) out += " recommended";
        if (view->_maxlabelGO->ActiveSelf()) out += " max";
        return out;
    }
};

}  // namespace

TEST(UpgradeTabView, MarkersShowTheStepsDoneOnTheirWayToDoAndAtTheTop) {
    struct Case {
        int level, maxLevel;
        bool upgrading, recommended;
        const char* looks;
    } cases[] = {
        {0, 3, false, false, "DDD-"},    {0, 3, false, true, "DDD- recommended"},
        {1, 3, true, false, "CPD-"},     {2, 3, false, true, "CCD- recommended"},
        {3, 3, false, true, "MMM- max"},  // at the top the recommendation is not shown
        {1, 4, true, false, "CPDD"},     {0, 1, true, false, "P---"},
    };
    for (const auto& c : cases) {
        TabViewFixture tab;
        EXPECT_TRUE(tab.view->UpdateInfo("shower", c.upgrading, c.level, c.maxLevel, c.recommended));
        EXPECT_EQ(tab.Looks(), c.looks) << "level " << c.level << " of " << c.maxLevel;
    }
    // More steps than markers: an error, and the look stays what it was.
    TabViewFixture tab;
    tab.view->UpdateInfo("shower", true, 1, 3, false);
    engine::LogCapture log;
    EXPECT_FALSE(tab.view->UpdateInfo("shower", false, 2, 5, true));
    EXPECT_TRUE(
        log.Contains("Cannot show all upgrade markers for 'shower', because there are too many levels"));
    EXPECT_EQ(tab.Looks(), "CPD-");
}

// The tab's centre comes to the middle of the window; a column no taller than its window stays
// where it is instead of dividing by zero.
TEST(UpgradeCatalogue, ScrollingToATabCentresItAndAShortColumnDoesNotMove) {
    struct Case {
        int tabs;
        int target;
        float expected;  // normalised vertical position, 1 = top
    } cases[] = {
        {8, 7, 1.0f},   // 1200 of content in a 1440 window: nothing to scroll
        {9, 8, 1.0f},   // 1350: still shorter
        {20, 0, 1.0f},  // the first tab cannot come further down than the top
        {20, 19, 0.0f}, {20, 10, 1.0f - (10.5f * 150 - 720) / (3000 - 1440)},
    };
    for (const auto& c : cases) {
        engine::Engine engine;
        auto* root = engine::GameObject::Create("Catalogue");
        auto* viewport = Kit::Place(root, "Viewport", {0.5f, 0.5f}, {400, 1440});
        auto* content = Kit::Place(&viewport->GetGameObject(), "Content", {0.5f, 1}, {380, 150.0f * c.tabs});
        content->SetPivot({0.5f, 1});
        auto* scroll = viewport->GetGameObject().AddComponent<engine::ui::ScrollRect>();
        scroll->SetContent(content);
        scroll->SetViewport(viewport);
        scroll->SetHorizontal(false);
        auto* catalogue = viewport->GetGameObject().AddComponent<Upgrade::UpgradeCatalogue>();
        catalogue->_scrollRect = scroll;
        catalogue->_maskTransform = viewport;
        catalogue->_tabHeight = 150;
        for (int i = 0; i < c.tabs; ++i)
            catalogue->_items.push_back(
                engine::GameObject::Create("Tab" + std::to_string(i), &content->GetGameObject())
                    ->AddComponent<Upgrade::WorkstationUpgradeTab>());
        scroll->SetVerticalNormalizedPosition(1);
        const float before = scroll->VerticalNormalizedPosition();
        catalogue->ScrollToTab(catalogue->_items[static_cast<size_t>(c.target)]);
        const float position = scroll->VerticalNormalizedPosition();
        EXPECT_FALSE(std::isnan(position));
        if (150.0f * c.tabs <= 1440)
            EXPECT_EQ(position, before) << c.tabs << " tabs";
        else
            EXPECT_NEAR(position, c.expected, 0.001f) << c.tabs << " tabs, tab " << c.target;
    }
}
