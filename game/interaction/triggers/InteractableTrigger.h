#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/interactables/IInteractable.h"
#include "game/interaction/triggers/Trigger.h"

namespace Tarnvale::Gameplay::Interaction {

/// The trigger volume of an interaction agent: counts the interactables inside it.
class InteractableTrigger : public Trigger<IInteractable> {
public:
    InteractableTrigger() = default;
    InteractableTrigger(const InteractableTrigger& other) = default;

    static const Engine::FieldList<InteractableTrigger>& Fields();
};

} // namespace Tarnvale::Gameplay::Interaction
