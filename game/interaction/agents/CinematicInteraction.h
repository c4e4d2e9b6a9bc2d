#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/agents/InteractionBase.h"

namespace Tarnvale::Gameplay::Interaction {

/// An authored interaction agent that is not the player (a cutscene actor): its three values are
/// scene data, never written by code. The default suitability rule of interactables refuses it.
class CinematicInteraction final : public InteractionBase {
public:
    CinematicInteraction() = default;
    CinematicInteraction(const CinematicInteraction& other) = default;

    static const Engine::FieldList<CinematicInteraction>& Fields();

    bool IsMoving() const override { return _isMoving; }
    Engine::Transform* ConsumablesOutAnchor() const override { return _consumablesOutAnchor; }
    /// None: no weapon carrier can be authored on a cinematic actor yet.
    World::IWeaponAgent* WeaponAgent() const override { return nullptr; }

private:
    bool _isMoving = false;
    Engine::Transform* _consumablesOutAnchor = nullptr;
};

} // namespace Tarnvale::Gameplay::Interaction
