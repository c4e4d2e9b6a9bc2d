#pragma once

#include "game/interaction/interactables/InteractableBase.h"

namespace Tarnvale::Gameplay::Interaction {

/// A plain interaction point: no behaviour of its own; its users observe its streams.
class SimpleInteractable final : public InteractableBase {
public:
    SimpleInteractable() = default;
    SimpleInteractable(const SimpleInteractable& other) = default;
};

} // namespace Tarnvale::Gameplay::Interaction
