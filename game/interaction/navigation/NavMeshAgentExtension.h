#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavMeshTypes.h"
#include "engine/scene/Transform.h"

namespace Engine {
class NavMeshAgent;
}

namespace Tarnvale::Gameplay::Interaction {

/// What the arrival test reads of a navigation agent.
struct NavAgentView {
    float RemainingDistance = 0.0f;
    bool PathPending = false;
    Engine::NavMeshPathStatus PathStatus = Engine::NavMeshPathStatus::Invalid;
    glm::vec3 Position{0.0f};

    static NavAgentView Of(const Engine::NavMeshAgent& agent);
};

/// The answer of the enemy-aware arrival test.
struct DestinationCheck {
    bool DestinationReached = false;
    bool NearbyEnemyFound = false;
    /// The nearby enemy's position; zero when none was found.
    glm::vec3 EnemyPosition{0.0f};
};

/// When a walk on the navigation mesh has arrived.
struct NavMeshAgentExtension {
    /// Arrived: no path pending, a finite remaining distance of at most `remainingDistanceThreshold`,
    /// and a complete path (a partial or invalid one never arrives).
    static bool IsDestinationReached(const NavAgentView& agent, float remainingDistanceThreshold = 0.0f);
    static bool IsDestinationReached(const Engine::NavMeshAgent& agent, float remainingDistanceThreshold = 0.0f);

    /// As above; when not arrived, the first of `enemies` (may be null; anything with a transform,
    /// the creatures in the game) within `nearbyAgentDistance` of the agent. Nothing is excluded,
    /// so an agent whose own creature is listed finds itself at distance 0.
    template <typename Enemy>
    static DestinationCheck IsDestinationReached(const NavAgentView& agent, const std::vector<Enemy*>* enemies,
                                                 float nearbyAgentDistance = 0.0f, float remainingDistanceThreshold = 0.0f) {
        if (IsDestinationReached(agent, remainingDistanceThreshold))
            return {true, false, glm::vec3(0.0f)};
        if (enemies)
            for (const Enemy* enemy : *enemies) {
                const glm::vec3 position = enemy->GetTransform()->Position();
                if (glm::distance(position, agent.Position) <= nearbyAgentDistance)
                    return {false, true, position};
            }
        return {};
    }
};

} // namespace Tarnvale::Gameplay::Interaction
