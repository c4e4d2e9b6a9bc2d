#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/agents/IInteractAgent.h"
#include "game/interaction/agents/InteractionBase.h"

namespace Tarnvale::Gameplay::Player {

class PlayerMotion;

/// The player's interaction agent: presents the player to interactive objects, walking while its
/// motion walks. Interactables accept it by default.
class PlayerInteraction final : public Interaction::InteractionBase, public Interaction::IPlayerInteractAgent {
public:
    PlayerInteraction() = default;
    /// Copies the authored motion reference.
    PlayerInteraction(const PlayerInteraction& other) = default;

    static const Engine::FieldList<PlayerInteraction>& Fields();

    /// The current value of the motion's flag; false when no motion is authored.
    bool IsMoving() const override;
    /// The component's own transform: rewards fly from here.
    Engine::Transform* ConsumablesOutAnchor() const override;
    /// The weapon carrier of the player's world object, else one on its object or below it; null
    /// while it carries none.
    World::IWeaponAgent* WeaponAgent() const override;

    /// Authoring, for objects built by code.
    void SetMotion(PlayerMotion* motion) { _motion = motion; }

private:
    PlayerMotion* _motion = nullptr;
};

} // namespace Tarnvale::Gameplay::Player
