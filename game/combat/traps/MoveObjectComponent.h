#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Engine {
class Transform;
}

namespace Tarnvale::Gameplay::Combat {

/// Moves `_movableObject` back and forth along `_points` at `_speed` units per second, one
/// linear tween per segment, from a random point, from its run until its clear. Points are read
/// every segment. A stop alone leaves it moving, and a segment under way always finishes (the
/// tween dies with the moved object). Fewer than two points, a missing one or a speed at or
/// below 0 is logged and leaves it still. Main thread.
class MoveObjectComponent : public World::WorldObjectComponentBase {
public:
    /// Draws the start index from the count of points.
    using StartIndex = std::function<int(int count)>;

    MoveObjectComponent() = default;
    MoveObjectComponent(const MoveObjectComponent& other)
        : WorldObjectComponentBase(other), _movableObject(other._movableObject), _points(other._points),
          _speed(other._speed) {}
    ~MoveObjectComponent() override;

    int CurrentPointIndex() const { return _currentPointIndex; }
    int NextPointIndex() const { return _nextPointIndex; }
    bool IsMoving() const { return _cts != nullptr; }
    /// Why the mover stays still; empty while it works.
    const std::string& IdleReason() const { return _idleReason; }

    /// Authoring, for objects built by code.
    void Set(Engine::Transform* movableObject, std::vector<Engine::Transform*> points, float speed) {
        _movableObject = movableObject;
        _points = std::move(points);
        _speed = speed;
    }
    /// Tests: where the start index comes from (uniform by default).
    static void SetStartIndexForTesting(StartIndex startIndex);

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<MoveObjectComponent>& Fields();

protected:
    void OnRun() override;
    void OnClear() override;

private:
    Engine::Task<> RunAsync(Engine::CancellationToken ct);
    std::string CheckPath() const;

    Engine::Transform* _movableObject = nullptr;
    std::vector<Engine::Transform*> _points;
    float _speed = 0;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    int _currentPointIndex = 0;
    int _nextPointIndex = 0;
    std::string _idleReason;
};

} // namespace Tarnvale::Gameplay::Combat
