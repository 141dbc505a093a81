#pragma once
// The hotel of the shop on the map, as other features see it (registered in GameServices while
// the shop's scene lives): its live clients (a tutorial waits for the first and points at it),
// and the level data it runs on now. See README.md of this folder.
#include <vector>

namespace Voredude::Idle::Hotel {

class HotelData;
class HotelDataSet;
namespace Clients {
class HotelClient;
}

class IHotelService {
public:
    virtual ~IHotelService() = default;
    // The live clients, in arrival order (empty while the hotel is closed).
    virtual const std::vector<Clients::HotelClient*>& Clients() const = 0;
    // The data of the hotel's saved level (its slots carry the guests of the running stays);
    // none when the shop has no hotel data.
    virtual Hotel::HotelData* HotelData() const = 0;
    // Every level of the shop's hotel; none when the shop has no hotel data.
    virtual const HotelDataSet* DataSet() const = 0;
    // Whether the hotel has opened (the shop has completed enough levels).
    virtual bool IsOn() const = 0;
};

}  // namespace Voredude::Idle::Hotel
