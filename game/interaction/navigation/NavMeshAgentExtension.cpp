/*
 * Decides whether a navigation agent has arrived, working on a plain snapshot so that the test
 * itself needs no live agent.
 */
#include "game/interaction/navigation/NavMeshAgentExtension.h"

#include <limits>

#include "engine/nav/NavMeshAgent.h"

namespace Tarnvale::Gameplay::Interaction {

NavAgentView NavAgentView::Of(const Engine::NavMeshAgent& agent) {
    return {agent.RemainingDistance(), agent.PathPending(), agent.PathStatus(), agent.GetTransform()->Position()};
}

bool NavMeshAgentExtension::IsDestinationReached(const NavAgentView& agent, float remainingDistanceThreshold) {
    // The infinity test matters when the threshold is itself infinite, since the comparison below
    // would then pass.
    if (agent.PathPending || agent.RemainingDistance == std::numeric_limits<float>::infinity())
        return false;
    // With a threshold of 0.5, a complete path with 0.4 left has arrived; a partial one has not.
    return agent.RemainingDistance <= remainingDistanceThreshold && agent.PathStatus == Engine::NavMeshPathStatus::Complete;
}

bool NavMeshAgentExtension::IsDestinationReached(const Engine::NavMeshAgent& agent, float remainingDistanceThreshold) {
    return IsDestinationReached(NavAgentView::Of(agent), remainingDistanceThreshold);
}

} // namespace Tarnvale::Gameplay::Interaction
