#pragma once
// The test player: plays the game as a person would, only by tapping screen points. A tap is a
// press in one frame and a release in the next, fed both to the interface's event system and to
// the input system, exactly as a mouse click in the window is; what it hits is decided by the
// game (the interface ray cast, then the level's selector), never by the test player.
//
// It taps the buttons that stand between the player and a level (consent, title, save choice,
// the gift panel's open and collect, the victory screen's continue (once its coins have
// landed), the lose screen's way back to the map, the level start screen's begin, the map's play
// control, the second-chance offer's refusal and its confirmation) in every mode; while a map
// tutorial runs it only follows the tutorial (in the Idle mode: lets it stand, then skips it).
// In the Play mode it also plays each level: it looks at what waits in the shop (see
// LevelTapPlanner) and taps the object a player would tap next; while a tutorial shows, it
// follows the tutorial instead (TutorialTapPlanner). In the Play mode it also, in a level, uses
// an in-game booster of the HUD when the shop calls for it (an escaped pet, a dirty station, a
// pet at its last patience), at most one every few seconds. The Idle mode taps nothing in a
// level and only leaves a tutorial by its skip button after letting it stand, so patience runs
// out and levels are lost.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Engine;
class GameObject;
class Scene;
}  // namespace engine

namespace Voredude::QA {

enum class AutoPlayMode { Play, Idle };

// "play" or "idle"; none for another word.
std::optional<AutoPlayMode> ParseAutoPlayMode(const std::string& text);
const char* ToString(AutoPlayMode mode);

class AutoPlayClock;
class HotelTapPlanner;
class LevelTapPlanner;
class ScreenRoots;
class TutorialTapPlanner;

class AutoPlayer : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "AutoPlayer";

    AutoPlayer();
    ~AutoPlayer() override;

    // Puts a test player into the engine's persistent scene (it lives until the engine ends).
    // With a clock (the run's installed wall clock), the player keeps its reading as it plays.
    static AutoPlayer* Start(engine::Engine& engine, AutoPlayMode mode, AutoPlayClock* clock = nullptr);

    AutoPlayMode Mode() const { return _mode; }
    // In the play mode the player buys the upgrades the wallet pays on the upgrade screen the
    // map opens (the station it shows, else the first other tab it can pay); a test that needs
    // the wallet and the stations left alone turns that off.
    void SetBuysUpgrades(bool buys) { _buysUpgrades = buys; }
    int ButtonTaps() const { return _buttonTaps; }
    int WorldTaps() const { return _worldTaps; }
    // Taps that followed a dialogue (its balloons, highlights and skip button).
    int TutorialTaps() const { return _tutorialTaps; }
    // Taps on the hotel's clients and guests on the map (check-ins, check-outs, treats).
    int HotelTaps() const { return _hotelTaps; }
    // The last button tapped, by its path ("LoseScreen/Content/Panel/CloseButton").
    const std::string& LastButton() const { return _lastButton; }
    // Wall-clock seconds spent deciding what to tap (not the taps themselves, which are the
    // game's work), so that a benchmark can tell the game's frame from the player's planning.
    double PlanningSeconds() const { return _planningSeconds; }

protected:
    void Update(float deltaTime) override;

private:
    bool TapButton();
    // An in-game booster of the HUD when the level calls for it.
    bool TapBooster();
    bool TapWorld();
    // A hotel client or guest on the map that waits for a tap: true while busy with it.
    bool TapHotelGuest();
    bool Settled(engine::GameObject* node, double now);
    // Taps a button that has settled, as a person would, and waits a moment before the next.
    void TapSettledButton(engine::GameObject& node, const std::string& path, double now);
    // Leaves a completed shop for the next one through the shops screen when its celebration
    // will not (see DueTravelCard): true while busy with it.
    bool TravelOn();
    std::optional<std::string> DueTravelCard() const;
    // The upgrade screen's next station tab to look at for an affordable upgrade (each once an
    // opening of the screen, the one it shows skipped); none once all were looked at.
    engine::GameObject* NextUpgradeTab(engine::Scene& scene);
    static std::string NextPetShopKey();
    // A dialogue on screen: true when the player is busy with it (tapped it, or waits for it).
    bool FollowDialogue();
    static bool IsMapTutorialRunning();
    // Closes a screen the map tutorial that just ended left open; false once none is.
    bool CloseTutorialScreens();
    void Press(engine::Vector2 point);
    void Release();

    AutoPlayMode _mode = AutoPlayMode::Play;
    AutoPlayClock* _clock = nullptr;
    bool _buysUpgrades = true;
    std::unique_ptr<LevelTapPlanner> _planner;
    std::unique_ptr<TutorialTapPlanner> _tutorial;
    std::unique_ptr<HotelTapPlanner> _hotel;
    std::unique_ptr<ScreenRoots> _screens;
    int _hotelTaps = 0;
    std::optional<engine::Vector2> _pressed;
    std::set<std::string> _travelsTried;
    int _upgradeScreenSeen = -1;
    int _upgradeTabsSeen = 0;
    double _nextButtonTime = 0;
    double _nextWorldTime = 0;
    double _nextBoosterTime = 0;
    int _buttonTaps = 0;
    int _worldTaps = 0;
    double _planningSeconds = 0;
    double _tappingSeconds = 0;  // of the current Update
    int _tutorialTaps = 0;
    bool _closeTutorialScreens = false;
    std::string _lastButton;
    // When each pressable button was first seen, by the object's instance id: an address may be
    // reused by a later object, which would then count as seen long ago (and differ run to run).
    std::map<uint64_t, double> _seenButtons;
};

}  // namespace Voredude::QA
