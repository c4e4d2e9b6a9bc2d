#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/interactables/InteractableBase.h"

namespace Tarnvale::Gameplay::Buildings {

class UnlockBuildingFlow;

/// The interaction point of an unlockable object: an interaction lasts while the player stays,
/// and none starts once the object is Unlocked.
class UnlockBuildingInteractable : public Interaction::InteractableBase {
public:
    UnlockBuildingInteractable() = default;
    UnlockBuildingInteractable(const UnlockBuildingInteractable& other) : Interaction::InteractableBase(other) {}

    bool CanInteract(Interaction::IInteractAgent& agent) override;
    UnlockBuildingFlow* Flow() const { return _flow; }

    static const Engine::FieldList<UnlockBuildingInteractable>& Fields();

protected:
    void OnInit() override;
    Engine::Task<> OnInteractAsync(Interaction::IInteractAgent& agent, Engine::CancellationToken ct) override;

private:
    UnlockBuildingFlow* _flow = nullptr;
};

} // namespace Tarnvale::Gameplay::Buildings
