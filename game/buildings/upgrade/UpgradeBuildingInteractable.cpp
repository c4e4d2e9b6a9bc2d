/*
 * Keeps an interaction with the building open for as long as the interaction's token lives, and
 * does no work of its own.
 */
#include "game/buildings/upgrade/UpgradeBuildingInteractable.h"

#include "engine/async/Awaiters.h"
#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<UpgradeBuildingInteractable>& UpgradeBuildingInteractable::Fields() {
    static const Engine::FieldList<UpgradeBuildingInteractable> fields =
        Engine::FieldList<UpgradeBuildingInteractable>("UpgradeBuildingInteractable").Base(InteractableBase::Fields());
    return fields;
}

Engine::Task<> UpgradeBuildingInteractable::OnInteractAsync(Interaction::IInteractAgent&, Engine::CancellationToken ct) {
    // The condition never holds, so only `ct` can end the wait; returning at once would end the
    // interaction immediately.
    co_await Engine::WaitUntil([] { return false; }, ct);
}

} // namespace Tarnvale::Gameplay::Buildings
