/*
 * Describes the cinematic agent's authored fields to the engine: its walking flag and reward
 * anchor, added to what InteractionBase lists.
 */
#include "game/interaction/agents/CinematicInteraction.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/Transform.h"

namespace Tarnvale::Gameplay::Interaction {

const Engine::FieldList<CinematicInteraction>& CinematicInteraction::Fields() {
    // Built on the first call and shared afterwards; Base brings in the inherited _trigger.
    static const Engine::FieldList<CinematicInteraction> fields =
        Engine::FieldList<CinematicInteraction>("CinematicInteraction")
            .Base(InteractionBase::Fields())
            .Field("_isMoving", &CinematicInteraction::_isMoving)
            .Field("_consumablesOutAnchor", &CinematicInteraction::_consumablesOutAnchor);
    return fields;
}

} // namespace Tarnvale::Gameplay::Interaction
