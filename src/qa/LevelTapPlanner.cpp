#include "qa/LevelTapPlanner.h"

#include <vector>

#include "level/controller/GameplaySystem.h"
#include "level/scene/LevelSceneBuilder.h"
#include "ui/launcher/PlainLevelLauncher.h"

namespace Voredude::QA {

namespace {

using Gameplay::Scene::Tappable;
using Gameplay::Scene::TappableKind;

const char* KindName(TappableKind kind) {
    switch (kind) {
        case TappableKind::Client:
            return "Client";
        case TappableKind::Pet:
            return "Pet";
        case TappableKind::Station:
            return "Station";
        case TappableKind::Worker:
            return "Worker";
    }
    return "?";
}

}  // namespace

std::optional<engine::Vector2> LevelTapPlanner::NextTap() {
    auto* launcher = UI::Launcher::PlainLevelLauncher::Current();
    if (!launcher || !launcher->IsPlaying()) return std::nullopt;
    auto* level = launcher->Level();
    if (!level || level->IsTornDown()) return std::nullopt;
    auto* system = level->System();
    if (!system || system->Phase() != Gameplay::GameplaySystem::LevelPhase::Running) return std::nullopt;
    std::vector<Tappable> candidates;
    for (auto& tappable : level->Tappables()) {
        if (tappable.OnScreen && tappable.Kind != TappableKind::Worker) candidates.push_back(tappable);
    }
    if (candidates.empty()) return std::nullopt;
    const auto& chosen = candidates[_turn++ % candidates.size()];
    _lastReason = std::string(KindName(chosen.Kind)) + " " + chosen.Name;
    return chosen.ScreenPoint;
}

}  // namespace Voredude::QA
