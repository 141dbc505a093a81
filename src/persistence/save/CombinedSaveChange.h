#pragma once
// Several changes of the save that must never be apart on disk (a won level's progress and the
// coins it pays; a purchase's price and what it buys). While this object lives, the save
// service collects the changes of the local save's modules; when it goes, they are written
// together with the core row in one transaction. A write that fails is retried as that one
// transaction, never split, so a kill, a full disk or a lock another program holds leaves both
// changes on disk or neither.
//
//   {
//       Voredude::SaveService::CombinedSaveChange together(saveService);
//       shops.SetLevelsCompleted(key, levels, extra, completed);
//       wallet.Add(coins, amount, "LevelReward");
//   }
//
// Changes made in one go on the main loop (without waiting for a frame in between) are already
// written together; the scope makes it hold across frames too, and says so to the reader.
#include "persistence/save/ISaveService.h"

namespace Voredude::SaveService {

class CombinedSaveChange {
public:
    // `service` may be null (no save yet): the changes are then only in memory.
    explicit CombinedSaveChange(ISaveService* service) : service_(service) {
        if (service_) service_->BeginCombinedChange();
    }
    explicit CombinedSaveChange(ISaveService& service) : CombinedSaveChange(&service) {}
    ~CombinedSaveChange() {
        if (service_) service_->EndCombinedChange();
    }
    CombinedSaveChange(const CombinedSaveChange&) = delete;
    CombinedSaveChange& operator=(const CombinedSaveChange&) = delete;

private:
    ISaveService* service_;
};

}  // namespace Voredude::SaveService
