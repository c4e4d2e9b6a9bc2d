#pragma once

#include "game/interaction/interactables/InteractableBase.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

/// A puzzle's interaction point: the interaction lasts while the player stays, so the interact
/// stream fires once per visit.
class PuzzleInteractable final : public Interaction::InteractableBase {
public:
    PuzzleInteractable() = default;
    PuzzleInteractable(const PuzzleInteractable& other) = default;

protected:
    Engine::Task<> OnInteractAsync(Interaction::IInteractAgent& agent, Engine::CancellationToken ct) override;
};

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
