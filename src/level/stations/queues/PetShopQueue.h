#pragma once
// A line of clients at a station: members stand one queue distance apart along the walkable
// path from the head (at the station) to the tail, face the head, and the head is told that
// it is first.
#include <memory>
#include <vector>

#include "core/navigation/IGrounded.h"
#include "core/navigation/PositionInSurface.h"
#include "core/navigation/SurfaceKinds.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::Gameplay::Stations {

// A member of a queue.
class ICanQueue {
public:
    struct PositionInQueue {
        int Index = 0;   // 0 at the head
        int Length = 0;  // number of members
        Navigation::PositionInSurface Position;
        engine::Vector3 FacingDirection{};
    };

    virtual ~ICanQueue() = default;
    virtual void HandleQueuePositionUpdated(const PositionInQueue& position) = 0;
    virtual void HandleFirstInQueue() = 0;
};

class IPetShopQueue {
public:
    virtual ~IPetShopQueue() = default;
    virtual Navigation::IGrounded* StartPosition() const = 0;
    virtual Navigation::IGrounded* EndPosition() const = 0;
    virtual engine::Vector3 FacingDirection() const = 0;
    virtual void Join(ICanQueue* member) = 0;
    virtual void Leave(ICanQueue* member) = 0;
};

// The places of a queue along the path found once between its two ends.
class QueuePositionSolver {
public:
    struct PositionDistance {
        Navigation::PositionInSurface Position;
        float DistanceFromStart = 0;
    };

    QueuePositionSolver(const Navigation::PositionInSurface& start, const Navigation::PositionInSurface& end,
                        float queueDistance, const Navigation::SurfaceKindList& validSurfaceTypes);
    // From the path's points, start first (the path search's result).
    QueuePositionSolver(std::vector<Navigation::PositionInSurface> positions, float queueDistance);

    // Place `index`, `index` queue distances along the path; places past its end lie at the end.
    Navigation::PositionInSurface CalculatePositionInQueue(int index) const;
    // Place `index` of a line of `length` members: a line longer than the path holds at the
    // queue distance stands closer together, its last member at the path's end, so nobody stands
    // on top of another.
    Navigation::PositionInSurface CalculatePositionInQueue(int index, int length) const;
    // How many members stand at the full queue distance.
    int PlacesAtFullDistance() const;
    float TotalPathLength() const { return _totalPathLength; }

private:
    void BuildCache();
    Navigation::PositionInSurface PositionAt(float distanceFromStart) const;

    std::vector<PositionDistance> _cachedDistances;
    std::vector<Navigation::PositionInSurface> _positions;
    float _queueDistance;
    float _totalPathLength = 0;
};

class PetShopQueue : public engine::Behaviour, public IPetShopQueue {
public:
    engine::Signal<ICanQueue*> OnJoined;
    engine::Signal<ICanQueue*> OnLeft;

    // Designer fields.
    void SetQueueDistance(float queueDistance) { _queueDistance = queueDistance; }
    void SetEnds(Navigation::IGrounded* start, Navigation::IGrounded* end) {
        _startPosition = start;
        _endPosition = end;
    }
    void SetValidSurfaceTypes(Navigation::SurfaceKindList kinds) { _validSurfaceTypes = std::move(kinds); }

    Navigation::IGrounded* StartPosition() const override { return _startPosition; }
    Navigation::IGrounded* EndPosition() const override { return _endPosition; }
    // Toward the head: start minus end, not normalised.
    engine::Vector3 FacingDirection() const override;
    ICanQueue* FirstMember() const { return _firstMember; }
    const std::vector<ICanQueue*>& Members() const { return _members; }

    void Join(ICanQueue* member) override;
    void Leave(ICanQueue* member) override;
    // Takes a member out of its place and puts it at the head: everyone it passed is told its
    // new place (one further back), then the new head is told that it is first. A member not
    // in the line is ignored.
    void MoveToFront(ICanQueue* member);
    // Empties the line without telling anyone. The head is forgotten too: whoever heads the
    // line next is told that it is first, even the member that headed it before.
    void Clear() {
        _members.clear();
        _firstMember = nullptr;
    }

private:
    QueuePositionSolver& Solver();
    void Tell(int index);
    void RefreshHead();

    float _queueDistance = 1;
    Navigation::IGrounded* _startPosition = nullptr;
    Navigation::IGrounded* _endPosition = nullptr;
    Navigation::SurfaceKindList _validSurfaceTypes = Navigation::SurfaceKinds::DefaultKinds();
    std::unique_ptr<QueuePositionSolver> _positionSolver;
    std::vector<ICanQueue*> _members;
    ICanQueue* _firstMember = nullptr;
};

}  // namespace Voredude::Gameplay::Stations
