#pragma once
#include <string>

#include "engine/core/DateTime.h"
#include "persistence/save/SaveDataModule.h"

namespace Voredude::SaveService {

// The module that identifies a save: the id of its latest state (empty for a fresh save, a new
// GUID at every save), the format version read, the one-time sign-in bonus flag and the UTC
// moment of the latest save.
class CoreSaveData final : public SaveDataModule {
public:
    CoreSaveData(std::string id, std::string serializationVersion, bool loginBonus,
                 engine::DateTime saveTimeUtc)
        : id_(std::move(id)),
          serializationVersion_(std::move(serializationVersion)),
          loginBonus_(loginBonus),
          saveTimeUtc_(saveTimeUtc.SpecifyKind(engine::DateTimeKind::Utc)) {}

    const std::string& Id() const { return id_; }
    void SetId(std::string id) { id_ = std::move(id); }
    const std::string& SerializationVersion() const { return serializationVersion_; }
    void SetSerializationVersion(std::string version) { serializationVersion_ = std::move(version); }

    bool LoginBonus() const { return loginBonus_; }
    // The only setter that reports a change.
    void SetLoginBonus(bool value) {
        loginBonus_ = value;
        InvokeChanged();
    }

    engine::DateTime SaveTimeUtc() const { return saveTimeUtc_; }
    void SetSaveTimeUtc(engine::DateTime time) { saveTimeUtc_ = time.SpecifyKind(engine::DateTimeKind::Utc); }
    // The save time on the device's clock (the save-choice screen shows it).
    engine::DateTime SaveTimeLocal() const { return saveTimeUtc_.ToLocalTime(); }

    // Stamps the save; raises no change.
    void RegisterSaveInfo(std::string id, engine::DateTime saveTime) {
        SetId(std::move(id));
        SetSaveTimeUtc(saveTime);
    }

private:
    std::string id_;
    std::string serializationVersion_;
    bool loginBonus_ = false;
    engine::DateTime saveTimeUtc_;
};

}  // namespace Voredude::SaveService
