/*
 * Keeps a list of scene objects active or inactive according to who stands in a trigger. The enter
 * and exit callbacks maintain the list of agents inside and choose the inside or outside state,
 * which ZonesActivate applies to the zones. OnInit applies a first state, so the zones do not wait
 * for a crossing.
 */
#include "game/interaction/interactables/ZoneEnterTrigger.h"

#include <algorithm>

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "game/interaction/agents/CinematicInteraction.h"

namespace Tarnvale::Gameplay::Interaction {

namespace {

// A null agent, or one that is no Component, fails the casts and counts as absent.
bool ExistingPlayer(IInteractAgent* agent) {
    auto* component = dynamic_cast<Engine::Component*>(agent);
    return dynamic_cast<IPlayerInteractAgent*>(agent) && component && !component->IsDestroyed();
}

bool ExistingCinematic(IInteractAgent* agent) {
    auto* cinematic = dynamic_cast<CinematicInteraction*>(agent);
    return cinematic && !cinematic->IsDestroyed();
}

} // namespace

void ZoneEnterTrigger::OnCopied(const Engine::CopyMap& map) {
    InteractableBase::OnCopied(map);
    // The copy constructor took over the source's pointers; iterating by reference lets each
    // mapped pointer replace the one in its slot.
    for (auto*& zone : _zones)
        zone = map.MapAs(zone);
}

const Engine::FieldList<ZoneEnterTrigger>& ZoneEnterTrigger::Fields() {
    using Z = ZoneEnterTrigger;
    static const Engine::FieldList<Z> fields = Engine::FieldList<Z>("ZoneEnterTrigger")
                                                   .Base(InteractableBase::Fields())
                                                   .Field("_zones", &Z::_zones)
                                                   .Field("_inverseActive", &Z::_inverseActive);
    return fields;
}

void ZoneEnterTrigger::OnInit() {
    InteractableBase::OnInit();
    if (HasAgent() && IsSuitableAgent(*Agent()))
        InsideState();
    else if (!_lastEnteredAgents.empty())
        InsideState();
    else
        OutsideState();
}

bool ZoneEnterTrigger::IsSuitableAgent(IInteractAgent& agent) { return ExistingPlayer(&agent) || ExistingCinematic(&agent); }

void ZoneEnterTrigger::OnEnterInteract(IInteractAgent& agent) {
    _lastEnteredAgents.push_back(&agent);
    InsideState();
}

void ZoneEnterTrigger::OnExitInteract(IInteractAgent& agent) {
    if (ExistingPlayer(&agent)) {
        OutsideState();
    } else if (ExistingCinematic(&agent)) {
        // The leaving agent is still listed here because it is erased last. With a cinematic and
        // the player listed, the cinematic's exit finds the player and leaves the zones as they
        // are.
        const bool playerInside = std::any_of(_lastEnteredAgents.begin(), _lastEnteredAgents.end(),
                                              [&](IInteractAgent* other) { return other != &agent && ExistingPlayer(other); });
        if (!playerInside)
            OutsideState();
    }
    // Removes only the earliest entry, so an agent listed twice stays listed once. The end check
    // is needed because erasing end() is undefined.
    if (auto it = std::find(_lastEnteredAgents.begin(), _lastEnteredAgents.end(), &agent); it != _lastEnteredAgents.end())
        _lastEnteredAgents.erase(it);
}

void ZoneEnterTrigger::ZonesActivate(bool active) {
    for (auto* zone : _zones)
        if (zone)
            zone->SetActive(active);
}

} // namespace Tarnvale::Gameplay::Interaction
