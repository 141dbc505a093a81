/*
 * Lines clients up along a path and tells them where to stand. The solver turns the path into
 * points with running distances and maps a place in line to a spot on it, index 0 being the start.
 * The queue keeps the members in order, and after a change it first tells those whose place may
 * have moved, then refreshes the head. Join and Leave raise their event last, when the line is
 * already settled.
 */
#include "level/stations/queues/PetShopQueue.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/navigation/Path.h"
#include "core/navigation/PathFinder.h"

namespace Voredude::Gameplay::Stations {

namespace {
// The largest float below 1e-10: closer points are one point.
constexpr float kDuplicateSqrDistance = 9.9999994e-11f;
}  // namespace

QueuePositionSolver::QueuePositionSolver(const Navigation::PositionInSurface& start,
                                         const Navigation::PositionInSurface& end, float queueDistance,
                                         const Navigation::SurfaceKindList& validSurfaceTypes)
    : _queueDistance(queueDistance) {
    // Without a path the solver has no points, its length is 0 and every place is a default
    // position.
    if (Navigation::Path* path = Navigation::PathFinder::CalculatePath(start, end, validSurfaceTypes)) {
        path->GetPositions(_positions);
        Navigation::PathFinder::DestroyPath(path);
    }
    BuildCache();
}

QueuePositionSolver::QueuePositionSolver(std::vector<Navigation::PositionInSurface> positions,
                                         float queueDistance)
    : _positions(std::move(positions)), _queueDistance(queueDistance) {
    BuildCache();
}

void QueuePositionSolver::BuildCache() {
    if (_positions.size() > 1) {
        // Runs from the back so that erasing a point does not shift those still to be compared.
        // The earlier point of a close pair stays, and so the start is kept.
        for (size_t i = _positions.size() - 1; i > 0; --i) {
            if ((_positions[i].Position - _positions[i - 1].Position).SqrMagnitude() < kDuplicateSqrDistance)
                _positions.erase(_positions.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    _cachedDistances.clear();
    float distance = 0;
    for (size_t i = 0; i < _positions.size(); ++i) {
        // Running length along the path: points at (0,0), (3,0) and (3,4) get the distances 0, 3
        // and 7, and 7 becomes the total.
        if (i > 0) distance += engine::Vector3::Distance(_positions[i - 1].Position, _positions[i].Position);
        _cachedDistances.push_back({_positions[i], distance});
    }
    _totalPathLength = distance;
}

// Squeezes a line that is too long so that its last member stands at the path's end. With a path
// of 6 and a queue distance of 2 four places fit; five members stand 6 / 4 = 1.5 apart, at 0, 1.5,
// 3, 4.5 and 6.
Navigation::PositionInSurface QueuePositionSolver::CalculatePositionInQueue(int index, int length) const {
    if (length <= PlacesAtFullDistance() || length < 2) return CalculatePositionInQueue(index);
    const float spacing = _totalPathLength / static_cast<float>(length - 1);
    return PositionAt(std::clamp(spacing * static_cast<float>(index), 0.f, _totalPathLength));
}

int QueuePositionSolver::PlacesAtFullDistance() const {
    // Avoids dividing by zero; a line without spacing counts as never too long, and all its
    // members stand at the start.
    if (_queueDistance <= 0) return std::numeric_limits<int>::max();
    // A hair's tolerance, so a path of exactly three distances has four places.
    return static_cast<int>(std::floor(_totalPathLength / _queueDistance + 1e-4f)) + 1;
}

// Full spacing, whatever the line's length; an index past the end of the path is held at the end.
Navigation::PositionInSurface QueuePositionSolver::CalculatePositionInQueue(int index) const {
    return PositionAt(std::clamp(_queueDistance * static_cast<float>(index), 0.f, _totalPathLength));
}

// Finds the first point at or beyond d and interpolates from the one before it. With points at 0,
// 3 and 7, d = 5 lies between the last two, at t = (5 - 3) / 4 = 0.5. The result takes the surface
// of the earlier point.
Navigation::PositionInSurface QueuePositionSolver::PositionAt(float d) const {
    for (size_t i = 0; i < _cachedDistances.size(); ++i) {
        const PositionDistance& point = _cachedDistances[i];
        if (point.DistanceFromStart < d) continue;
        if (point.DistanceFromStart == d || i == 0) return point.Position;
        const PositionDistance& previous = _cachedDistances[i - 1];
        const float span = point.DistanceFromStart - previous.DistanceFromStart;
        const float t = span == 0 ? 0.f : std::clamp((d - previous.DistanceFromStart) / span, 0.f, 1.f);
        return {previous.Position.Surface,
                previous.Position.Position + (point.Position.Position - previous.Position.Position) * t};
    }
    return {};
}

engine::Vector3 PetShopQueue::FacingDirection() const {
    if (_startPosition == nullptr || _endPosition == nullptr) return {};
    // Points from the tail towards the head and is not normalised.
    return _startPosition->GetPositionInSurface().Position - _endPosition->GetPositionInSurface().Position;
}

// Built on first use and then reused, so it reflects the two ends as they were at that moment. If
// either end is missing, an empty solver stands in and places are default positions.
QueuePositionSolver& PetShopQueue::Solver() {
    if (!_positionSolver) {
        if (_startPosition == nullptr || _endPosition == nullptr) {
            _positionSolver = std::make_unique<QueuePositionSolver>(
                std::vector<Navigation::PositionInSurface>{}, _queueDistance);
        } else {
            _positionSolver = std::make_unique<QueuePositionSolver>(_startPosition->GetPositionInSurface(),
                                                                    _endPosition->GetPositionInSurface(),
                                                                    _queueDistance, _validSurfaceTypes);
        }
    }
    return *_positionSolver;
}

// Reads the length from _members, so the list must already be changed when this runs, and index
// must lie within it.
void PetShopQueue::Tell(int index) {
    ICanQueue::PositionInQueue place;
    place.Index = index;
    place.Length = static_cast<int>(_members.size());
    place.Position = Solver().CalculatePositionInQueue(index, place.Length);
    place.FacingDirection = FacingDirection();
    _members[static_cast<size_t>(index)]->HandleQueuePositionUpdated(place);
}

void PetShopQueue::Join(ICanQueue* member) {
    if (member == nullptr) return;
    _members.push_back(member);
    // A line that no longer fits at the full distance closes up: everyone moves.
    const int length = static_cast<int>(_members.size());
    // With room for four, the fourth to join is the only one told; the fifth makes all five move.
    for (int i = length > Solver().PlacesAtFullDistance() ? 0 : length - 1; i < length; ++i) Tell(i);
    RefreshHead();
    OnJoined.Emit(member);
}

void PetShopQueue::Leave(ICanQueue* member) {
    auto it = std::find(_members.begin(), _members.end(), member);
    if (it == _members.end()) return;
    const int from = static_cast<int>(it - _members.begin());
    // Measured before the erase: when five members share four places and the last one leaves,
    // those in front must spread out again, too. In a line that fitted, only the members behind
    // the gap move.
    const bool squeezed = static_cast<int>(_members.size()) > Solver().PlacesAtFullDistance();
    _members.erase(it);
    for (int i = squeezed ? 0 : from; i < static_cast<int>(_members.size()); ++i) Tell(i);
    RefreshHead();
    OnLeft.Emit(member);
}

void PetShopQueue::MoveToFront(ICanQueue* member) {
    auto it = std::find(_members.begin(), _members.end(), member);
    if (it == _members.end() || it == _members.begin()) return;
    const int from = static_cast<int>(it - _members.begin());
    // Brings the member forward and keeps the order of the rest: moving C in A B C D gives C A B
    // D. The length is unchanged, so D keeps its spot and only indexes 0 to 2 are told.
    std::rotate(_members.begin(), it, it + 1);
    for (int i = 0; i <= from; ++i) Tell(i);
    RefreshHead();
}

void PetShopQueue::RefreshHead() {
    if (_members.empty()) {
        // Forgetting the old head lets the same member be notified again if it rejoins an empty
        // line.
        _firstMember = nullptr;
        return;
    }
    if (_members.front() != _firstMember) {
        // Recorded before the call, so a refresh triggered from inside HandleFirstInQueue does not
        // notify the same head twice.
        _firstMember = _members.front();
        _firstMember->HandleFirstInQueue();
    }
}

}  // namespace Voredude::Gameplay::Stations
