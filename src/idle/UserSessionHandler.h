#pragma once
// Counts the player's sessions, the days played and the time played today in the user save
// module: one session per start of the map, and focused play in a loop of one real second.
#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::Idle {

class UserSessionHandler : public engine::Behaviour {
public:
    static constexpr int DefaultRefreshInterval = 60;

    // Designer field: seconds of focused play between two additions to today's played time.
    int _refreshInterval = DefaultRefreshInterval;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task<> PlayTimeLoop();

    bool _hasFocus = true;
    engine::ScopedConnection _focus;
};

}  // namespace Voredude::Idle
