#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/presentation/ads/RateUsScreen.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables

namespace Tarnvale::Services::Ratings {
class IRateUsService;
}

namespace Tarnvale::Gameplay::Ui {
class IPlayerInputBlocker;
}

namespace Tarnvale::Gameplay::Ui::Ads {

/// Runs the "rate_us" screen for the prompt: the player's input stays blocked from the run to
/// the stop. The service, the ledger, the factory and the input blocker (may be null: nothing is
/// blocked) outlive the presenter. Main thread.
class RateUsPresenter : public ScreenPresenterBase<RateUsScreen> {
public:
    RateUsPresenter(Services::Ratings::IRateUsService& rateUsService,
                    std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> consumablesData,
                    ::Tarnvale::Consumables::ConsumablesService& consumablesService, ScreenFactory& factory,
                    IPlayerInputBlocker* playerInput);

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    Services::Ratings::IRateUsService& _rateUsService;
    std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> _consumablesData;
    ::Tarnvale::Consumables::ConsumablesService& _consumablesService;
    IPlayerInputBlocker* _playerInput;
    std::shared_ptr<Engine::CompositeDisposable> _disposables;
};

} // namespace Tarnvale::Gameplay::Ui::Ads
