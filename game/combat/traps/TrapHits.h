#pragma once

#include <string>
#include <vector>

#include "game/combat/knockback/IKnockbackConfig.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/traps/TrapConfig.h"

namespace Tarnvale::Gameplay::Combat::TrapHits {

/// The message of a hazard left idle by its authored data: the object, its config id, the field.
inline std::string IdleMessage(const std::string& objectName, const std::string& configId, const std::string& field,
                               const std::string& problem) {
    return "Hazard '" + objectName + "' (config '" + configId + "'): " + field + " " + problem + "; it stays idle.";
}

/// Reads a pulsing hazard's `SawConfig` record and checks its `AttackDelay`: the reason it stays
/// idle (logged), or empty when it may pulse.
std::string ReadPulseConfig(World::WorldObjectFlow& hazard, const std::string& configId, SawConfig& config);

/// Keeps the query's targets in `targets` (so later queries leave them alone) and hits each one
/// that can be hit now through HitFromLevel: the dead and, while input is blocked, everyone are
/// skipped.
template <typename Hits>
void HitAll(const Hits& hits, std::vector<WeaponAttackTarget*>& targets, World::WorldObjectFlow& source, float damage,
            const IKnockbackConfig& knockback) {
    targets.assign(hits.begin(), hits.end());
    for (auto* target : targets)
        if (target && target->CanHit())
            target->HitFromLevel(source, damage, &knockback);
}

} // namespace Tarnvale::Gameplay::Combat::TrapHits
