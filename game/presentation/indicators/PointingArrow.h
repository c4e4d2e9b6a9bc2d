#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/rx/IDisposable.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Transform;
}

namespace Tarnvale::World {
class GameplayPoolsService;
}

namespace Tarnvale::Pools {
class ISceneObjectPool;
}

namespace Tarnvale::Gameplay::Indicators {

class PointingArrowView;

/// The player-following arrow: one view, taken from the level's `PointingArrowsPool` on the first
/// show and run until Dispose. Level object scope.
class PointingArrow : public Engine::IDisposable {
public:
    /// Takes the pool from the level's pools (throws when the level has none).
    explicit PointingArrow(World::GameplayPoolsService& pools);
    ~PointingArrow() override { Dispose(); }

    /// Points from `origin` at `target`; the first show (or one after the view was destroyed)
    /// takes a view that stands on `origin` from then on.
    void Show(Engine::Transform* origin, Engine::Transform* target);
    /// Forgets the target and hides the view's body, when there is a view.
    void Hide();
    /// The view, once made; null before or once destroyed.
    PointingArrowView* TutorialPlayerArrowView() const { return _view.Get(); }
    void Dispose() override;

private:
    Pools::ISceneObjectPool& _pool;
    Engine::CancellationTokenSource _disposeCts;
    Engine::Handle<PointingArrowView> _view;
};

} // namespace Tarnvale::Gameplay::Indicators
