/*
 * Runs once and completes without waiting: it hands an active one-time offer view its position and
 * attack target.
 */
#include "game/interaction/visuals/WorldObjectResourceFlow.h"

#include "engine/reflect/FieldList.h"
#include "game/world/IOneTimeWorldObjectView.h"

namespace Tarnvale::Gameplay::Interaction {

const Engine::FieldList<WorldObjectResourceFlow>& WorldObjectResourceFlow::Fields() {
    static const Engine::FieldList<WorldObjectResourceFlow> fields =
        Engine::FieldList<WorldObjectResourceFlow>("WorldObjectResourceFlow").Base(WorldObjectFlow::Fields());
    return fields;
}

Engine::Task<> WorldObjectResourceFlow::OnRunAsync(Engine::CancellationToken) {
    World::IOneTimeWorldObjectView* view = nullptr;
    World::IWeaponAttackTarget* target = nullptr;
    // The target is looked up only after an active view is found; if any of the three checks
    // fails, the view is left uninitialised.
    if (TryGet(view) && view->OneTimeResourceActive() && TryGet(target))
        view->Init(GetTransform()->Position(), *target);
    co_return;
}

} // namespace Tarnvale::Gameplay::Interaction
