/*
 * Plays level cutscenes by switching on a director's object, waiting for its duration and undoing
 * the changes afterwards. RunAsync and RunGoingExpeditionsCutscene both go through
 * PlayCutsceneAsync, which checks the storage, calls PlayCutscene and then saves. Cleanup sits in
 * the destructors of small local structs, so it also runs when a play throws or is cancelled.
 * _cheatTcs links the level's token with CheatCancel, and its state decides whether a cancelled
 * play counts as played.
 */
#include "game/progression/cutscenes/CutsceneService.h"

#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Handle.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/timeline/PlayableDirector.h"
#include "game/interaction/cameras/CameraProvider.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/PersistentObject.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/player/views/PlayerAnimations.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Cutscene {

namespace {

/// Puts back what one play changed, however the play ends: the director off, the carried
/// interaction object parked, the hidden objects on, the clock back. It holds handles: a level
/// stopped mid-play frees its objects before the cancelled play unwinds.
struct PlayRestore {
    Engine::Handle<Engine::PlayableDirector> director;
    std::vector<Engine::Handle<Engine::GameObject>> deactivated;
    Engine::Handle<World::WorldObjectFlow> interaction;
    // Stays empty when the interaction object had no parent, and the destructor then passes null
    // to SetParent.
    Engine::Handle<Engine::Transform> interactionParent;
    bool inPause = false;

    // Every handle is resolved again here, and those that were never filled or whose object is
    // gone are skipped. A play that fails halfway therefore undoes only the steps it had reached.
    ~PlayRestore() {
        if (auto* played = director.Get()) {
            played->Stop();
            played->GetGameObject()->SetActive(false);
        }
        if (auto* carried = interaction.Get()) {
            carried->GetTransform()->SetParent(interactionParent.Get());
            carried->GetTransform()->SetPosition(glm::vec3(1000.0f));
            carried->Stop();
        }
        for (const auto& handle : deactivated)
            if (auto* object = handle.Get())
                object->SetActive(true);
        if (inPause) {
            if (auto* loop = Engine::PlayerLoop::Current())
                loop->SetTimeScale(1.0f);
            if (auto* played = director.Get())
                played->SetTimeUpdateMode(Engine::DirectorUpdateMode::GameTime);
        }
    }
};

/// Undoes a start cutscene's sky, camera brain and hidden weapon, however its play ends.
struct StartRestore {
    Engine::Handle<Engine::CameraBrain> brain;
    // Points at the service's own _initSkybox, so the service has to outlive the play.
    const std::shared_ptr<Engine::Material>* initSkybox = nullptr;
    Engine::Handle<World::WorldObjectFlow> weaponCollect;

    ~StartRestore() {
        if (auto* held = brain.Get())
            held->SetEnabled(true);
        if (initSkybox && *initSkybox)
            Engine::RenderSettings::SetSkybox(*initSkybox);
        if (auto* weapon = weaponCollect.Get())
            weapon->GetGameObject()->SetActive(true);
    }
};

/// Clears the in-progress flag on every way out of a play.
struct ProgressReset {
    bool& flag;
    ~ProgressReset() { flag = false; }
};

} // namespace

CutsceneService::CutsceneService(std::shared_ptr<Persistence::LevelPersistenceService> levelPersistenceService,
                                 std::shared_ptr<World::WorldObjectsService> world,
                                 std::shared_ptr<Gameplay::Interaction::CameraProvider> cameraProvider,
                                 std::shared_ptr<Gameplay::Interaction::ICameraTargetingService> cameraTargetingService,
                                 CutsceneArgs args)
    : _args(std::move(args)), _levelPersistenceService(std::move(levelPersistenceService)), _world(std::move(world)),
      _cameraProvider(std::move(cameraProvider)), _cameraTargetingService(std::move(cameraTargetingService)),
      _initSkybox(Engine::RenderSettings::Skybox()) {}

CutsceneService::~CutsceneService() {
    if (_cheatTcs)
        _cheatTcs->Dispose();
}

Engine::Task<> CutsceneService::RunAsync(Engine::CancellationToken ct) {
    // A repeated run replaces the source, so the earlier one is disposed before emplace overwrites
    // it.
    if (_cheatTcs)
        _cheatTcs->Dispose();
    // Cancelled by either the level's token or CheatCancel. The plays wait on this linked token,
    // while the loop below tests ct alone, and that is how it tells a skip from the level's end.
    _cheatTcs.emplace(Engine::CancellationTokenSource::CreateLinkedTokenSource(ct, Engine::CancellationToken()));
    const Engine::CancellationToken linked = _cheatTcs->Token();

    for (const CutsceneInfo& info : _args.StartCutsceneInfos()) {
        // Declared inside the loop so that one cutscene's sky, camera and weapon changes are
        // undone before the next one makes its own.
        StartRestore restore;
        restore.initSkybox = &_initSkybox;
        _startCutsceneWeaponCollect = _args.StartCutsceneWeaponCollectId() && _world
                                          ? _world->GetObject(*_args.StartCutsceneWeaponCollectId())
                                          : nullptr;
        if (_startCutsceneWeaponCollect) {
            _startCutsceneWeaponCollect->GetGameObject()->SetActive(false);
            restore.weaponCollect = _startCutsceneWeaponCollect->GetHandleAs<World::WorldObjectFlow>();
        }
        if (info.SkyBox)
            Engine::RenderSettings::SetSkybox(info.SkyBox);
        if (info.DisableGameCameraBrain && _cameraProvider && _cameraProvider->GameCamera())
            if (auto* brain = _cameraProvider->GameCamera()->GetGameObject()->GetComponent<Engine::CameraBrain>()) {
                brain->SetEnabled(false);
                restore.brain = brain->GetHandleAs<Engine::CameraBrain>();
            }
        // Tested after the restore is filled, so the throw also puts back the sky, the camera
        // brain and the weapon.
        if (!info.Id)
            throw Engine::InvalidOperationException("CutsceneService: a start cutscene has no id.");
        // Suppose CheatCancel comes during the first of three start cutscenes. That play returns
        // normally and is saved unless DontSave is set, ct is not cancelled, so the loop goes on,
        // and the other two meet an already cancelled token and end the same way.
        co_await PlayCutsceneAsync(info.Id->Id(), linked, info.DontSave, false);
        // A level ended mid-cutscene counts it as played but starts nothing more of the level.
        ct.ThrowIfCancellationRequested();
    }
    RunZoneRoofs(linked).Forget();
}

Engine::Task<> CutsceneService::RunZoneRoofs(Engine::CancellationToken ct) {
    co_await Engine::Yield(ct);
    World::WorldObjectFlow* roofs = _args.ZoneRoofs;
    if (!roofs)
        co_return;
    roofs->GetGameObject()->SetActive(true);
    co_await Engine::Yield(ct);
    _world->AddObject(*roofs);
    _world->RunObject(*roofs);
}

Engine::Task<> CutsceneService::PlayCutsceneAsync(const Persistence::PersistenceId& cutsceneId,
                                                  Engine::CancellationToken ct, bool dontSave, bool inPause) {
    // The parameter is a reference, and a coroutine keeps only the reference across a suspension.
    // The local copy keeps the id valid for Save after the play.
    const Persistence::PersistenceId id = cutsceneId;
    _cutSceneInProgress = true;
    {
        // The inner block ends before Save, so the flag is already false when the record is
        // written. It is also cleared on the early return and when the play throws, in which case
        // Save is not reached.
        const ProgressReset reset{_cutSceneInProgress};
        std::shared_ptr<Persistence::PersistentObject> saved;
        // The presence of an object under the id is what decides; the component's value is not
        // read.
        if (_levelPersistenceService->TryGet(id, saved)) {
            saved->GetOrAdd<Persistence::CutscenePersistentComponent>();
            co_return;
        }
        co_await PlayCutscene(id, ct, inPause);
    }
    if (!dontSave)
        Save(id);
}

Engine::Task<> CutsceneService::PlayCutscene(const Persistence::PersistenceId& cutsceneId, Engine::CancellationToken ct,
                                             bool inPause) {
    // Points into _args, which the service owns and does not change, so it stays valid across the
    // wait below.
    const CutsceneInfo* info = _args.GetCutsceneInfo(cutsceneId);
    if (!info)
        throw Engine::ArgumentException("CutsceneService: no cutscene is listed under id " +
                                        cutsceneId.GetGuid().ToString() + ".");
    Engine::PlayableDirector* director = info->Cutscene;
    if (!director)
        throw Engine::InvalidOperationException("CutsceneService: the cutscene " + cutsceneId.GetGuid().ToString() +
                                                " has no director.");

    // Created after the checks above, so a bad id or a missing director throws with nothing to
    // undo. Each change below is noted here before it is made.
    PlayRestore restore;
    restore.inPause = inPause;
    if (inPause) {
        if (auto* loop = Engine::PlayerLoop::Current())
            loop->SetTimeScale(0.0f);
        // With the time scale at zero, a director on game time would stand still. The delay below
        // switches to unscaled time for the same reason.
        director->SetTimeUpdateMode(Engine::DirectorUpdateMode::UnscaledGameTime);
    }
    auto* provider = director->GetGameObject()->GetComponentInChildren<Gameplay::Player::PlayerAnimatorProvider>(true);
    if (World::WorldObjectFlow* interaction = _args.CutSceneInteraction; interaction && provider) {
        restore.interaction = interaction->GetHandleAs<World::WorldObjectFlow>();
        if (Engine::Transform* parent = interaction->GetTransform()->Parent())
            restore.interactionParent = parent->GetHandleAs<Engine::Transform>();
        // Joining the parent and zeroing the local position puts the interaction object exactly at
        // the animator provider's origin.
        interaction->GetTransform()->SetParent(provider->GetTransform(), false);
        interaction->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
        interaction->RunAsync().Forget();
    }
    restore.deactivated.reserve(info->ObjectsDeactivate.size());
    for (auto* object : info->ObjectsDeactivate)
        if (object) {
            restore.deactivated.push_back(object->GetHandle());
            object->SetActive(false);
        }
    restore.director = director->GetHandleAs<Engine::PlayableDirector>();
    director->GetGameObject()->SetActive(true);
    director->Play();

    try {
        // The end comes from the authored duration, not from a signal of the director.
        co_await Engine::Delay(director->Duration(),
                               inPause ? Engine::DelayType::UnscaledDeltaTime : Engine::DelayType::DeltaTime, ct);
    } catch (const Engine::OperationCanceledException&) {
        // The linked source also reports a cancelled level token, so both cases are swallowed and
        // the caller goes on to save. A cancellation from an unrelated token is rethrown, which
        // skips the save.
        if (!_cheatTcs || !_cheatTcs->IsCancellationRequested())
            throw;
        // Ended by the debug panel or the level's end: counts as played.
    }
}

Engine::Task<> CutsceneService::RunGoingExpeditionsCutscene(Engine::CancellationToken ct) {
    const auto& going = _args.CutsceneGoingExpeditions;
    if (!going.CutSceneId)
        co_return;
    const Persistence::PersistenceId id = going.CutSceneId->Id();
    // Checked before the camera request, so a cutscene already played does not move the camera
    // either.
    if (Persistence::PersistenceServiceExtension::Has(*_levelPersistenceService, id))
        co_return;
    // The level is left right after this, so the request is never finished.
    (void)_cameraTargetingService->Enqueue(going.CutSceneTarget);
    co_await _cameraTargetingService->WaitForRunningTargetFocusAsync(ct);
    co_await PlayCutsceneAsync(id, ct, false, false);
}

// Creates the object that PlayCutsceneAsync looks for, which makes later plays of this id return
// early. PlayCutsceneAsync calls it only after finding no object under the id.
void CutsceneService::Save(const Persistence::PersistenceId& cutsceneId) {
    auto object = _levelPersistenceService->Create(cutsceneId);
    object->Add<Persistence::CutscenePersistentComponent>()->SetValue(true);
}

// Reaches only work waiting on the linked token. A cutscene started elsewhere with its own token
// keeps running.
void CutsceneService::CheatCancel() {
    if (_cheatTcs && !_cheatTcs->IsDisposed())
        _cheatTcs->Cancel();
}

} // namespace Tarnvale::Cutscene
