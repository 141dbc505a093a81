/*
 * Keeps the default values of a station level and names them for a visitor in VisitMembers. A
 * template cannot be virtual, so each subclass gets its own ReadFrom, ToString and Clone from the
 * macro; inside them *this has the subclass's type, and its VisitMembers is the one found. Callers
 * can thus create, read, print and copy any station through a WorkStationRemoteData pointer.
 */
#pragma once
// Remote values of one workstation upgrade level, read from the key "Shop_{0:D3}_{1}_{2:D3}".
// A subclass's JSON object holds the members of its bases too, all at the top level. These
// classes are read with exact member names (case included), as the engine's JSON utility does.
// Read a level's value over the values the designer gave that level (ReadOver), so a partial
// override changes only the members it names.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/RemoteJsonReader.h"

namespace Voredude::RemoteConfig::Stations {

// Needed in each subclass, even one without new members: an inherited Clone would slice the object
// to its base, and inherited reads and prints would miss the subclass's members. The default for
// mode is restated because an override does not inherit it. In the const Clone, decltype(*this) is
// a const reference such as const ShopRemoteData&, which remove_cvref_t reduces to ShopRemoteData
// for make_unique.
#define VOREDUDE_STATION_REMOTE_DATA                                                                      \
    void ReadFrom(const nlohmann::json& json, ZizivodiVuruv::Firebase::MemberNames mode =                 \
                                                  ZizivodiVuruv::Firebase::MemberNames::Exact) override { \
        ZizivodiVuruv::Firebase::RemoteJsonReader::ReadOver(json, *this, mode);                           \
    }                                                                                                     \
    std::string ToString() const override {                                                               \
        return ZizivodiVuruv::Firebase::RemoteJsonReader::ToText(*this);                                  \
    }                                                                                                     \
    std::unique_ptr<WorkStationRemoteData> Clone() const override {                                       \
        return std::make_unique<std::remove_cvref_t<decltype(*this)>>(*this);                             \
    }

struct WorkStationRemoteData {
    // Create and Clone hand out subclasses as pointers to this base, so deleting them needs a
    // virtual destructor.
    virtual ~WorkStationRemoteData() = default;
    int Slots = 1;
    int UpgradeCostCoins = 333;
    int UpgradeCostGems = 3;
    int InstantCostGems = 5;
    int DeliveryTime = 99;  // seconds
    // The quoted strings are the JSON names, so changing one changes the format. A field left out
    // here stays unseen by visitors, though Clone still copies it.
    template <typename V>
    void VisitMembers(V& v) {
        v("Slots", Slots);
        v("UpgradeCostCoins", UpgradeCostCoins);
        v("UpgradeCostGems", UpgradeCostGems);
        v("InstantCostGems", InstantCostGems);
        v("DeliveryTime", DeliveryTime);
    }
    // Reads the members the JSON names over this object; throws RemoteDataReadError.
    virtual void ReadFrom(const nlohmann::json& json, ZizivodiVuruv::Firebase::MemberNames mode =
                                                          ZizivodiVuruv::Firebase::MemberNames::Exact) {
        // Here *this is the base type, so this version covers the five members above and no
        // subclass member.
        ZizivodiVuruv::Firebase::RemoteJsonReader::ReadOver(json, *this, mode);
    }
    virtual std::string ToString() const { return ZizivodiVuruv::Firebase::RemoteJsonReader::ToText(*this); }
    virtual std::unique_ptr<WorkStationRemoteData> Clone() const {
        return std::make_unique<WorkStationRemoteData>(*this);
    }
};

struct BirdseedRemoteData : WorkStationRemoteData {
    int ServiceCost = 4;
    template <typename V>
    void VisitMembers(V& v) {
        // The qualifier matters: a plain VisitMembers(v) would find this struct's own template,
        // which hides the base's, and recurse without end.
        WorkStationRemoteData::VisitMembers(v);
        v("ServiceCost", ServiceCost);
    }
    VOREDUDE_STATION_REMOTE_DATA
};

struct BiscuitRemoteData : WorkStationRemoteData {
    int ServiceCost = 4;
    template <typename V>
    void VisitMembers(V& v) {
        WorkStationRemoteData::VisitMembers(v);
        v("ServiceCost", ServiceCost);
    }
    VOREDUDE_STATION_REMOTE_DATA
};

// Cushion types: Default 0, Rodent 1, Bird 2, Reptile 3.
struct CushionTypeRemoteData {
    // A list element and not a station, so it has neither the base class nor the macro. A new
    // entry has zero slots, unlike a station's own Slots, which starts at 1.
    int Type = 0;
    int Slots = 0;
    template <typename V>
    void VisitMembers(V& v) {
        v("Type", Type);
        v("Slots", Slots);
    }
};

struct CushionRemoteData : WorkStationRemoteData {
    float PatienceDecayMultiplier = 1;
    // Held by value, so Clone gives the copy its own list.
    std::vector<CushionTypeRemoteData> CushionTypeList;
    template <typename V>
    void VisitMembers(V& v) {
        WorkStationRemoteData::VisitMembers(v);
        v("PatienceDecayMultiplier", PatienceDecayMultiplier);
        v("CushionTypeList", CushionTypeList);
    }
    VOREDUDE_STATION_REMOTE_DATA
};

struct ReceptionRemoteData : WorkStationRemoteData {
    float PatienceDecayMultiplier = 1;
    float SmilePayMultiplier = 1;
    // Starts at 1 here but at 0 in ShopRemoteData; the two are separate fields that share a JSON
    // name.
    float ClientPatience = 1;  // seconds
    template <typename V>
    void VisitMembers(V& v) {
        WorkStationRemoteData::VisitMembers(v);
        v("PatienceDecayMultiplier", PatienceDecayMultiplier);
        v("SmilePayMultiplier", SmilePayMultiplier);
        v("ClientPatience", ClientPatience);
    }
    VOREDUDE_STATION_REMOTE_DATA
};

struct ShopRemoteData : WorkStationRemoteData {
    // Declared anew in several subclasses with differing defaults, 4 here and 0 in
    // ServiceStationRemoteData; reaching it takes the concrete type, as the common base has none.
    int ServiceCost = 4;
    int UsesBeforeGettingEmpty = 0;
    float SupplyDuration = 4;   // seconds
    float ClientPatience = 0;   // seconds
    float ServiceDuration = 0;  // seconds
    template <typename V>
    void VisitMembers(V& v) {
        WorkStationRemoteData::VisitMembers(v);
        v("ServiceCost", ServiceCost);
        v("UsesBeforeGettingEmpty", UsesBeforeGettingEmpty);
        v("SupplyDuration", SupplyDuration);
        v("ClientPatience", ClientPatience);
        v("ServiceDuration", ServiceDuration);
    }
    VOREDUDE_STATION_REMOTE_DATA
};

// Shared layer of the five stations derived from it below; no station id maps to it directly.
struct ServiceStationRemoteData : WorkStationRemoteData {
    float CleaningDuration = 0;  // seconds
    float ServiceDuration = 0;   // seconds
    float PatienceMultiplier = 1;
    int ServiceCost = 0;
    int UsesBeforeGettingDirty = 1;
    template <typename V>
    void VisitMembers(V& v) {
        WorkStationRemoteData::VisitMembers(v);
        v("CleaningDuration", CleaningDuration);
        v("ServiceDuration", ServiceDuration);
        v("PatienceMultiplier", PatienceMultiplier);
        v("ServiceCost", ServiceCost);
        v("UsesBeforeGettingDirty", UsesBeforeGettingDirty);
    }
    VOREDUDE_STATION_REMOTE_DATA
};

// Adds no members, so the inherited VisitMembers still lists all ten; the macro makes Clone return
// a ClinicRemoteData. The three structs after it work the same way.
struct ClinicRemoteData : ServiceStationRemoteData {
    VOREDUDE_STATION_REMOTE_DATA
};
struct EstheticsRemoteData : ServiceStationRemoteData {
    VOREDUDE_STATION_REMOTE_DATA
};
struct GroomingRemoteData : ServiceStationRemoteData {
    VOREDUDE_STATION_REMOTE_DATA
};
struct ShowerRemoteData : ServiceStationRemoteData {
    VOREDUDE_STATION_REMOTE_DATA
};

struct SurgeryRemoteData : ServiceStationRemoteData {
    float RecuperationDuration = 40;  // seconds
    template <typename V>
    void VisitMembers(V& v) {
        // Runs the whole chain: five members from WorkStationRemoteData, five from
        // ServiceStationRemoteData, then the one below, eleven in all.
        ServiceStationRemoteData::VisitMembers(v);
        v("RecuperationDuration", RecuperationDuration);
    }
    VOREDUDE_STATION_REMOTE_DATA
};

// Holds just the five common values; the type of its own keeps it distinct after Clone.
struct UtilityLockerRemoteData : WorkStationRemoteData {
    VOREDUDE_STATION_REMOTE_DATA
};

// The station id → class table. Create throws std::invalid_argument("Unexpected station Id: "
// + id) for an id outside it.
struct StationRemoteDataFactory {
    // The caller owns the result, which starts from the class defaults and not from a designer's
    // level: a JSON naming only Slots leaves UpgradeCostCoins at 333. To keep a level's values,
    // Clone its object and call ReadFrom on the copy.
    static std::unique_ptr<WorkStationRemoteData> Create(const std::string& stationId);
    static bool IsKnownStation(const std::string& stationId);
    // Refers to a static vector, so the reference can be kept.
    static const std::vector<std::string>& StationIds();
};

}  // namespace Voredude::RemoteConfig::Stations
