#pragma once

#include "game/interaction/interactables/InteractableBase.h"

namespace Tarnvale::Gameplay::Pickup {

/// Tells whether the player stands on a one-time offer: true from the player's enter until the
/// leave or a cancelled interaction. It does nothing on interact.
class OneTimePickupTrigger final : public Interaction::InteractableBase {
public:
    OneTimePickupTrigger() = default;
    OneTimePickupTrigger(const OneTimePickupTrigger& other) : InteractableBase(other) {}

    bool IsOnTrigger() const { return _isOnTrigger; }

protected:
    void OnEnterInteract(Interaction::IInteractAgent&) override { _isOnTrigger = true; }
    void OnExitInteract(Interaction::IInteractAgent&) override { _isOnTrigger = false; }
    void OnCancelInteract(Interaction::IInteractAgent&) override { _isOnTrigger = false; }

private:
    bool _isOnTrigger = false;
};

} // namespace Tarnvale::Gameplay::Pickup
