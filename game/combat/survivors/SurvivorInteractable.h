#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/interactables/InteractableBase.h"

namespace Tarnvale::Gameplay::Combat {

class SurvivorDialogue;
class SurvivorFlow;
class SurvivorView;

/// The rescue: while the player stands by a locked survivor whose condition holds, the progress
/// popup fills, the dialogue (when there is one) runs to its completion, and the survivor is
/// unlocked. A condition that does not hold shows the target text instead. Leaving the zone
/// closes the popup and puts the start text back.
class SurvivorInteractable : public Interaction::InteractableBase {
public:
    SurvivorInteractable() = default;
    SurvivorInteractable(const SurvivorInteractable& other) : InteractableBase(other) {}

    static const Engine::FieldList<SurvivorInteractable>& Fields();

protected:
    /// Throws InvalidOperationException for a survivor without a SurvivorView.
    void OnInit() override;
    Engine::Task<> OnInteractAsync(Interaction::IInteractAgent& agent, Engine::CancellationToken ct) override;
    void OnCancelInteract(Interaction::IInteractAgent& agent) override;
    void OnExitInteract(Interaction::IInteractAgent& agent) override;

private:
    SurvivorFlow* _flow = nullptr;
    SurvivorView* _view = nullptr;
    SurvivorDialogue* _dialogue = nullptr;
};

} // namespace Tarnvale::Gameplay::Combat
