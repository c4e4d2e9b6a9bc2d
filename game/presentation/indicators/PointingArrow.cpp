/*
 * Puts one pooled arrow view behind Show and Hide and runs its update loop under a single
 * cancellation source. That source also serves as the disposed flag: once it is disposed, Show
 * does nothing.
 */
#include "game/presentation/indicators/PointingArrow.h"

#include "engine/scene/GameObject.h"
#include "game/core/pools/SceneObjectPoolExtension.h"
#include "game/core/pools/level/PointingArrowsPool.h"
#include "game/presentation/indicators/PointingArrowView.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::Indicators {

PointingArrow::PointingArrow(World::GameplayPoolsService& pools) : _pool(pools.Get<Pools::PointingArrowsPool>()) {}

void PointingArrow::Show(Engine::Transform* origin, Engine::Transform* target) {
    if (_disposeCts.IsDisposed())
        return;
    PointingArrowView* view = _view.Get();
    // Empty before the first show and after the view was destroyed. Init and the loop belong to
    // this branch, so a later Show changes only the target and starts no second loop; its origin
    // is not used.
    if (!view) {
        view = Pools::SceneObjectPoolExtension::PopWithComponent<PointingArrowView>(_pool, true);
        _view = view->GetHandleAs<PointingArrowView>();
        view->Init(origin);
        view->RunAsync(_disposeCts.Token()).Forget();
    }
    view->Show(target);
}

void PointingArrow::Hide() {
    if (PointingArrowView* view = _view.Get())
        view->Hide();
}

void PointingArrow::Dispose() {
    if (_disposeCts.IsDisposed())
        return;
    // Cancelled before it is disposed, so the view's loop is told to end.
    _disposeCts.Cancel();
    _disposeCts.Dispose();
}

} // namespace Tarnvale::Gameplay::Indicators
