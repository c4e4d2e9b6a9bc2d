#pragma once

#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/interactables/InteractableBase.h"

namespace Engine {
class GameObject;
}

namespace Tarnvale::Gameplay::Interaction {

/// Switches its objects on while the player or a cinematic actor is inside, and off when it
/// leaves (the reverse with `_inverseActive`). The player's leaving always switches to the
/// outside state; a cinematic actor's leaving keeps the inside state while the player is still
/// in. A cancelled interaction changes nothing. Main thread only.
class ZoneEnterTrigger : public InteractableBase {
public:
    ZoneEnterTrigger() = default;
    ZoneEnterTrigger(const ZoneEnterTrigger& other)
        : InteractableBase(other), _zones(other._zones), _inverseActive(other._inverseActive) {}

    /// Authoring, for objects built by code.
    void Set(std::vector<Engine::GameObject*> zones, bool inverseActive) {
        _zones = std::move(zones);
        _inverseActive = inverseActive;
    }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<ZoneEnterTrigger>& Fields();

protected:
    void OnInit() override;
    bool IsSuitableAgent(IInteractAgent& agent) override;
    void OnEnterInteract(IInteractAgent& agent) override;
    void OnExitInteract(IInteractAgent& agent) override;

private:
    void ZonesActivate(bool active);
    void InsideState() { ZonesActivate(!_inverseActive); }
    void OutsideState() { ZonesActivate(_inverseActive); }

    std::vector<Engine::GameObject*> _zones;
    bool _inverseActive = false;
    // Agents that came in and have not gone out, in order of arrival (one may be listed twice).
    std::vector<IInteractAgent*> _lastEnteredAgents;
};

} // namespace Tarnvale::Gameplay::Interaction
