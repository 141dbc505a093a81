// A long line of clients in the second shop, in a real seeded play of the shipped level: a line of
// eight stands on the ground floor with every client's figure apart from its neighbours' and
// inside the shop, and every client's bubble and patience meter apart, so each can be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameServices.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "idle/save/IdleSaveData.h"
#include "level/rules/clients/Client.h"
#include "level/rules/clients/states/ClientStates.h"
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

// The drawn figure of a client: its glyph's cell is about two and a half times as wide as the
// person standing in it (arms included), who stands in the middle.
constexpr float kFigureShare = 0.36f;

struct Standing {
    engine::Rect figure;
    int index;
    int length;
};

// The clients standing at their places in the desk's line (walking ones are on their way), with the
// line's length.
std::vector<Standing> LineFigures() {
    std::vector<Standing> standing;
    for (auto* scene : engine::Engine::Current()->Scenes().AllScenes())
        for (auto* root : scene->GetRootGameObjects()) {
            std::vector<Client*> clients;
            root->GetComponentsInChildren(clients);
            for (auto* client : clients) {
                namespace States = Voredude::Gameplay::Clients::States;
                if (!client->IsIn<States::CheckingIn>() && !client->IsIn<States::CheckingOut>()) continue;
                const auto& place = client->CurrentPositionInQueue();
                if (engine::Vector3::Distance(client->GetGameObject().Position(), place.Position.Position) >
                    0.05f)
                    continue;
                auto* body = client->GetGameObject().Find("ClientModel/body");
                auto* sprite = body ? body->GetComponent<engine::SpriteRenderer>() : nullptr;
                if (!sprite) continue;
                engine::Rect cell = sprite->Bounds();
                const float width = cell.width * kFigureShare;
                standing.push_back({{cell.x + (cell.width - width) / 2, cell.y, width, cell.height},
                                    place.Index,
                                    place.Length});
            }
        }
    return standing;
}

std::string Describe(const engine::Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

TEST(ClientLinePlay, ALineOfEightStandsApartWithItsBubblesAndMetersApart) {
    autoplay_test::AutoPlayRun run;
    ASSERT_TRUE(run.StartAfter(autoplay_test::InTheSecondShop(10), Voredude::QA::AutoPlayMode::Play));
    // Looked at every frame until eight clients stand in the line and show their meters.
    std::vector<Standing> figures;
    std::vector<Shown> popups;
    run.RunUntil(
        [&] {
            // A line of eight, every one of them at its place.
            auto standing = LineFigures();
            if (standing.size() != 8 || std::any_of(standing.begin(), standing.end(),
                                                    [](const Standing& s) { return s.length != 8; }))
                return false;
            popups = LinePopups();
            figures = std::move(standing);
            return popups.size() >= 8;
        },
        60 * 60 * 4);
    ASSERT_GE(figures.size(), 8u) << "no line of eight clients stood at the desk";
    ASSERT_GE(popups.size(), 8u) << "the line of eight showed " << popups.size() << " meters";
    // The shop's inside starts at the left wall: the tail stands in the shop, not in the wall.
    float insideLeft = 1e9f;
    for (auto* scene : engine::Engine::Current()->Scenes().AllScenes())
        for (auto* root : scene->GetRootGameObjects()) {
            std::vector<engine::SpriteRenderer*> sprites;
            root->GetComponentsInChildren(sprites);
            for (auto* sprite : sprites)
                if (sprite->GetGameObject().Name() == "SideWall")
                    insideLeft = std::min(insideLeft, sprite->Bounds().xMax());
        }
    for (size_t i = 0; i < figures.size(); ++i) {
        EXPECT_GE(figures[i].figure.x, insideLeft)
            << "the client " << figures[i].index << " of the line stands in the wall ("
            << Describe(figures[i].figure) << ")";
        for (size_t j = i + 1; j < figures.size(); ++j)
            EXPECT_FALSE(Meet(figures[i].figure, figures[j].figure))
                << "the clients " << figures[i].index << " and " << figures[j].index
                << " of the line stand body over body (" << Describe(figures[i].figure) << " and "
                << Describe(figures[j].figure) << ")";
    }
    for (size_t i = 0; i < popups.size(); ++i)
        for (size_t j = i + 1; j < popups.size(); ++j)
            EXPECT_FALSE(Meet(popups[i].rect, popups[j].rect))
                << "the popups of the clients " << popups[i].index << " and " << popups[j].index
                << " of the line overlap (" << Describe(popups[i].rect) << " and " << Describe(popups[j].rect)
                << ")";
}

}  // namespace
