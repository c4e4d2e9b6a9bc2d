#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"

namespace Tarnvale::Gameplay::Combat {
class EnemySpawner;
class EnemySpawnerFlow;
class Health;
} // namespace Tarnvale::Gameplay::Combat
namespace Tarnvale::World {
class WorldObjectFlow;
class WorldObjectId;
class WorldObjectIdAsset;
} // namespace Tarnvale::World

namespace Tarnvale::Gameplay::Tutorial {

/// Kills of one enemy spawner's creatures up to the task's MaxAmountToCollect, counted on the
/// spawner's saved dead count, so a restarted step asks only for the kills still missing. While
/// it runs the spawner keeps one creature alive at a time (`_isNeedSpawn`); every way out lifts
/// that cap and the indicator.
class EnemyKillTutorialStep : public TutorialStepBase {
public:
    EnemyKillTutorialStep() = default;

    TutorialInfo* GetTutorialInfo() override { return &_info; }

    /// The Health of each object alive (health above 0), in the given order.
    static std::vector<Combat::Health*> GetHealthTargets(const std::vector<World::WorldObjectFlow*>& objects);

    /// Authoring, for objects built by code.
    void SetSpawner(std::shared_ptr<World::WorldObjectIdAsset> spawnerId, bool isNeedSpawn) {
        _spawnerId = std::move(spawnerId);
        _isNeedSpawn = isNeedSpawn;
    }
    TutorialInfo& Info() { return _info; }
    /// The authored spawner; null when unset.
    const World::WorldObjectId* SpawnerId() const;

    static const Engine::FieldList<EnemyKillTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> EnemyKillAsync(Engine::CancellationToken ct);

    std::shared_ptr<World::WorldObjectIdAsset> _spawnerId;
    TutorialInfo _info;
    bool _isNeedSpawn = true;
};

/// The dead of the listed spawners up to the sum of their lifetime limits. Raises no start event.
class EnemiesKillTutorialStep : public TutorialStepBase {
public:
    TutorialInfo* GetTutorialInfo() override { return &_info; }

    /// Authoring, for objects built by code.
    void SetSpawners(std::vector<std::shared_ptr<World::WorldObjectIdAsset>> ids) { _spawnerIds = std::move(ids); }
    TutorialInfo& Info() { return _info; }
    /// The authored list, empty entries included.
    const std::vector<std::shared_ptr<World::WorldObjectIdAsset>>& SpawnerIds() const { return _spawnerIds; }

    static const Engine::FieldList<EnemiesKillTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> EnemiesKillAsync(Engine::CancellationToken ct);

    std::vector<std::shared_ptr<World::WorldObjectIdAsset>> _spawnerIds;
    TutorialInfo _info;
};

} // namespace Tarnvale::Gameplay::Tutorial
