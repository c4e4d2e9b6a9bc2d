/*
 * Wraps one run of the rating screen: OnRun blocks input and sets the screen going, and OnStop
 * clears the screen, then disposes the bag that holds the input block.
 */
#include "game/presentation/ads/RateUsPresenter.h"

#include <utility>

#include "game/consumables/ConsumablesData.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"

namespace Tarnvale::Gameplay::Ui::Ads {

RateUsPresenter::RateUsPresenter(Services::Ratings::IRateUsService& rateUsService,
                                 std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> consumablesData,
                                 ::Tarnvale::Consumables::ConsumablesService& consumablesService, ScreenFactory& factory,
                                 IPlayerInputBlocker* playerInput)
    : ScreenPresenterBase(factory), _rateUsService(rateUsService), _consumablesData(std::move(consumablesData)),
      _consumablesService(consumablesService), _playerInput(playerInput) {}

void RateUsPresenter::OnRun(Engine::CancellationToken) {
    _disposables = std::make_shared<Engine::CompositeDisposable>();
    RateUsScreen& screen = *Screen();
    // Init has to come first, because the screen's Run throws without the service and the ledger.
    screen.Init(_rateUsService, _consumablesData, _consumablesService);
    if (_playerInput)
        _disposables->Add(_playerInput->BlockInput());
    screen.Run();
}

void RateUsPresenter::OnStop() {
    if (RateUsScreen* screen = Screen())
        screen->Clear();
    // Moving the bag out leaves the member null, so a second stop has nothing to dispose.
    if (auto bag = std::move(_disposables))
        bag->Dispose();
}

} // namespace Tarnvale::Gameplay::Ui::Ads
