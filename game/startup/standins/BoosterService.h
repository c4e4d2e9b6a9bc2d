#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/combat/weapons/IDamageBooster.h"
#include "game/startup/standins/StandinService.h"
#include "game/world/ISpeedBooster.h"

namespace Tarnvale::Standins {

/// Least form of the boosters: the speed booster never runs.
class BoosterService : public StandinService, public World::ISpeedBooster {
public:
    using Interfaces = Engine::Interfaces<World::ISpeedBooster>;
    using Inject = Engine::Inject<StandinCallLog>;
    explicit BoosterService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "BoosterService") {}
    void Init() { Record("Init"); }
    void Run() { Record("Run"); }
    float GetSpeedBoost() const override { return 1.0f; }
};

/// Least form of the weapon-damage booster: never active, every weapon hits at 1.
class DamageBooster final : public Gameplay::Combat::IDamageBooster {
public:
    int GetDamageBoost(const World::WorldObjectId* /*weaponTypeId*/) const override { return 1; }
};

} // namespace Tarnvale::Standins
