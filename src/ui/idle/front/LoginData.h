#pragma once
// The one-time bonus for the first sign-in with the game-services account: a cost asset read
// from "resources/Login/LoginData.json" ({"loginBonus": [{"currency": "gems", "amount": 20}]}).
#include <filesystem>
#include <string>

#include "economy/currencies/Cost.h"

namespace Voredude::Idle::UI {

class LoginData {
public:
    static constexpr const char* AssetName = "LoginData";

    const Currencies::Cost& LoginBonus() const { return _loginBonus; }
    // The amount of the bonus's first entry; 0 for a bonus without entries.
    int32_t FirstAmount() const;

    // The game's asset. A missing or bad file is logged by name and gives no bonus.
    static LoginData Load();
    // Throws std::runtime_error naming what is wrong.
    static LoginData FromFile(const std::filesystem::path& file);

    Currencies::Cost _loginBonus;
};

}  // namespace Voredude::Idle::UI
