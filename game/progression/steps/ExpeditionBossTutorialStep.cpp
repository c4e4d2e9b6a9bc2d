/*
 * Runs a single sub-step that reports its start, finds the enemy spawner named by `_spawnerId` and
 * ends once that spawner's objects have appeared and gone again. The start event comes from the
 * coroutine and the end event from OnSubStepComplete, both filled by BossInfo. The id has to be
 * set before the sub-step runs.
 */
#include "game/progression/steps/ExpeditionBossTutorialStep.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/localization/UiScreensTutorialData.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

const Engine::FieldList<ExpeditionBossTutorialStep>& ExpeditionBossTutorialStep::Fields() {
    using S = ExpeditionBossTutorialStep;
    static const Engine::FieldList<S> fields =
        Engine::FieldList<S>("ExpeditionBossTutorialStep").Base(TutorialStepBase::Fields()).Field("_spawnerId", &S::_spawnerId);
    return fields;
}

TutorialInfo ExpeditionBossTutorialStep::BossInfo() {
    return TutorialInfo({UiScreensTutorialData()->ExpeditionBossTutorial(), TUTORIAL_NAME});
}

std::vector<TutorialSubStep> ExpeditionBossTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return ExpeditionCompleteAsync(ct); }};
}

void ExpeditionBossTutorialStep::OnSubStepComplete() {
    TutorialInfo info = BossInfo();
    SendStepEndAnalytics(&info);
}

Engine::Task<> ExpeditionBossTutorialStep::ExpeditionCompleteAsync(Engine::CancellationToken ct) {
    // Checked ahead of the start event, so a step without an id throws and leaves no start without
    // an end.
    if (!_spawnerId || !_spawnerId->Id())
        throw Engine::InvalidOperationException("Step '" + Path() + "': _spawnerId is not set.");
    TutorialInfo info = BossInfo();
    SendStepStartAnalytics(&info);
    Combat::EnemySpawnerFlow* spawner = co_await GetObjectAsync<Combat::EnemySpawnerFlow>(_spawnerId->Id(), ct);
    // With one death already counted the step ends here; the waits below would ask for a fresh
    // spawn.
    if (spawner->DiedCount() > 0)
        co_return;
    const std::shared_ptr<World::WorldObjectId> id = _spawnerId->Id();
    // Looked up each frame: the spawner may leave the registry with its zone.
    auto spawned = [this, id] {
        auto* flow = GetObject<Combat::EnemySpawnerFlow>(*id);
        // A spawner that is not registered reads as empty, so losing it during the second wait
        // ends the step too.
        return flow && !flow->Objects().empty();
    };
    // Seen first as filled, then as empty: the list is also empty before the spawn, and that must
    // not pass for a win.
    co_await Engine::WaitUntil(spawned, ct);
    co_await Engine::WaitUntil([&spawned] { return !spawned(); }, ct);
}

} // namespace Tarnvale::Gameplay::Tutorial
