#pragma once

#include <memory>

#include "engine/rx/CompositeDisposable.h"
#include "game/presentation/health/HealthBarScreen.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Tarnvale::Gameplay::Ui {

class IHealthSource;

/// Runs the boss health screen over a fighter's health: the run draws the current values at once
/// (no animation, no amount), then every health or shield value redraws animated with the amount.
/// The source outlives the presenter's runs; stopping ends both subscriptions.
class HealthBarPresenter : public ScreenPresenterBase<HealthBarScreen> {
public:
    HealthBarPresenter(ScreenFactory& factory, const IHealthSource& health) : ScreenPresenterBase(factory), _health(health) {}
    ~HealthBarPresenter() override;

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    void Draw(float health, float shield, bool animated);

    const IHealthSource& _health;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
};

} // namespace Tarnvale::Gameplay::Ui
