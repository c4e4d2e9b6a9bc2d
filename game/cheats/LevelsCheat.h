/*
 * Declares the object behind the two level buttons. Each button starts the same coroutine with its
 * own index and returns without waiting for the load to finish.
 */
#pragma once

#include <memory>

#include "engine/async/Task.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "game/cheats/CheatSubscriptions.h"

namespace Tarnvale::Gameplay::Buildings {
class IBuildingLevels;
}
namespace Tarnvale::Gameplay::Expeditions {
class ExpeditionsService;
}

namespace Tarnvale::Project::Cheats {

class CheatOptions;

/// The Levels buttons: leaves any expedition and loads base level 1 or 2 (index 0 or 1).
class LevelsCheat : public Engine::IInitializable, public Engine::IDisposable {
public:
    using Inject = Engine::Inject<Gameplay::Buildings::IBuildingLevels, Gameplay::Expeditions::ExpeditionsService>;
    // Both pointers are required and are used without a null test.
    LevelsCheat(std::shared_ptr<Gameplay::Buildings::IBuildingLevels> levels,
                std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> expeditions);

    void Initialize() override;
    void Dispose() override;

    // Forget drops the task, so no caller learns when the level is ready.
    void LoadLevel1() { LoadLevelAsync(0).Forget(); }
    void LoadLevel2() { LoadLevelAsync(1).Forget(); }

private:
    // Outlives this object, so code added after its first await must not touch members.
    Engine::Task<> LoadLevelAsync(int index);

    // Shared so that the running load can hold its own copy after this object is gone.
    std::shared_ptr<Gameplay::Buildings::IBuildingLevels> _levels;
    std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> _expeditions;
    std::shared_ptr<CheatOptions> _options;
    CheatSubscriptions _subscriptions;
};

} // namespace Tarnvale::Project::Cheats
