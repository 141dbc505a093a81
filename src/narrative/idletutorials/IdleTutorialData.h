#pragma once
// The dialogue of a map tutorial: it plays on the pet-shop map, between levels, once per save,
// the first time its pet shop reaches its level (IdleTutorialMap, IdleTutorialManager).
//
// The kinds that point at a screen's controls wait for the screen in their set-up. Those waits
// run under the tutorial's own play token and end when the tutorial is disposed, so a tutorial
// closed early never acts later (no hidden close button, no late booster given). A tutorial
// that hid the map's interface shows it again when it ends in any way. A map tutorial is drawn
// above the map's screens (the level start screen, the achievements), which it points at.
#include "engine/core/Cancellation.h"
#include "narrative/dialogue/DialogueData.h"

namespace Voredude::Tutorials {

class IdleTutorialData : public Dialogues::DialogueData {
public:
    // The tutorial's idle event may start while other screens are open over the map.
    bool BypassOpenedScreens() const { return _bypassOpenedScreens; }

    engine::Task<> SetupAsync() override;
    void Dispose() override;
    void Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) override;

    // A step hid (false) or showed (true) the map's interface; the end of the tutorial shows
    // it again when it was left hidden.
    void NoteInterfaceShown(bool shown) { _interfaceHidden = !shown; }
    bool HidesInterface() const { return _interfaceHidden; }
    // Whether the current play's set-up may still act (false once the tutorial was disposed).
    bool IsPlaying() const { return _playing; }

    bool _bypassOpenedScreens = false;

protected:
    // The kind's own set-up after the base's, run under the play token (its waits end at
    // Dispose). The base does nothing.
    virtual engine::Task<> SetupKindAsync();
    engine::CancellationToken PlayToken() const { return _play.Token(); }

private:
    engine::Task<> StartKindSetup();
    // The dialogue's scene lies above the map's screens while a map tutorial plays.
    void RaiseOverTheMapScreens();
    engine::CancellationTokenSource _play;
    bool _interfaceHidden = false;
    bool _playing = false;
};

}  // namespace Voredude::Tutorials
