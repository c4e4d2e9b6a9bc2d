#pragma once

#include <memory>
#include <optional>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/di/Inject.h"
#include "game/buildings/exits/IExitServices.h"
#include "game/expeditions/IExpeditionLevels.h"
#include "game/progression/IStartCutscenes.h"
#include "game/progression/cutscenes/CutsceneArgs.h"

namespace Engine {
class Material;
}
namespace Tarnvale::Persistence {
class LevelPersistenceService;
class PersistenceId;
} // namespace Tarnvale::Persistence
namespace Tarnvale::World {
class WorldObjectFlow;
class WorldObjectsService;
} // namespace Tarnvale::World
namespace Tarnvale::Gameplay::Interaction {
class CameraProvider;
class ICameraTargetingService;
} // namespace Tarnvale::Gameplay::Interaction

namespace Tarnvale::Cutscene {

/// The level's timeline cutscenes: the start cutscenes once per save before anything else of the
/// level runs (then the zone roofs), any listed cutscene by id, and the way to the expeditions. A
/// cutscene counts as played once the level storage holds an object under its id. Main thread.
class CutsceneService : public Gameplay::Expeditions::IExpeditionsCutscene,
                        public Gameplay::Buildings::IBuildingCutscenes,
                        public Gameplay::Tutorial::IStartCutscenes {
public:
    using Inject = Engine::Inject<Persistence::LevelPersistenceService, World::WorldObjectsService,
                                  Gameplay::Interaction::CameraProvider, Gameplay::Interaction::ICameraTargetingService>;

    /// Takes the sky shown now as the one to restore after a start cutscene.
    CutsceneService(std::shared_ptr<Persistence::LevelPersistenceService> levelPersistenceService,
                    std::shared_ptr<World::WorldObjectsService> world,
                    std::shared_ptr<Gameplay::Interaction::CameraProvider> cameraProvider,
                    std::shared_ptr<Gameplay::Interaction::ICameraTargetingService> cameraTargetingService,
                    CutsceneArgs args);
    ~CutsceneService() override;

    void Init() {}
    /// Plays the start cutscenes in order, then starts the zone roofs without awaiting them.
    Engine::Task<> RunAsync(Engine::CancellationToken ct);
    /// A frame later switches the roofs on and, a frame after that, adds and runs them.
    Engine::Task<> RunZoneRoofs(Engine::CancellationToken ct);
    /// Plays the cutscene unless the storage records it as played; records it unless `dontSave`.
    Engine::Task<> PlayCutsceneAsync(const Persistence::PersistenceId& cutsceneId, Engine::CancellationToken ct,
                                     bool dontSave, bool inPause) override;
    /// Plays it whatever the storage says. An id in neither list fails.
    Engine::Task<> PlayCutscene(const Persistence::PersistenceId& cutsceneId, Engine::CancellationToken ct, bool inPause);
    /// Camera on the target, then the going-to-expeditions cutscene once per save.
    Engine::Task<> RunGoingExpeditionsCutscene(Engine::CancellationToken ct) override;
    bool HasCutScene() const override { return !_args.StartCutsceneInfos().empty(); }
    bool IsCutSceneFinished() const override { return HasCutScene() && !_cutSceneInProgress; }
    void Save(const Persistence::PersistenceId& cutsceneId);
    /// Ends a running start cutscene (and the later ones) as if played; nothing before RunAsync.
    void CheatCancel();

    const CutsceneArgs& Args() const { return _args; }

private:
    CutsceneArgs _args;
    std::shared_ptr<Persistence::LevelPersistenceService> _levelPersistenceService;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Gameplay::Interaction::CameraProvider> _cameraProvider;
    std::shared_ptr<Gameplay::Interaction::ICameraTargetingService> _cameraTargetingService;
    World::WorldObjectFlow* _startCutsceneWeaponCollect = nullptr;
    bool _cutSceneInProgress = false;
    std::shared_ptr<Engine::Material> _initSkybox;
    std::optional<Engine::CancellationTokenSource> _cheatTcs;
};

} // namespace Tarnvale::Cutscene
