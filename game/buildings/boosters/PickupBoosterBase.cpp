/*
 * Picks the pickup to offer in one linear pass over the flows, by straight-line distance.
 */
#include "game/buildings/boosters/PickupBoosterBase.h"

#include <glm/geometric.hpp>

#include "engine/scene/Transform.h"

namespace Tarnvale::Gameplay::Buildings {

BoosterPickupFlowBase* ChooseNearestPickup(const std::vector<BoosterPickupFlowBase*>& flows, const glm::vec3& position) {
    BoosterPickupFlowBase* best = nullptr;
    float bestDistance = 0;
    for (auto* flow : flows) {
        auto* interactable = flow->Interactable();
        if (!interactable || interactable->HasAgent())
            continue;
        const float distance = glm::distance(interactable->GetTransform()->Position(), position);
        // The first free flow is taken whatever its distance; after that only a strictly smaller
        // one wins, so 5, 3, 3 picks the second.
        if (!best || distance < bestDistance) {
            best = flow;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace Tarnvale::Gameplay::Buildings
