/*
 * Runs one puzzle step in which scene objects vanish on camera and a spawner's enemies then have
 * to be cleared. OnInit checks the spawner and fetches the services, and the methods after it
 * dereference that spawner directly, so OnInit must come first. Execute plays the step live, while
 * Result applies its outcome with no camera and no waiting. Both bring the spawner in before
 * sending enemies to their posts, through the shared PuzzleWave helpers.
 */
#include "game/expeditions/puzzles/PuzzleLaserGeneratorWork.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/enemies/EnemyWork.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/expeditions/puzzles/PuzzleWave.h"
#include "game/expeditions/world/ExpeditionCutIn.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/player/input/PlayerInputService.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

// The copied pointers still refer to the source's objects until OnCopied remaps them. The three
// services are left empty, since OnInit resolves them for each instance.
PuzzleLaserGeneratorWork::PuzzleLaserGeneratorWork(const PuzzleLaserGeneratorWork& other)
    : PuzzleWorkBase(other), _disabledSceneObjects(other._disabledSceneObjects), _camTarget01(other._camTarget01),
      _camTarget02(other._camTarget02), _enemySpawner(other._enemySpawner), _enemyMovePoints(other._enemyMovePoints) {}

void PuzzleLaserGeneratorWork::SetParts(Parts parts) {
    _disabledSceneObjects = std::move(parts.disabledSceneObjects);
    _camTarget01 = parts.camTarget01;
    _camTarget02 = parts.camTarget02;
    _enemySpawner = parts.enemySpawner;
    _enemyMovePoints = std::move(parts.enemyMovePoints);
}

void PuzzleLaserGeneratorWork::OnInit() {
    PuzzleWorkBase::OnInit();
    if (!_enemySpawner)
        throw Engine::InvalidOperationException("Puzzle work '" + WorkName() + "' has no _enemySpawner.");
    _cameraTargetingService = Flow()->TryResolve<Interaction::ICameraTargetingService>();
    _playerInputService = Flow()->TryResolve<Player::PlayerInputService>();
    _world = Flow()->TryResolve<World::WorldObjectsService>();
}

void PuzzleLaserGeneratorWork::OnClear() {
    _cameraTargetingService.reset();
    _playerInputService.reset();
    _world.reset();
    PuzzleWorkBase::OnClear();
}

// Dereferences the spawner, so it relies on the check in OnInit.
bool PuzzleLaserGeneratorWork::SpawnerExhausted() const { return PuzzleWave::Exhausted(*_enemySpawner); }

void PuzzleLaserGeneratorWork::BringInSpawner() { PuzzleWave::BringIn(_world.get(), *_enemySpawner); }

void PuzzleLaserGeneratorWork::SendToPosts() { PuzzleWave::SendToPoints(*_enemySpawner, _enemyMovePoints, WorkName()); }

Engine::Task<> PuzzleLaserGeneratorWork::Execute(Engine::CancellationToken ct) {
    Combat::EnemySpawnerFlow* spawner = _enemySpawner;
    BringInSpawner();
    {
        // Gets the input service but no camera, and its scope encloses both camera cut-ins, so
        // input stays blocked across the switch between them.
        ExpeditionCutIn block(_playerInputService.get(), nullptr, nullptr);
        {
            // The inner scope ends this cut-in before the second one is created, so the two never
            // hold the camera together.
            ExpeditionCutIn first(nullptr, _cameraTargetingService.get(), _camTarget01);
            co_await first.WaitForFocusAsync(ct);
            co_await Engine::Delay(0.5, ct);
            // The objects go off 0.5 s after the camera has focused and the shot stays 1.0 s more,
            // so the change is seen on screen.
            for (auto* object : _disabledSceneObjects)
                if (object)
                    object->SetActive(false);
            co_await Engine::Delay(1.0, ct);
        }
        ExpeditionCutIn second(nullptr, _cameraTargetingService.get(), _camTarget02);
        co_await second.WaitForFocusAsync(ct);
        co_await Engine::Delay(0.5, ct);
        // A spawner whose lifetime limit was reached in an earlier visit spawns no guard again.
        co_await Engine::WaitUntil([this, spawner] { return !spawner->Objects().empty() || SpawnerExhausted(); }, ct);
        // False when the wait ended through exhaustion alone; the walk and its 5.5 s shot are then
        // skipped.
        if (!spawner->Objects().empty()) {
            co_await Engine::NextFrame(ct);
            SendToPosts();
            co_await Engine::Delay(5.5, ct);
        }
    }
    // Waits outside the block, with input and camera released, so the player can fight. An already
    // empty list lets the step finish.
    co_await Engine::WaitUntil([spawner] { return spawner->Objects().empty(); }, ct);
}

void PuzzleLaserGeneratorWork::Result() {
    for (auto* object : _disabledSceneObjects)
        if (object)
            object->SetActive(false);
    BringInSpawner();
    SendToPosts();
}

void PuzzleLaserGeneratorWork::OnCopied(const Engine::CopyMap& map) {
    PuzzleWorkBase::OnCopied(map);
    // Each reference is swapped for its counterpart in the map, so a copied puzzle acts on its own
    // objects and spawner.
    for (auto*& object : _disabledSceneObjects)
        object = map.MapAs(object);
    _camTarget01 = map.MapAs(_camTarget01);
    _camTarget02 = map.MapAs(_camTarget02);
    _enemySpawner = map.MapAs(_enemySpawner);
    for (auto*& post : _enemyMovePoints)
        post = map.MapAs(post);
}

const Engine::FieldList<PuzzleLaserGeneratorWork>& PuzzleLaserGeneratorWork::Fields() {
    using F = PuzzleLaserGeneratorWork;
    // Built once, on the first call. Services are not listed because they are resolved at run
    // time.
    static const Engine::FieldList<F> fields = Engine::FieldList<F>("PuzzleLaserGeneratorWork")
                                                   .Base(PuzzleWorkBase::Fields())
                                                   .Field("_disabledSceneObjects", &F::_disabledSceneObjects)
                                                   .Field("_camTarget01", &F::_camTarget01)
                                                   .Field("_camTarget02", &F::_camTarget02)
                                                   .Field("_enemySpawner", &F::_enemySpawner)
                                                   .Field("_enemyMovePoints", &F::_enemyMovePoints);
    return fields;
}

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
