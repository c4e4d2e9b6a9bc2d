#pragma once

#include "game/presentation/ui/ScreenPresenterBase.h"
#include "game/presentation/upgrades/WeaponUpgradeScreenResult.h"

namespace Tarnvale::Gameplay::Upgrades {

/// Runs the weapon upgrade result: each run fills the view, each stop clears it. The HUD keeps
/// one for the level and opens it at each rise of the weapon's level. The blocker and the weapons
/// outlive the presenter.
class WeaponUpgradeScreenPresenter final : public Ui::ScreenPresenterBase<WeaponUpgradeScreenResult> {
public:
    WeaponUpgradeScreenPresenter(Ui::ScreenFactory& factory, Ui::IPlayerInputBlocker* input,
                                 const IUpgradeResultWeapons& weapons)
        : Ui::ScreenPresenterBase<WeaponUpgradeScreenResult>(factory), _input(input), _weapons(weapons) {}

protected:
    void OnRun(Engine::CancellationToken) override {
        Screen()->Construct(_input, &_weapons);
        Screen()->Run();
    }
    void OnStop() override {
        if (WeaponUpgradeScreenResult* screen = Screen())
            screen->Stop();
    }

private:
    Ui::IPlayerInputBlocker* _input;
    const IUpgradeResultWeapons& _weapons;
};

} // namespace Tarnvale::Gameplay::Upgrades
