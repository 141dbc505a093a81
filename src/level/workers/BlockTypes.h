#pragma once
// Why a carry, a store, an interaction or an order is refused. An empty reason means allowed.
namespace Voredude::Gameplay::BlockTypes {

inline constexpr const char* Generic = "Generic";
inline constexpr const char* ServiceNotNeeded = "ServiceNotNeeded";
inline constexpr const char* PetNotReady = "PetNotReady";
inline constexpr const char* ReservationBlock = "Reservation";
inline constexpr const char* StationDirty = "StationDirty";
inline constexpr const char* StationBusy = "StationBusy";
inline constexpr const char* PetDropOffFull = "PetDropOffFull";
inline constexpr const char* WithoutGloves = "WithoutGloves";

}  // namespace Voredude::Gameplay::BlockTypes
