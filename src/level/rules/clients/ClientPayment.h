#pragma once
// What a client pays for its pet's services and at the shop counter. A client smiles when every
// service that was not a wish earned a heart; the smile bonus is a share of the base price, the
// booster bonus a share of everything else the client pays.
#include <cmath>

namespace Voredude::Gameplay::Clients {

struct ServicePayment {
    int BaseCost = 0;
    int HeartBonus = 0;
    int SmileBonus = 0;
    int BoosterBonus = 0;
    bool DidSmile = false;

    int Total() const { return BaseCost + HeartBonus + SmileBonus + BoosterBonus; }
};

// floor((multiplier - 1) x amount); 0 without a profit booster (multiplier 1).
inline int BoosterBonus(float boosterProfitMultiplier, int amount) {
    return static_cast<int>(std::floor((boosterProfitMultiplier - 1.f) * static_cast<float>(amount)));
}

inline ServicePayment ComputeServicePayment(int totalServicesCost, int heartBonusCoins, int nonWishServices,
                                            int hearts, float smilePayMultiplier,
                                            float boosterProfitMultiplier) {
    ServicePayment payment;
    payment.BaseCost = totalServicesCost;
    payment.HeartBonus = heartBonusCoins;
    payment.DidSmile = nonWishServices == hearts;
    if (payment.DidSmile)
        payment.SmileBonus =
            static_cast<int>(std::floor((smilePayMultiplier - 1.f) * static_cast<float>(totalServicesCost)));
    payment.BoosterBonus =
        BoosterBonus(boosterProfitMultiplier, payment.BaseCost + payment.HeartBonus + payment.SmileBonus);
    return payment;
}

}  // namespace Voredude::Gameplay::Clients
