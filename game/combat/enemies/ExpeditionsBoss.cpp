/*
 * Runs a boss fight from a blocking intro to weapon blows picked by chance. Execute waits for a
 * player flow, plays the intro, locks the target and hands over to EnemyWork. PlayWeaponHit sets
 * the weapon's fixed upgrade level before it starts the matching animation, and ClearWeaponHit
 * ends an attack still in progress. The input and camera services are resolved in OnInit and may
 * be null, in which case the intro leaves out that part.
 */
#include "game/combat/enemies/ExpeditionsBoss.h"

#include "engine/anim/Animator.h"
#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/creatures/CreatureMotion.h"
#include "game/combat/creatures/EnemyView.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/weapons/MeleeWeaponAttack.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/core/services/configs/ConfigJson.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/interaction/cameras/CameraTargetingHandleAsyncExtension.h"
#include "game/interaction/cameras/ICameraTargetingHandle.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/player/PlayerFlow.h"
#include "game/player/input/PlayerInputService.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Combat {

void FromConfigJson(const nlohmann::json& record, EnemyBossConfig& config) {
    Core::ConfigJson::Read(record, "HealthForFirstPhasePercent", config.HealthForFirstPhasePercent);
}

const int ExpeditionsBossAnimations::Intro = Engine::Animator::StringToHash("Intro");
const int ExpeditionsBossAnimations::Attack = Engine::Animator::StringToHash("Attack");
const int ExpeditionsBossAnimations::AttackHeavy = Engine::Animator::StringToHash("AttackHeavy");

void ExpeditionsBossAnimations::PlayBossAttack() {
    ChangeState(Attack, true);
    IsWeaponHit().SetValue(true);
}

void ExpeditionsBossAnimations::PlayBossAttackHeavy() {
    ChangeState(AttackHeavy, true);
    IsWeaponHit().SetValue(true);
}

// Adds no fields to those of EnemyWork: the services and the warning flag are runtime state that
// OnInit sets.
const Engine::FieldList<ExpeditionsBossWork>& ExpeditionsBossWork::Fields() {
    static const Engine::FieldList<ExpeditionsBossWork> fields =
        Engine::FieldList<ExpeditionsBossWork>("ExpeditionsBossWork").Base(EnemyWork::Fields());
    return fields;
}

void ExpeditionsBossWork::OnInit() {
    EnemyWork::OnInit();
    _input = Flow()->TryResolve<Player::PlayerInputService>();
    _cameras = Flow()->TryResolve<Interaction::ICameraTargetingService>();
    _warnedSingleRecord = false;
}

ExpeditionsBossAnimations& ExpeditionsBossWork::BossAnimations() const {
    // A missing view and animations of another type both give null here, so the one check below
    // covers both.
    auto* animations = View() ? dynamic_cast<ExpeditionsBossAnimations*>(View()->Animations()) : nullptr;
    if (!animations)
        throw Engine::InvalidOperationException("The boss '" + Flow()->ObjectName() + "' has no ExpeditionsBossAnimations.");
    return *animations;
}

Engine::Task<> ExpeditionsBossWork::Execute(Engine::CancellationToken ct) {
    Player::PlayerFlow* player = nullptr;
    // The predicate stores what it finds as it tests it, so player is set once the wait ends. The
    // captured reference stays valid across suspensions because the local lives in the coroutine
    // frame.
    co_await Engine::WaitUntil([this, &player] { return (player = WorldObjects().FindFirstOrDefault<Player::PlayerFlow>()) != nullptr; },
                               ct);
    co_await PlayIntro(ct);
    // Set after the intro and before the base work, which therefore starts with its target in
    // place. An intro that throws reaches neither step.
    SetPlayerTarget(player);
    co_await EnemyWork::Execute(ct);
}

Engine::Task<> ExpeditionsBossWork::PlayIntro(Engine::CancellationToken ct) {
    std::shared_ptr<Engine::IDisposable> block = _input ? _input->BlockInput() : nullptr;
    std::shared_ptr<Interaction::ICameraTargetingHandle> handle = _cameras ? _cameras->Enqueue(Flow()->GetTransform()) : nullptr;
    // Both end on every way out: a camera request left open would hold up every later one.
    auto release = [&] {
        // The exchange empties the pointer before the call, so a second release would do nothing.
        if (handle)
            std::exchange(handle, nullptr)->Finish();
        if (block)
            std::exchange(block, nullptr)->Dispose();
    };
    try {
        // Without a camera handle the animation starts at once. With one, input stays blocked for
        // the focus time plus kIntroSeconds.
        if (handle)
            co_await Interaction::CameraTargetingHandleAsyncExtension::WaitForFocusAsync(*handle, ct);
        BossAnimations().PlayBossIntro();
        co_await Engine::Delay(kIntroSeconds, ct);
    } catch (...) {
        // The release has to be a plain call, since C++ does not allow co_await inside a catch
        // handler.
        release();
        throw;
    }
    release();
}

void ExpeditionsBossWork::PlayWeaponHit(const std::vector<WeaponAttackTarget*>& targets, float /*rotationSpeed*/,
                                        bool rotateToTarget) {
    WeaponAttackTarget* target = PickTarget(targets);
    if (rotateToTarget && target) {
        // Only x and z are passed on, so the target's height plays no part in the turn.
        const glm::vec3 at = target->GetTransform()->Position();
        View()->LookAt(at.x, at.z);
    }
    ExpeditionsBossAnimations& animations = BossAnimations();
    Motion()->StopMoveToTarget();
    WeaponFlow* weapon = Weapon();
    const auto& levels = weapon->Config().Upgrade.Levels;
    // Record 1 holds the heavy blow's chance, so fewer than two records leave nothing to roll
    // against.
    if (levels.size() < 2) {
        // No heavy record: normal blows only.
        if (!_warnedSingleRecord) {
            _warnedSingleRecord = true;
            Engine::Log::Warning("The boss '" + Flow()->ObjectName() + "' has a weapon with " + std::to_string(levels.size()) +
                                 " level record(s): it deals normal blows only.");
        }
        weapon->SetFixedUpgradeLevel(0);
        animations.PlayBossAttack();
        return;
    }
    const int chance = levels[1].Chance;
    // A Chance of 30 makes a roll of 29 heavy and a roll of 30 normal. Both branches set the
    // level, because the one fixed for the previous blow would otherwise remain.
    if (Utils::Random::EngineRandom::Range(0, 100) < chance) {
        weapon->SetFixedUpgradeLevel(1);
        animations.PlayBossAttackHeavy();
    } else {
        weapon->SetFixedUpgradeLevel(0);
        animations.PlayBossAttack();
    }
}

void ExpeditionsBossWork::ClearWeaponHit() {
    if (WeaponFlow* weapon = Weapon()) {
        auto* attack = weapon->Get<MeleeWeaponBossAttack>();
        if (!attack)
            throw Engine::InvalidOperationException("boss attack is not found");
        if (attack->IsAttacking())
            attack->EndAttack();
    }
    // The base cleanup runs last, once the boss attack has ended.
    EnemyWork::ClearWeaponHit();
}

} // namespace Tarnvale::Gameplay::Combat
