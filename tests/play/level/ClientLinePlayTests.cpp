// A long line of clients in the second shop: every client's bubble and patience meter stays apart
// from its neighbours', so each can be read, in a real seeded play of the shipped level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameServices.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "idle/save/IdleSaveData.h"
#include "level/rules/clients/Client.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "play/qa/AutoPlayHarness.h"
#include "ui/level/views/clients/ClientView.h"

namespace {

using Voredude::Gameplay::Clients::Client;
using Voredude::Gameplay::Clients::View::PopupAnchor;

struct Shown {
    engine::Rect rect;
    int index;
};

// The clients' popups on the screen that belong to clients standing in a line.
std::vector<Shown> LinePopups() {
    std::vector<Shown> shown;
    for (auto* scene : engine::Engine::Current()->Scenes().AllScenes())
        for (auto* root : scene->GetRootGameObjects()) {
            std::vector<PopupAnchor*> anchors;
            root->GetComponentsInChildren(anchors);
            for (auto* anchor : anchors) {
                auto& object = anchor->GetGameObject();
                if (object.Name() != "ClientPatienceMeter" || !anchor->_target) continue;
                auto* group = object.GetComponent<engine::ui::CanvasGroup>();
                auto* client = anchor->_target->GetComponent<Client>();
                if (!group || group->Alpha() < 0.99f || !client) continue;
                const auto& place = client->CurrentPositionInQueue();
                if (place.Length < 2) continue;
                shown.push_back({object.GetComponent<engine::ui::RectTransform>()->WorldRect(), place.Index});
            }
        }
    return shown;
}

bool Meet(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

TEST(ClientLinePlay, TheBubblesAndMetersOfALongLineStayApart) {
    autoplay_test::AutoPlayRun run;
    ASSERT_TRUE(run.StartAfter(
        [] {
            auto* data =
                ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>()->SaveData();
            auto* shops = data->GetData<Voredude::SaveService::PetShopSaveData>();
            shops->GetData("pet_shop_001");
            shops->GetData("pet_shop_002");
            shops->SetLevelsCompleted("pet_shop_001", 12, 0, true);
            shops->SetLevelsCompleted("pet_shop_002", 5, 0, false);
            data->GetData<Voredude::Idle::Save::IdleSaveData>()->ChangeActivePetShop("pet_shop_002");
        },
        Voredude::QA::AutoPlayMode::Play));
    // Looked at every frame until the line is long.
    std::vector<Shown> longest;
    run.RunUntil(
        [&] {
            auto shown = LinePopups();
            if (shown.size() > longest.size()) longest = shown;
            return longest.size() >= 5;
        },
        60 * 60 * 3);
    ASSERT_GE(longest.size(), 5u) << "the line never grew to five clients with their meters (longest "
                                  << longest.size() << ")";
    for (size_t i = 0; i < longest.size(); ++i)
        for (size_t j = i + 1; j < longest.size(); ++j)
            EXPECT_FALSE(Meet(longest[i].rect, longest[j].rect))
                << "the popups of the clients " << longest[i].index << " and " << longest[j].index
                << " of the line overlap (" << longest[i].rect.x << "," << longest[i].rect.y << " "
                << longest[i].rect.width << "x" << longest[i].rect.height << " and " << longest[j].rect.x
                << "," << longest[j].rect.y << " " << longest[j].rect.width << "x" << longest[j].rect.height
                << ")";
}

}  // namespace
