/*
 * Blocks the player's input, fills and runs the quests screen, and passes its two reward click
 * streams on through the presenter's own subjects, so listeners subscribe here and not to the
 * screen. One bag made at the start of a run holds the input block and both subscriptions. The
 * stop or the destructor disposes it, whichever comes first.
 */
#include "game/quests/ui/QuestsScreenPresenter.h"

#include <utility>

#include "engine/core/Exceptions.h"
#include "game/consumables/ConsumablesData.h"
#include "game/core/pools/level/ItemFlyersPool.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::Ui {

QuestsScreenPresenter::QuestsScreenPresenter(IPlayerInputBlocker* playerInputService, ScreenFactory& factory,
                                             std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> consumablesData,
                                             ::Tarnvale::Consumables::ConsumablesService& consumablesService,
                                             Quests::QuestsService& questsService, World::GameplayPoolsService& pools)
    : ScreenPresenterBase(factory), _playerInputService(playerInputService), _consumablesData(std::move(consumablesData)),
      _consumablesService(consumablesService), _questsService(questsService), _pools(pools) {}

QuestsScreenPresenter::~QuestsScreenPresenter() {
    // Moving the pointer out leaves the member null, so a bag that OnStop has already disposed is
    // not disposed again here.
    if (auto bag = std::move(_disposable))
        bag->Dispose();
}

void QuestsScreenPresenter::OnRun(Engine::CancellationToken) {
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    if (_playerInputService)
        _disposable->Add(_playerInputService->BlockInput());
    // Dereferenced without a check, so the screen has to exist before the run.
    QuestsScreen& screen = *Screen();
    // A level without fly-ups still shows its quests.
    Pools::ItemFlyersPool* flyers = nullptr;
    // A pool that cannot be found is reported by an exception; catching it leaves `flyers` null,
    // and Init receives that null.
    try {
        flyers = &_pools.Get<Pools::ItemFlyersPool>();
    } catch (const Engine::InvalidOperationException&) {
    }
    screen.Init(_consumablesData, _consumablesService, _questsService, flyers);
    screen.Run();
    // Both handlers hold a raw `this`, so they go into the bag, which ends them no later than the
    // presenter.
    _disposable->Add(screen.OnClickRewardClaimAsObservable().Subscribe(
        [this](const Quests::QuestsType& type) { _onClickRewardClaim.OnNext(type); }));
    _disposable->Add(screen.OnClickRewardClaimChestAsObservable().Subscribe(
        [this](const Quests::QuestsType& type) { _onClickRewardClaimChest.OnNext(type); }));
}

void QuestsScreenPresenter::OnStop() {
    if (auto bag = std::move(_disposable))
        bag->Dispose();
    if (QuestsScreen* screen = Screen())
        screen->Clear();
}

} // namespace Tarnvale::Gameplay::Ui
