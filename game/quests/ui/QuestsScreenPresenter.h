#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/ui/ScreenPresenterBase.h"
#include "game/quests/QuestsType.h"
#include "game/quests/ui/QuestsScreen.h"

namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables

namespace Tarnvale::World {
class GameplayPoolsService;
}

namespace Tarnvale::Gameplay::Ui {

class IPlayerInputBlocker;

/// Runs the quests screen, one per level, made by the HUD. The player's input stays blocked from
/// the run to the stop. Everything given outlives the presenter; the input blocker may be null
/// (nothing is blocked). Main thread.
class QuestsScreenPresenter : public ScreenPresenterBase<QuestsScreen> {
public:
    QuestsScreenPresenter(IPlayerInputBlocker* playerInputService, ScreenFactory& factory,
                          std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> consumablesData,
                          ::Tarnvale::Consumables::ConsumablesService& consumablesService, Quests::QuestsService& questsService,
                          World::GameplayPoolsService& pools);
    ~QuestsScreenPresenter() override;

    /// The period whose quest or chest opened the reward panel.
    Engine::Observable<Quests::QuestsType> OnClickRewardClaimAsObservable() const { return _onClickRewardClaim.AsObservable(); }
    Engine::Observable<Quests::QuestsType> OnClickRewardClaimChestAsObservable() const {
        return _onClickRewardClaimChest.AsObservable();
    }

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    IPlayerInputBlocker* _playerInputService;
    std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> _consumablesData;
    ::Tarnvale::Consumables::ConsumablesService& _consumablesService;
    Quests::QuestsService& _questsService;
    World::GameplayPoolsService& _pools;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
    Engine::Subject<Quests::QuestsType> _onClickRewardClaim;
    Engine::Subject<Quests::QuestsType> _onClickRewardClaimChest;
};

} // namespace Tarnvale::Gameplay::Ui
