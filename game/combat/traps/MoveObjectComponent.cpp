/*
 * Moves an object back and forth along a list of points at a steady speed. OnRun checks the path
 * and starts RunAsync, which plays one tween per segment and turns round at the ends. The
 * cancellation source doubles as the running mark, and OnClear or the destructor cancels it to end
 * the loop.
 */
#include "game/combat/traps/MoveObjectComponent.h"

#include <glm/geometric.hpp>

#include "engine/async/Awaiters.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Combat {

namespace {
// One hook shared by the movers; while it is empty, the start point is random.
MoveObjectComponent::StartIndex& MoverStartIndex() {
    static MoveObjectComponent::StartIndex startIndex;
    return startIndex;
}

/// Waits, in the mover's own frame, for a segment's tween to end (complete or killed): the
/// tween's own awaiting task would allocate a frame per segment.
class PathSegmentWaiter final : public Engine::PlayerLoopWaiter {
public:
    explicit PathSegmentWaiter(Engine::Tween tween)
        : Engine::PlayerLoopWaiter(Engine::PlayerLoopTiming::Update, Engine::CancellationToken::None(), nullptr),
          _tween(tween) {}

protected:
    bool IsReadyAtOnce() const override { return Done(); }
    bool Poll(Engine::PlayerLoop&) override { return Done(); }

private:
    // A killed tween is no longer active, so it ends the wait just as a completed one does.
    bool Done() const { return !_tween.IsActive() || _tween.IsComplete(); }
    Engine::Tween _tween;
};
} // namespace

const Engine::FieldList<MoveObjectComponent>& MoveObjectComponent::Fields() {
    static const Engine::FieldList<MoveObjectComponent> fields =
        Engine::FieldList<MoveObjectComponent>("MoveObjectComponent")
            .Field("_movableObject", &MoveObjectComponent::_movableObject)
            .Field("_points", &MoveObjectComponent::_points)
            .Field("_speed", &MoveObjectComponent::_speed);
    return fields;
}

MoveObjectComponent::~MoveObjectComponent() {
    // Moving the source out leaves _cts null, so after the same step in OnClear a later OnRun can
    // start again.
    if (auto cts = std::move(_cts))
        Utils::CancellationTokenSourceExtension::CancelThenDispose(cts);
}

void MoveObjectComponent::SetStartIndexForTesting(StartIndex startIndex) { MoverStartIndex() = std::move(startIndex); }

// Points the references at the copy's counterparts, so that a copied mover does not drive the
// original's object.
void MoveObjectComponent::OnCopied(const Engine::CopyMap& map) {
    _movableObject = map.MapAs(_movableObject);
    for (auto*& point : _points)
        point = map.MapAs(point);
}

// Returns the first problem found, or an empty text for a usable path; RunAsync relies on these
// checks and does not repeat them.
std::string MoveObjectComponent::CheckPath() const {
    if (!_movableObject)
        return "_movableObject is missing";
    if (_points.size() < 2)
        return "_points has " + std::to_string(_points.size()) + " point(s), it needs at least 2";
    for (size_t i = 0; i < _points.size(); ++i)
        if (!_points[i])
            return "_points has no transform at " + std::to_string(i);
    // Written as a negation so that NaN is refused along with zero and negative speeds.
    if (!(_speed > 0))
        return "_speed is " + std::to_string(_speed) + ", it must be above 0";
    return {};
}

void MoveObjectComponent::OnRun() {
    // A second call while the loop runs must not start another one on the same object.
    if (_cts)
        return;
    _idleReason = CheckPath();
    if (!_idleReason.empty()) {
        _idleReason = "Path mover '" + GetGameObject()->Name() + "': " + _idleReason + "; it stays still.";
        Engine::Log::Error(_idleReason);
        return;
    }
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    RunAsync(_cts->Token()).Forget();
}

void MoveObjectComponent::OnClear() {
    if (auto cts = std::move(_cts))
        Utils::CancellationTokenSourceExtension::CancelThenDispose(cts);
}

Engine::Task<> MoveObjectComponent::RunAsync(Engine::CancellationToken ct) {
    const int count = static_cast<int>(_points.size());
    const auto& startIndex = MoverStartIndex();
    // The hook's result is used unchecked as an index, so it must lie between 0 and count - 1.
    _currentPointIndex = startIndex ? startIndex(count) : Utils::Random::EngineRandom::Range(0, count);
    int endIndex = count - 1;
    while (true) {
        // Gives each round at least one frame, so points on the same spot, with a duration of 0,
        // cannot spin the loop. Cancelling also takes effect here.
        co_await Engine::NextFrame(ct);
        // Walks towards endIndex. With 3 points and a start at 0 the order is 0, 1, 2, 1, 0, 1 and
        // so on.
        _nextPointIndex = _currentPointIndex < endIndex ? _currentPointIndex + 1 : _currentPointIndex - 1;
        const glm::vec3 to = _points[size_t(_nextPointIndex)]->Position();
        // Timed by the gap between the two points: 6 units at speed 2 take 3 seconds. Positions
        // are read per segment, so a moved point counts from the next segment on.
        const float duration = glm::distance(_points[size_t(_currentPointIndex)]->Position(), to) / _speed;
        auto tween = Engine::Tweens::Move(_movableObject, to, duration)
                         .SetEase(Engine::Ease::Linear)
                         .SetLink(_movableObject->GetGameObject());
        // Not tied to the token: a segment under way finishes.
        co_await PathSegmentWaiter(tween);
        // The object may have gone with the tween; its clear cancelled the token first.
        if (ct.IsCancellationRequested())
            co_return;
        _currentPointIndex = _nextPointIndex;
        if (_currentPointIndex == endIndex)
            endIndex = _currentPointIndex != 0 ? 0 : count - 1;
    }
}

} // namespace Tarnvale::Gameplay::Combat
