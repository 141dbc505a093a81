#pragma once
// For play tests that stop the test player on the map and then tap the map themselves: the
// popups the map queues after a level (a new pet look) are answered first, as the player would.
#include "core/GameServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInjector.h"
#include "play/qa/AutoPlayHarness.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/idle/appearance/NewPetAppearanceScreen.h"

namespace map_popups {

// Waits a moment for a queued new-look screen and presses its OK, as often as one comes.
inline void PassTheNewLooks(autoplay_test::AutoPlayRun& run) {
    using Voredude::Idle::UI::NewPetAppearanceScreen;
    auto open = [] {
        auto* ui = ServiceLocator::GameServices::GetService<Voredude::UI::IUIService>();
        return ui ? ui->GetScreen<NewPetAppearanceScreen>() : nullptr;
    };
    while (run.RunUntil([&] { return open() != nullptr; }, 120)) {
        if (!run.RunUntil([&] { return open() && open()->_okButton->IsInteractable(); }, 300)) return;
        engine::ui::ClickNode(*open()->Scene(), "NewPetAppearanceScreen/Panel/OkButton");
        run.RunUntil([&] { return open() == nullptr; }, 120);
        run.RunFrames(10);
    }
}

}  // namespace map_popups
