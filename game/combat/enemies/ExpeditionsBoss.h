#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "game/combat/creatures/EnemyAnimations.h"
#include "game/combat/enemies/EnemyWork.h"

namespace Tarnvale::Gameplay::Interaction {
class ICameraTargetingService;
}
namespace Tarnvale::Gameplay::Player {
class PlayerInputService;
}

namespace Tarnvale::Gameplay::Combat {

/// The boss's config record, read by its config id; the boss zone reads it for the fight's phases.
struct EnemyBossConfig {
    /// The first phase starts once the boss's health falls below this percentage of its maximum.
    int HealthForFirstPhasePercent = 0;
};

void FromConfigJson(const nlohmann::json& record, EnemyBossConfig& config);

/// The boss's animations: its intro and its normal and heavy blows, each restarted when asked again.
class ExpeditionsBossAnimations : public Interaction::CreatureAnimations {
public:
    static const int Intro;
    static const int Attack;
    static const int AttackHeavy;

    ExpeditionsBossAnimations() = default;
    ExpeditionsBossAnimations(const ExpeditionsBossAnimations& other) = default;

    void PlayBossIntro() { ChangeState(Intro, true); }
    void PlayBossAttack();
    void PlayBossAttackHeavy();
};

/// The expedition boss's work: an intro (the player's input blocked and the camera on the boss for
/// its intro animation), then a fight locked onto the player for good, each blow normal (weapon
/// level record 0) or heavy (record 1, the strip) at random by record 1's Chance.
class ExpeditionsBossWork : public EnemyWork {
public:
    static constexpr float kIntroSeconds = 3;

    ExpeditionsBossWork() = default;
    ExpeditionsBossWork(const ExpeditionsBossWork& other) : EnemyWork(other) {}

    Engine::Task<> Execute(Engine::CancellationToken ct) override;
    /// Holds an input block and a camera request on the boss for the intro; both end on every
    /// exit of the intro, a cancelled or failed one included.
    Engine::Task<> PlayIntro(Engine::CancellationToken ct);
    /// Throws InvalidOperationException when the animations are not the boss's.
    void PlayWeaponHit(const std::vector<WeaponAttackTarget*>& targets, float rotationSpeed, bool rotateToTarget) override;
    /// Ends a strip attack in progress (hiding the strip); throws "boss attack is not found" for a
    /// weapon without a boss attack.
    void ClearWeaponHit() override;

    static const Engine::FieldList<ExpeditionsBossWork>& Fields();

protected:
    void OnInit() override;

private:
    ExpeditionsBossAnimations& BossAnimations() const;

    std::shared_ptr<Player::PlayerInputService> _input;
    std::shared_ptr<Interaction::ICameraTargetingService> _cameras;
    bool _warnedSingleRecord = false;
};

} // namespace Tarnvale::Gameplay::Combat
