#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/buildings/boosters/BoosterArgs.h"

namespace Tarnvale::Gameplay::Buildings {

/// Level object scope of every base and expedition level: one BoosterService over the three
/// authored records, under itself, the speed and the damage booster interfaces, disposed with the
/// scope.
class BoosterInstaller : public Engine::ComponentInstaller {
public:
    BoosterInstaller() = default;
    BoosterInstaller(const BoosterInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;

    /// Authoring, for levels made by code.
    void Set(DamageBoosterArgs damage, SpeedUpBoosterArgs speedUp, ShieldBoosterArgs shield) {
        _damageBoosterArgs = std::move(damage);
        _speedUpBoosterArgs = std::move(speedUp);
        _shieldBoosterArgs = std::move(shield);
    }

    static const Engine::FieldList<BoosterInstaller>& Fields();

private:
    DamageBoosterArgs _damageBoosterArgs;
    SpeedUpBoosterArgs _speedUpBoosterArgs;
    ShieldBoosterArgs _shieldBoosterArgs;
};

} // namespace Tarnvale::Gameplay::Buildings
