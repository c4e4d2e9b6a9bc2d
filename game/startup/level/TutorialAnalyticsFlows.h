#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/services/analytics/ITutorialAnalyticsFlow.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Startup {

/// The analytics' view of the level's step runner: the first `TutorialFlow` among the world's
/// added objects, its step events as `TutorialAnalyticsStep`s, its current or saved step's English
/// task text and its completed-step count. Level object scope; main thread.
class TutorialAnalyticsFlows final : public Services::Analytics::ITutorialAnalyticsFlows {
public:
    using Inject = Engine::Inject<World::WorldObjectsService>;
    explicit TutorialAnalyticsFlows(std::shared_ptr<World::WorldObjectsService> world) : _world(std::move(world)) {}

    /// The answer holds the runner by address: it lives as long as the level's world objects.
    std::shared_ptr<Services::Analytics::ITutorialAnalyticsFlow> FindFirstFlow() override;

private:
    std::shared_ptr<World::WorldObjectsService> _world;
};

} // namespace Tarnvale::Startup
