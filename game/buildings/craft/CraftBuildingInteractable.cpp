/*
 * Holds an interaction open until its token is cancelled: the wait condition is constantly false,
 * so OnInteractAsync never completes by itself, and replacing it with a real condition would end
 * the stay early.
 */
#include "game/buildings/craft/CraftBuildingInteractable.h"

#include "engine/async/Awaiters.h"
#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<CraftBuildingInteractable>& CraftBuildingInteractable::Fields() {
    static const Engine::FieldList<CraftBuildingInteractable> fields =
        Engine::FieldList<CraftBuildingInteractable>("CraftBuildingInteractable").Base(InteractableBase::Fields());
    return fields;
}

Engine::Task<> CraftBuildingInteractable::OnInteractAsync(Interaction::IInteractAgent&, Engine::CancellationToken ct) {
    co_await Engine::WaitUntil([] { return false; }, ct);
}

} // namespace Tarnvale::Gameplay::Buildings
