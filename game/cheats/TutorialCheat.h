#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "game/cheats/CheatSubscriptions.h"
#include "game/cheats/TutorialCheatArgs.h"
#include "game/progression/ITutorialCheatInfo.h"

namespace Engine {
class PlayerLoop;
}
namespace Tarnvale::Utils::Tutorial {
class TutorialFlow;
}
namespace Tarnvale::World {
class ILevelRun;
class WorldObjectFlow;
class WorldObjectsService;
} // namespace Tarnvale::World

namespace Tarnvale::Project::Cheats {

class CheatOptions;
class CheatWorldObjectIdAsset;
class ICheatCutscenes;

/// The Tutorial buttons of a level: moves the guided chain (next, back, to an index), unlocks
/// every unlockable building, toggles slow motion, applies the level's three cheat points; and
/// the steps' switch of their debug line. The runner search and the cheat-point runs end with the
/// level.
class TutorialCheat : public Engine::IInitializable, public Engine::IDisposable, public Gameplay::Tutorial::ITutorialCheatInfo {
public:
    static constexpr float SlowTimeScale = 0.1f;
    static constexpr double RunnerSearchSeconds = 1.0;
    static constexpr double CheatPointRunnerSeconds = 0.1;

    using Inject = Engine::Inject<World::WorldObjectsService, Engine::PlayerLoop, Engine::Optional<World::ILevelRun>,
                                  Engine::Optional<ICheatCutscenes>>;
    using Interfaces = Engine::Interfaces<Gameplay::Tutorial::ITutorialCheatInfo>;
    TutorialCheat(std::shared_ptr<World::WorldObjectsService> world, std::shared_ptr<Engine::PlayerLoop> loop,
                  std::shared_ptr<World::ILevelRun> levelRun, std::shared_ptr<ICheatCutscenes> cutscenes,
                  TutorialCheatArgs args);

    void Initialize() override;
    void Dispose() override;

    bool IsTutorialInfoEnabled() const override;

    void OnTutorialNextStep();
    void OnTutorialPrevStep();
    void OnTutorialChange();
    void UnlockAll();
    void OnTimeScale();
    /// Applies the cheat point without awaiting it; none authored: a warning.
    void CheatPoint(const std::shared_ptr<CheatWorldObjectIdAsset>& id, const char* which);
    /// Moves the first player onto the target; nothing without one.
    void TryPlayerRespawn(World::WorldObjectFlow* target);

    Utils::Tutorial::TutorialFlow* FoundRunner() const { return _tutorialFlow; }

private:
    Engine::Task<> FindRunnerAsync(Engine::CancellationToken ct);
    void Skip(bool previous, bool overrideStep);
    Engine::Task<> CheatPointAsync(std::shared_ptr<CheatWorldObjectIdAsset> id, Engine::CancellationToken ct);

    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Engine::PlayerLoop> _loop;
    std::shared_ptr<World::ILevelRun> _levelRun;
    std::shared_ptr<ICheatCutscenes> _cutscenes;
    TutorialCheatArgs _args;
    std::shared_ptr<CheatOptions> _options;
    CheatSubscriptions _subscriptions;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    Utils::Tutorial::TutorialFlow* _tutorialFlow = nullptr;
    bool _scaleTime = false;
};

} // namespace Tarnvale::Project::Cheats
