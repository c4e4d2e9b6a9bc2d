#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/interactables/InteractableBase.h"

namespace Tarnvale::Gameplay::Buildings {

/// The standing zone of a weapon-upgrade building: an interaction lasts until the player leaves,
/// so the player is its agent for as long as they stand there (the popup's collect button
/// follows that).
class UpgradeBuildingInteractable : public Interaction::InteractableBase {
public:
    UpgradeBuildingInteractable() = default;
    UpgradeBuildingInteractable(const UpgradeBuildingInteractable& other) : Interaction::InteractableBase(other) {}

    static const Engine::FieldList<UpgradeBuildingInteractable>& Fields();

protected:
    Engine::Task<> OnInteractAsync(Interaction::IInteractAgent& agent, Engine::CancellationToken ct) override;
};

} // namespace Tarnvale::Gameplay::Buildings
