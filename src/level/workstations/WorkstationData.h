#pragma once
// The designer data of one workstation kind at one upgrade level, with its typed stats, and the
// per-kind subclasses. Remote configuration can override a level's values in place
// (SetRemoteData); the stat objects stay the same, so a stats list built earlier shows them.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/StationRemoteData.h"
#include "engine/bundles/Asset.h"
#include "level/workstations/WorkstationStat.h"
#include "level/workstations/WorkstationTypes.h"

namespace Voredude::Gameplay::Workstations {

namespace Remote = ::Voredude::RemoteConfig::Stations;

class WorkstationData : public engine::Asset {
public:
    ~WorkstationData() override = default;

    bool IsSpecial() const { return _isSpecial; }
    int DeliveryTimeSeconds() const { return _deliveryTimeSeconds; }
    const Cost& UpgradeCost() const { return _upgradeCost; }
    const Cost& InstantDeliveryCost() const { return _instantDeliveryCost; }
    // The number of active instances at this level, never less than 1.
    virtual int Slots() const;
    // The stats in display order, built on first use and then kept.
    const std::vector<const WorkstationStat*>& Stats();
    // The first stat whose stat data key is dataKey, or nullptr.
    const WorkstationStat* GetStat(const std::string& dataKey);

    // Appends this level's stats in display order.
    virtual void GetStats(std::vector<const WorkstationStat*>& stats) const;
    // Takes the values of a remote override. A duration the level cannot work with (zero or
    // negative where a positive one is needed, negative elsewhere) is refused with a log
    // line and the designer value stays.
    virtual void SetRemoteData(const Remote::WorkStationRemoteData& remoteData);
    // Writes this level's current values into the members of a remote object, so a remote
    // text read over it changes only the members it names.
    virtual void FillRemoteData(Remote::WorkStationRemoteData& remoteData) const;
    // Reads a remote override text over this level's values and applies it. Throws the JSON
    // reader's error, or std::out_of_range for a cushion type the designer list lacks.
    void ApplyRemoteJson(const nlohmann::json& json, const std::string& stationId);

    // Reads the designer fields of this kind from a level entry of a data set file.
    virtual void ReadDesignerData(const nlohmann::json& json, const class WorkstationStatLookup& stats);

    // For tests and tools.
    void SetSlotsStat(int slots) { _slots.Set(slots); }
    void SetDeliveryTimeSeconds(int seconds) { _deliveryTimeSeconds = seconds; }

protected:
    // The name that log lines give this level's data.
    std::string LogName() const;
    // Refuses a duration the level cannot use; logs the member and returns false.
    bool AcceptDuration(const char* member, float seconds, bool mustBePositive) const;

    bool _isSpecial = false;
    int _deliveryTimeSeconds = 10;
    Cost _upgradeCost;
    Cost _instantDeliveryCost;
    IntStat _slots{1};

private:
    bool _statsBuilt = false;
    std::vector<const WorkstationStat*> _stats;
};

// The stat data assets of one data set, by key.
class WorkstationStatLookup {
public:
    virtual ~WorkstationStatLookup() = default;
    virtual const WorkstationStatData* Find(const std::string& key) const = 0;
};

class ServiceStationData : public WorkstationData {
public:
    int Cost() const { return _serviceCost.Stat(); }
    float ServiceDuration() const { return _serviceDuration.DurationSeconds(); }
    float PatienceMultiplier() const { return _patienceDecayMultiplier.Multiplier(); }
    void GetStats(std::vector<const WorkstationStat*>& stats) const override;
    void SetRemoteData(const Remote::WorkStationRemoteData& remoteData) override;
    void FillRemoteData(Remote::WorkStationRemoteData& remoteData) const override;
    void ReadDesignerData(const nlohmann::json& json, const WorkstationStatLookup& stats) override;

protected:
    CostStat _serviceCost;
    DurationStat _serviceDuration;
    MultiplierStat _patienceDecayMultiplier;
};

class CleanableServiceStationData : public ServiceStationData {
public:
    int UsesBeforeGettingDirty() const { return _usesBeforeGettingDirty.Stat(); }
    float CleaningDuration() const { return _cleaningDuration.DurationSeconds(); }
    void GetStats(std::vector<const WorkstationStat*>& stats) const override;
    void SetRemoteData(const Remote::WorkStationRemoteData& remoteData) override;
    void FillRemoteData(Remote::WorkStationRemoteData& remoteData) const override;
    void ReadDesignerData(const nlohmann::json& json, const WorkstationStatLookup& stats) override;

protected:
    IntStat _usesBeforeGettingDirty;
    DurationStat _cleaningDuration;
};

class ClinicData final : public CleanableServiceStationData {};
class EstheticsData final : public CleanableServiceStationData {};
class GroomingData final : public CleanableServiceStationData {};
class ShowerData final : public CleanableServiceStationData {};

class SurgeryData final : public ServiceStationData {
public:
    float RecuperationDuration() const { return _recuperationDuration.DurationSeconds(); }
    void GetStats(std::vector<const WorkstationStat*>& stats) const override;
    void SetRemoteData(const Remote::WorkStationRemoteData& remoteData) override;
    void FillRemoteData(Remote::WorkStationRemoteData& remoteData) const override;
    void ReadDesignerData(const nlohmann::json& json, const WorkstationStatLookup& stats) override;

private:
    DurationStat _recuperationDuration;
};

class ReceptionData final : public WorkstationData {
public:
    float PatienceDecayMultiplier() const { return _patienceDecayMultiplier.Multiplier(); }
    float SmilePayMultiplier() const { return _smilePayMultiplier.Multiplier(); }
    float ClientPatience() const { return _clientPatience.DurationSeconds(); }
    void GetStats(std::vector<const WorkstationStat*>& stats) const override;
    void SetRemoteData(const Remote::WorkStationRemoteData& remoteData) override;
    void FillRemoteData(Remote::WorkStationRemoteData& remoteData) const override;
    void ReadDesignerData(const nlohmann::json& json, const WorkstationStatLookup& stats) override;

private:
    MultiplierStat _patienceDecayMultiplier;
    MultiplierStat _smilePayMultiplier;
    DurationStat _clientPatience;
};

class ShopData final : public WorkstationData {
public:
    int Cost() const { return _serviceCost.Stat(); }
    int UsesBeforeGettingEmpty() const { return _usesBeforeGettingEmpty.Stat(); }
    float SupplyDuration() const { return _supplyDuration.DurationSeconds(); }
    float ServiceDuration() const { return _serviceDuration.DurationSeconds(); }
    float ClientPatience() const { return _clientPatience.DurationSeconds(); }
    void GetStats(std::vector<const WorkstationStat*>& stats) const override;
    void SetRemoteData(const Remote::WorkStationRemoteData& remoteData) override;
    void FillRemoteData(Remote::WorkStationRemoteData& remoteData) const override;
    void ReadDesignerData(const nlohmann::json& json, const WorkstationStatLookup& stats) override;

private:
    IntStat _serviceCost;
    IntStat _usesBeforeGettingEmpty;
    DurationStat _supplyDuration;
    DurationStat _serviceDuration;
    DurationStat _clientPatience;
};

class BirdseedData final : public WorkstationData {
public:
    int Cost() const { return _serviceCost.Stat(); }
    // The object template of one birdseed item.
    const std::string& BirdseedTemplate() const { return _birdseedTemplate; }
    void GetStats(std::vector<const WorkstationStat*>& stats) const override;
    void SetRemoteData(const Remote::WorkStationRemoteData& remoteData) override;
    void FillRemoteData(Remote::WorkStationRemoteData& remoteData) const override;
    void ReadDesignerData(const nlohmann::json& json, const WorkstationStatLookup& stats) override;

private:
    IntStat _serviceCost;
    std::string _birdseedTemplate;
};

class BiscuitData final : public WorkstationData {
public:
    int Cost() const { return _serviceCost.Stat(); }
    void GetStats(std::vector<const WorkstationStat*>& stats) const override;
    void SetRemoteData(const Remote::WorkStationRemoteData& remoteData) override;
    void FillRemoteData(Remote::WorkStationRemoteData& remoteData) const override;
    void ReadDesignerData(const nlohmann::json& json, const WorkstationStatLookup& stats) override;

private:
    IntStat _serviceCost;
};

class UtilityLockerData final : public WorkstationData {
public:
    float EquippingDuration() const { return _equippingDuration.DurationSeconds(); }
    void GetStats(std::vector<const WorkstationStat*>& stats) const override;
    void ReadDesignerData(const nlohmann::json& json, const WorkstationStatLookup& stats) override;

private:
    DurationStat _equippingDuration;
};

class PlayPenData final : public WorkstationData {};

class CushionData final : public WorkstationData {
public:
    // The kinds of pet a cushion slot takes.
    enum class CushionType { Default = 0, Rodent = 1, Bird = 2, Reptile = 3 };
    struct CushionTypeData {
        CushionType Type = CushionType::Default;
        std::shared_ptr<IntStat> Slots = std::make_shared<IntStat>();
    };

    float PatienceDecayMultiplier() const { return _patienceDecayMultiplier.Multiplier(); }
    const std::vector<CushionTypeData>& CushionTypes() const { return _cushionTypeData; }
    // The multiplier as a percentage, made on first use and then kept.
    const PercentageStat* PatienceDecayPercentage() const;
    // The slots of the first entry of that type, at least 1; 0 when no entry has the type.
    int GetSlots(CushionType type) const;
    void OverridePatienceDecayMultiplier(float value) { _patienceDecayMultiplier.Set(value); }

    void GetStats(std::vector<const WorkstationStat*>& stats) const override;
    void SetRemoteData(const Remote::WorkStationRemoteData& remoteData) override;
    void FillRemoteData(Remote::WorkStationRemoteData& remoteData) const override;
    void ReadDesignerData(const nlohmann::json& json, const WorkstationStatLookup& stats) override;

    static const char* CushionTypeName(CushionType type);

private:
    MultiplierStat _patienceDecayMultiplier;
    std::vector<CushionTypeData> _cushionTypeData;
    mutable std::unique_ptr<PercentageStat> _patienceDecayPercentage;
    // Slot stats replaced by an override, kept so a stats list built before still reads.
    std::vector<std::shared_ptr<IntStat>> _replacedSlots;
};

}  // namespace Voredude::Gameplay::Workstations
