/*
 * Reflects the filter list that the trigger template keeps for interactables.
 */
#include "game/interaction/triggers/InteractableTrigger.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Interaction {

const Engine::FieldList<InteractableTrigger>& InteractableTrigger::Fields() {
    using Filters = std::vector<TriggerFilterBehaviour<IInteractable>*>;
    // The member is declared in the base template, so its pointer names that class; the cast turns
    // it into a member of InteractableTrigger.
    static const Engine::FieldList<InteractableTrigger> fields =
        Engine::FieldList<InteractableTrigger>("InteractableTrigger")
            .Field("_filterBehaviours", static_cast<Filters InteractableTrigger::*>(&InteractableTrigger::_filterBehaviours));
    return fields;
}

} // namespace Tarnvale::Gameplay::Interaction
