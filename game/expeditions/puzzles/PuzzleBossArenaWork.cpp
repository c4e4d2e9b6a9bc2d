/*
 * Drives a boss arena from the closing of its doors to their reopening, as a chain of coroutines.
 * OnInit checks the authored parts and pauses the spawner, and the later steps rely on those
 * checks when they use doors, traps and circles without testing them. Execute then awaits the
 * entrance scene and the fight in turn, so the doors reopen only after the fight step has
 * returned. The trap loop is the exception to this chain: it is started without being awaited and
 * follows the spawner's live state by itself.
 */
#include "game/expeditions/puzzles/PuzzleBossArenaWork.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/ObservableTasks.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/combat/creatures/CreatureMotion.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/enemies/EnemyWork.h"
#include "game/combat/health/Health.h"
#include "game/combat/traps/TrapObjectFlow.h"
#include "game/combat/weapons/WeaponAttackBase.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/expeditions/puzzles/PuzzleWave.h"
#include "game/expeditions/world/ExpeditionCutIn.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/interaction/interactables/SimpleInteractable.h"
#include "game/player/PlayerFlow.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/health/HealthBarPresenter.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/ui/ScreenOpenType.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

// Both triggers are hashed once and shared: the doors take either one, while the lift is only ever
// sent Open.
const int PuzzleBossArenaWork::Open = Engine::Animator::StringToHash("Open");
const int PuzzleBossArenaWork::Close = Engine::Animator::StringToHash("Close");

// Copies the authored values alone: the services and the health bar start empty, so a copy never
// shares a running bar with its source. The copied pointers still name the source's objects until
// OnCopied maps them.
PuzzleBossArenaWork::PuzzleBossArenaWork(const PuzzleBossArenaWork& other)
    : PuzzleWorkBase(other), _arenaInteractable(other._arenaInteractable), _elevatorAnimator(other._elevatorAnimator),
      _elevatorBossAnimator(other._elevatorBossAnimator), _bossSpawner(other._bossSpawner), _camTarget(other._camTarget),
      _disabledObjects(other._disabledObjects), _door01Animator(other._door01Animator), _door02Animator(other._door02Animator),
      _stepBossHealth(other._stepBossHealth), _traps(other._traps), _trapCirle01(other._trapCirle01), _trapCirle02(other._trapCirle02),
      _trapCirlesDelay(other._trapCirlesDelay) {}

// Nothing is checked here; OnInit does that, so the parts have to be set before it runs.
void PuzzleBossArenaWork::SetParts(Parts parts) {
    _arenaInteractable = parts.arenaInteractable;
    _elevatorAnimator = parts.elevatorAnimator;
    _elevatorBossAnimator = parts.elevatorBossAnimator;
    _bossSpawner = parts.bossSpawner;
    _camTarget = parts.camTarget;
    _disabledObjects = std::move(parts.disabledObjects);
    _door01Animator = parts.door01Animator;
    _door02Animator = parts.door02Animator;
    _stepBossHealth = parts.stepBossHealth;
    _traps = std::move(parts.traps);
    _trapCirle01 = parts.trapCirle01;
    _trapCirle02 = parts.trapCirle02;
    _trapCirlesDelay = parts.trapCirlesDelay;
}

void PuzzleBossArenaWork::OnInit() {
    PuzzleWorkBase::OnInit();
    const std::string name = WorkName();
    // Throws, so each check below also guards the code after it: a part that passed can be used
    // without another test.
    auto refuse = [&name](const std::string& what) { throw Engine::InvalidOperationException("Puzzle work '" + name + "': " + what); };
    // A threshold of 0 is never passed: no cut-in, and the doors would stay shut after the boss's death.
    if (!(_stepBossHealth > 0.0f) || _stepBossHealth > 100.0f)
        refuse("_stepBossHealth " + std::to_string(_stepBossHealth) + " is outside (0, 100].");
    // The negated comparison refuses NaN as well as 0 and negative values.
    if (!(_trapCirlesDelay > 0.0f))
        refuse("_trapCirlesDelay needs to be above 0.");
    if (!_bossSpawner)
        refuse("_bossSpawner is missing.");
    // The pause below would be undone by a spawner initialised later.
    if (!_bossSpawner->IsInited())
        refuse("_bossSpawner '" + _bossSpawner->ObjectName() + "' is initialised after the puzzle: give it a lower _order.");
    if (!_door01Animator || !_door02Animator)
        refuse("_door01Animator and _door02Animator are both needed.");
    if (!_trapCirle01 || !_trapCirle02)
        refuse("_trapCirle01 and _trapCirle02 are both needed.");
    // SetTraps calls every entry without a test, so a null one has to stop here. An empty list
    // passes.
    for (size_t i = 0; i < _traps.size(); ++i)
        if (!_traps[i])
            refuse("_traps[" + std::to_string(i) + "] names no trap.");
    _cameraTargetingService = Flow()->TryResolve<Interaction::ICameraTargetingService>();
    _playerInputService = Flow()->TryResolve<Player::PlayerInputService>();
    _world = Flow()->TryResolve<World::WorldObjectsService>();
    // Holds the boss back until Execute lifts the pause after the entrance scene.
    _bossSpawner->Pause(true);
    ShowDisabled(false);
    SetTraps(false);
}

// Also ends the bar of a fight that never reached its own StopHealthBar.
void PuzzleBossArenaWork::OnClear() {
    StopHealthBar();
    _cameraTargetingService.reset();
    _playerInputService.reset();
    _world.reset();
    PuzzleWorkBase::OnClear();
}

// Null entries are skipped because OnInit does not check this list, unlike the traps.
void PuzzleBossArenaWork::ShowDisabled(bool shown) {
    for (auto* object : _disabledObjects)
        if (object)
            object->SetActive(shown);
}

void PuzzleBossArenaWork::SetTraps(bool active) {
    for (auto* trap : _traps)
        trap->SetActive(active);
}

void PuzzleBossArenaWork::DoorsTrigger(int trigger) {
    _door01Animator->SetTrigger(trigger);
    _door02Animator->SetTrigger(trigger);
}

// The member is emptied before Stop runs, so a second call, from the fight's end and then OnClear,
// does nothing.
void PuzzleBossArenaWork::StopHealthBar() {
    if (_healthBar)
        std::exchange(_healthBar, nullptr)->Stop();
}

Engine::Task<> PuzzleBossArenaWork::Execute(Engine::CancellationToken ct) {
    Combat::EnemySpawnerFlow* spawner = _bossSpawner;
    // Leaves before any door or object is touched, so a beaten boss never shuts the player in.
    if (spawner->DiedCount() > 0)
        co_return;
    ShowDisabled(true);
    co_await Engine::NextFrame(ct);
    if (_elevatorBossAnimator)
        _elevatorBossAnimator->SetEnabled(false);
    // Without an interactable the entrance scene starts straight away.
    if (_arenaInteractable)
        co_await Engine::FirstAsync(_arenaInteractable->OnEnterInteractAsObservable(), ct);
    co_await SpawnElevatorExecute(ct);
    spawner->Pause(false);
    co_await Engine::Delay(3.0, ct);
    // A boss beaten within those 3 s comes no more: the fight step finds none and the doors open.
    co_await Engine::WaitUntil([spawner] { return PuzzleWave::HasLive(*spawner) || spawner->IsMaxDiedEnemies(); }, ct);
    co_await WaitBossFight(ct);
    DoorsTrigger(Open);
}

Engine::Task<> PuzzleBossArenaWork::SpawnElevatorExecute(Engine::CancellationToken ct) {
    ExpeditionCutIn block(_playerInputService.get(), nullptr, nullptr);
    DoorsTrigger(Close);
    co_await Engine::Delay(0.5, ct);
    ExpeditionCutIn camera(nullptr, _cameraTargetingService.get(), _camTarget);
    co_await camera.WaitForFocusAsync(ct);
    co_await Engine::Delay(0.5, ct);
    if (_elevatorAnimator)
        _elevatorAnimator->SetTrigger(Open);
    co_await Engine::Delay(2.1, ct);
    ShowDisabled(false);
    camera.Release();
    block.Release();
}

Engine::Task<> PuzzleBossArenaWork::WaitBossFight(Engine::CancellationToken ct) {
    Combat::EnemySpawnerFlow* spawner = _bossSpawner;
    // HasLive is asked first so that front() is not reached when nothing is alive. Only the first
    // object counts as the boss.
    World::WorldObjectFlow* boss = PuzzleWave::HasLive(*spawner) ? spawner->Objects().front() : nullptr;
    Combat::Health* health = boss ? boss->Get<Combat::Health>() : nullptr;
    // Also taken when the boss has no Health. Returning normally lets Execute go on to open the
    // doors.
    if (!health) {
        Engine::Log::Warning("Boss not found");
        co_return;
    }
    // A level without screens (a bare test level) fights without the bar.
    if (auto factory = Flow()->TryResolve<Gameplay::Ui::ScreenFactory>()) {
        _healthBar = std::make_shared<Gameplay::Ui::HealthBarPresenter>(*factory, *health);
        _healthBar->RunAsync(Gameplay::Ui::ScreenOpenType::Auto, ct).Forget();
    }
    // Turns percent into a fraction: 50 gives 0.5. The test is strict, so with a maximum of 200
    // the boss at 100 does not pass yet, but at 99 (0.495) it does.
    const float threshold = _stepBossHealth / 100.0f;
    // Death passes this test too, since 0 is below every threshold OnInit accepts. The check after
    // it then skips the cut-in for a boss killed by one large hit.
    co_await Engine::WaitUntil([health, threshold] { return health->HealthProp().Value() / health->MaxHealth() < threshold; }, ct);
    if (health->HealthProp().Value() > 0.0f) {
        auto* work = boss->Get<Combat::EnemyWork>();
        Player::PlayerFlow* player = _world ? _world->FindFirstOrDefault<Player::PlayerFlow>() : nullptr;
        Combat::WeaponAttackBase* attack = nullptr;
        // The boss and its attack are paused before the walk home begins, and both are resumed
        // only after the cut-in.
        if (work) {
            work->Pause(true);
            if (Combat::WeaponFlow* weapon = work->Weapon())
                attack = weapon->Get<Combat::WeaponAttackBase>();
        }
        if (attack)
            attack->PauseAttack();
        {
            // The braces bound this cut-in: it covers the walk, the focus and the first 2 s of the
            // traps, and is gone before the boss resumes.
            ExpeditionCutIn cutIn(_playerInputService.get(), _cameraTargetingService.get(), _camTarget);
            if (work) {
                Engine::Transform* home = spawner->GetTransform();
                // The number identifies this walk, so the wait can tell it from a later move; 0
                // ends the wait at once.
                const std::uint64_t walk = work->Walk(home->Position(), home->Forward(), nullptr, 0.0f);
                // Ends too when the walk is stopped or the boss dies on the way.
                co_await Engine::WaitUntil(
                    [work, walk, health] {
                        return walk == 0 || work->FinishWalk(walk) || work->Motion()->MoveInFlight() != walk ||
                               health->HealthProp().Value() <= 0.0f;
                    },
                    ct);
            }
            co_await cutIn.WaitForFocusAsync(ct);
            // Not awaited, because the loop has to outlast the cut-in and run on through the rest
            // of the fight.
            WorkTraps(ct).Forget();
            co_await Engine::Delay(2.0, ct);
        }
        co_await Engine::Delay(0.5, ct);
        // The leftover move is stopped while the boss is still paused; the player becomes its
        // target only after the pause is lifted.
        if (work) {
            work->StopMoveToTarget(true);
            work->Pause(false);
            work->SetPlayerTarget(player);
        }
        if (attack)
            attack->ResumeAttack();
    }
    co_await Engine::WaitUntil([spawner] { return !PuzzleWave::HasLive(*spawner); }, ct);
    // At once: the circles' loop would see the removal only after its delay, and the work's end
    // may cancel it before then.
    SetTraps(false);
    StopHealthBar();
}

// Sends the circles a quarter turn in opposite directions, then waits, for as long as the boss
// lives. The angle is read afresh each round, so turns add up: 0, 90, 180. With a delay of 2 s a
// circle turns for 0.5 s and rests for 1.5 s; a delay under kQuarterTurnSeconds would start the
// next turn from an unfinished one.
Engine::Task<> PuzzleBossArenaWork::WorkTraps(Engine::CancellationToken ct) {
    SetTraps(true);
    Combat::EnemySpawnerFlow* spawner = _bossSpawner;
    while (!ct.IsCancellationRequested() && PuzzleWave::HasLive(*spawner)) {
        for (auto [circle, turn] : {std::pair{_trapCirle01, 90.0f}, std::pair{_trapCirle02, -90.0f}}) {
            const glm::vec3 euler = circle->EulerAngles();
            Engine::Tweens::LocalRotate(circle, {euler.x, euler.y + turn, euler.z}, kQuarterTurnSeconds, Engine::RotateMode::Fast)
                .SetEase(Engine::Ease::InCubic)
                .SetId(circle);
        }
        co_await Engine::Delay(_trapCirlesDelay, ct);
    }
    SetTraps(false);
}

// Sends the lift the same trigger as the entrance scene, but leaves the camera, input and spawner
// alone.
void PuzzleBossArenaWork::Result() {
    SetTraps(false);
    if (_elevatorAnimator)
        _elevatorAnimator->SetTrigger(Open);
}

// Points the copy at its own objects instead of the source's. Each pointer field needs a line
// here, including the entries of both lists; plain numbers need none.
void PuzzleBossArenaWork::OnCopied(const Engine::CopyMap& map) {
    PuzzleWorkBase::OnCopied(map);
    _arenaInteractable = map.MapAs(_arenaInteractable);
    _elevatorAnimator = map.MapAs(_elevatorAnimator);
    _elevatorBossAnimator = map.MapAs(_elevatorBossAnimator);
    _bossSpawner = map.MapAs(_bossSpawner);
    _camTarget = map.MapAs(_camTarget);
    for (auto*& object : _disabledObjects)
        object = map.MapAs(object);
    _door01Animator = map.MapAs(_door01Animator);
    _door02Animator = map.MapAs(_door02Animator);
    for (auto*& trap : _traps)
        trap = map.MapAs(trap);
    _trapCirle01 = map.MapAs(_trapCirle01);
    _trapCirle02 = map.MapAs(_trapCirle02);
}

// The list is built on the first call and then reused. A new authored field belongs here, in the
// copy constructor and, if it is a pointer, in OnCopied.
const Engine::FieldList<PuzzleBossArenaWork>& PuzzleBossArenaWork::Fields() {
    using F = PuzzleBossArenaWork;
    static const Engine::FieldList<F> fields = Engine::FieldList<F>("PuzzleBossArenaWork")
                                                   .Base(PuzzleWorkBase::Fields())
                                                   .Field("_arenaInteractable", &F::_arenaInteractable)
                                                   .Field("_elevatorAnimator", &F::_elevatorAnimator)
                                                   .Field("_elevatorBossAnimator", &F::_elevatorBossAnimator)
                                                   .Field("_bossSpawner", &F::_bossSpawner)
                                                   .Field("_camTarget", &F::_camTarget)
                                                   .Field("_disabledObjects", &F::_disabledObjects)
                                                   .Field("_door01Animator", &F::_door01Animator)
                                                   .Field("_door02Animator", &F::_door02Animator)
                                                   .Field("_stepBossHealth", &F::_stepBossHealth)
                                                   .Field("_traps", &F::_traps)
                                                   .Field("_trapCirle01", &F::_trapCirle01)
                                                   .Field("_trapCirle02", &F::_trapCirle02)
                                                   .Field("_trapCirlesDelay", &F::_trapCirlesDelay);
    return fields;
}

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
