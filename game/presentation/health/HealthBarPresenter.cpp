/*
 * Pushes a fighter's health and shield into the bar on the screen. Each subscription pairs its own
 * new value with the other's current one, so every redraw carries both.
 */
#include "game/presentation/health/HealthBarPresenter.h"

#include "game/presentation/health/HealthBarView.h"
#include "game/presentation/health/IHealthSource.h"

namespace Tarnvale::Gameplay::Ui {

HealthBarPresenter::~HealthBarPresenter() {
    if (_disposable)
        _disposable->Dispose();
}

void HealthBarPresenter::OnRun(Engine::CancellationToken) {
    // Puts the process bars level with the fills first, so the replays below don't animate from
    // the values of an earlier run.
    Draw(_health.HealthProp().Value(), _health.ShieldProp().Value(), false);
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    // Both replay their value on subscription, so the amount shows from the first frame.
    _disposable->Add(
        _health.HealthProp().Subscribe([this](float health) { Draw(health, _health.ShieldProp().Value(), true); }));
    _disposable->Add(
        _health.ShieldProp().Subscribe([this](float shield) { Draw(_health.HealthProp().Value(), shield, true); }));
}

void HealthBarPresenter::OnStop() {
    // The move leaves the member null, so the destructor doesn't dispose the bag a second time.
    if (auto bag = std::move(_disposable))
        bag->Dispose();
}

void HealthBarPresenter::Draw(float health, float shield, bool animated) {
    HealthBarScreen* screen = Screen();
    if (HealthBarView* view = screen ? screen->View() : nullptr)
        view->SetHealth(health, shield, _health.MaxHealth(), _health.MaxShield(), animated, animated);
}

} // namespace Tarnvale::Gameplay::Ui
