#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/interactables/InteractableBase.h"

namespace Tarnvale::Gameplay::Buildings {

/// The zone of a craft or gas building: one interaction lasts the player's whole stay, so the
/// interact stream fires once per stay and HasAgent() is true while the player stands in it.
class CraftBuildingInteractable : public Interaction::InteractableBase {
public:
    CraftBuildingInteractable() = default;
    CraftBuildingInteractable(const CraftBuildingInteractable& other) : Interaction::InteractableBase(other) {}

    static const Engine::FieldList<CraftBuildingInteractable>& Fields();

protected:
    /// Waits until the interaction's token is cancelled (the player leaves).
    Engine::Task<> OnInteractAsync(Interaction::IInteractAgent& agent, Engine::CancellationToken ct) override;
};

} // namespace Tarnvale::Gameplay::Buildings
