/*
 * Answers what interactive objects ask about the player by reading the motion, the transform and
 * the world object flow at the moment of each call. Nothing is cached here, so an answer can
 * differ from one call to the next.
 */
#include "game/player/PlayerInteraction.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/player/PlayerMotion.h"
#include "game/world/IWeaponAgent.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Player {

const Engine::FieldList<PlayerInteraction>& PlayerInteraction::Fields() {
    static const Engine::FieldList<PlayerInteraction> fields =
        Engine::FieldList<PlayerInteraction>("PlayerInteraction")
            .Base(Interaction::InteractionBase::Fields())
            .Field("_motion", &PlayerInteraction::_motion);
    return fields;
}

bool PlayerInteraction::IsMoving() const { return _motion && _motion->IsMoving().Value(); }

Engine::Transform* PlayerInteraction::ConsumablesOutAnchor() const { return GetTransform(); }

World::IWeaponAgent* PlayerInteraction::WeaponAgent() const {
    World::WorldObjectFlow* flow = GetFlow();
    World::IWeaponAgent* carrier = nullptr;
    // The flow's own agent wins; the search through the children runs only when there is no flow
    // or it offers none.
    if (flow && flow->TryGet(carrier))
        return carrier;
    return GetGameObject() ? GetGameObject()->GetComponentInChildren<World::IWeaponAgent>() : nullptr;
}

} // namespace Tarnvale::Gameplay::Player
