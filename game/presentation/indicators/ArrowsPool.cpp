/*
 * Adds a billboard to each arrow the base pool shows. It goes into the arrow's bag, which the base
 * clears on return to the pool, so a reused arrow does not collect billboards.
 */
#include "game/presentation/indicators/ArrowsPool.h"

#include "game/presentation/ui/BillboardPresenter.h"

namespace Tarnvale::Gameplay::Indicators {

ArrowsPool::ArrowsPool(Pools::ISceneObjectPool& pool, Engine::Transform* defaultParentWhenShowed,
                       ArrowsService& arrowsService, const Ui::BillboardPresenterFactory& billboards)
    : ArrowsPoolBase(pool, defaultParentWhenShowed, arrowsService), _billboardPresenterFactory(billboards) {}

void ArrowsPool::OnPopAndShowArrow(Engine::Transform* arrow, Engine::CompositeDisposable& bag) {
    bag.Add(_billboardPresenterFactory.CreateAndRun(arrow, Ui::BillboardAxis::Y));
}

} // namespace Tarnvale::Gameplay::Indicators
