/*
 * Resolves the listed chest ids to live chests, then follows how many of them are open until the
 * target is reached. Gather runs once per check and keeps its place in `chests` and `next`, both
 * locals of RunChestsCollectAsync; IsUnchosen tells it which ids to give up on. After that the
 * chest list is fixed, and the counter and the focus are worked out from it anew at each change.
 */
#include "game/progression/steps/ExpeditionChestsCollectTutorialStep.h"

#include <algorithm>

#include "engine/async/Awaiters.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/expeditions/world/ExpeditionChest.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

using Expeditions::ExpeditionChestFlow;

const Engine::FieldList<ExpeditionChestsCollectTutorialStep>& ExpeditionChestsCollectTutorialStep::Fields() {
    using S = ExpeditionChestsCollectTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ExpeditionChestsCollectTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_chestIds", &S::_chestIds)
                                                   .Field("_info", &S::_info);
    return fields;
}

std::vector<TutorialSubStep> ExpeditionChestsCollectTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return RunChestsCollectAsync(ct); }};
}

// Searches from the scene root and takes inactive objects in, since only an inactive chest can
// give true. An id that no chest in the scene carries gives false, and Gather then goes on waiting
// for it.
bool ExpeditionChestsCollectTutorialStep::IsUnchosen(const World::WorldObjectId& id) const {
    for (const ExpeditionChestFlow* chest : GetTransform()->Root()->GetGameObject()->GetComponentsInChildren<ExpeditionChestFlow>(true)) {
        const World::WorldObjectId* chestId = chest->TryGetId();
        if (chestId && *chestId == id)
            return !chest->GetGameObject()->ActiveInHierarchy();
    }
    return false;
}

// Resumes where the last call stopped. With ids A, B, C and B not registered yet, the first call
// adds A, leaves `next` at 1 and returns false; the next call starts at B, so A is not added
// twice.
bool ExpeditionChestsCollectTutorialStep::Gather(std::vector<ExpeditionChestFlow*>& chests, std::size_t& next) const {
    while (next < _chestIds.size()) {
        const auto& asset = _chestIds[next];
        if (!asset || !asset->Id()) {
            Engine::Log::Warning("[Tutorial] Step '{}': chest {} of _chestIds is not set; it is passed over", Path(), next);
            ++next;
            continue;
        }
        if (auto* chest = GetObject<ExpeditionChestFlow>(*asset->Id())) {
            chests.push_back(chest);
            ++next;
            continue;
        }
        // A chest of a zone this run did not choose never registers: waiting would stall the chain.
        if (IsUnchosen(*asset->Id())) {
            Engine::Log::Warning("[Tutorial] Step '{}': chest {} is not part of this run; it is passed over", Path(),
                                 asset->Id()->GetGuid().ToString());
            ++next;
            continue;
        }
        // Stops at the pending id without looking past it, which keeps `chests` in list order;
        // FirstUncollected depends on that order.
        return false;
    }
    return true;
}

int ExpeditionChestsCollectTutorialStep::Collected(const std::vector<ExpeditionChestFlow*>& chests) {
    return static_cast<int>(std::count_if(chests.begin(), chests.end(), [](const ExpeditionChestFlow* c) { return c->IsCollected(); }));
}

Engine::Transform* ExpeditionChestsCollectTutorialStep::FirstUncollected(const std::vector<ExpeditionChestFlow*>& chests) {
    for (ExpeditionChestFlow* chest : chests)
        if (!chest->IsCollected())
            return chest->GetTransform();
    return nullptr;
}

Engine::Task<> ExpeditionChestsCollectTutorialStep::RunChestsCollectAsync(Engine::CancellationToken ct) {
    SendStepStartAnalytics(&_info);
    std::vector<ExpeditionChestFlow*> chests;
    std::size_t next = 0;
    // An empty `_chestIds` passes at the first check and leaves `chests` empty.
    co_await Engine::WaitUntil([this, &chests, &next] { return Gather(chests, next); }, ct);

    int collected = Collected(chests);
    int target = _info.MaxAmountToCollect();
    if (target > static_cast<int>(chests.size())) {
        // More than can be opened would never end.
        Engine::Log::Warning("[Tutorial] Step '{}': {} chests asked for, {} listed in this run; it ends at {}", Path(), target,
                             chests.size(), chests.size());
        target = static_cast<int>(chests.size());
        // Written back before ShowScreen is handed `_info`: 5 asked for with 3 chests found
        // becomes 3 for the loop and the screen alike.
        _info.SetMaxAmountToCollect(target);
    }
    // Chests opened before the step count too. A target of 0 also ends here, before a screen is
    // shown.
    if (collected >= target)
        co_return;
    // FirstUncollected is not null here: fewer than `target` are open, and `target` is at most the
    // size of the list.
    ShowScreen(_info, FirstUncollected(chests), false, nullptr);
    if (target > 1)
        ScreenSetCollectedAmount(collected);
    while (collected < target) {
        co_await Engine::Yield(ct);
        // Two chests opened between checks make one update: from 1 the count goes straight to 3.
        const int before = collected;
        co_await Engine::WaitUntil([&chests, before] { return Collected(chests) > before; }, ct);
        collected = Collected(chests);
        if (target > 1)
            ScreenSetCollectedAmount(collected);
        // Null once the whole list is open; the focus then stays put and the loop ends, as
        // `target` cannot exceed the list.
        if (Engine::Transform* nextChest = FirstUncollected(chests))
            SetFocusTarget(nextChest);
    }
}

} // namespace Tarnvale::Gameplay::Tutorial
