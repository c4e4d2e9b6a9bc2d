#pragma once

#include "game/presentation/indicators/ArrowsPoolBase.h"

namespace Tarnvale::Gameplay::Ui {
class BillboardPresenterFactory;
}

namespace Tarnvale::Gameplay::Indicators {

/// World arrows: each shown arrow turns towards the game camera about the vertical axis.
class ArrowsPool final : public ArrowsPoolBase {
public:
    /// `billboards` outlives the pool.
    ArrowsPool(Pools::ISceneObjectPool& pool, Engine::Transform* defaultParentWhenShowed, ArrowsService& arrowsService,
               const Ui::BillboardPresenterFactory& billboards);

protected:
    void OnPopAndShowArrow(Engine::Transform* arrow, Engine::CompositeDisposable& bag) override;

private:
    const Ui::BillboardPresenterFactory& _billboardPresenterFactory;
};

} // namespace Tarnvale::Gameplay::Indicators
