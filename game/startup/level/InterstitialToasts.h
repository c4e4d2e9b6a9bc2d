#pragma once

#include <memory>
#include <optional>

#include "engine/di/Inject.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/services/ads/IInterstitialToasts.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Startup {

/// The interstitial's reward toasts over the level's world objects (the player's flow) and its
/// toasts service. Level object scope.
class InterstitialToasts final : public Services::Ads::IInterstitialToasts {
public:
    using Inject = Engine::Inject<World::WorldObjectsService, Gameplay::Toasts::ToastsService>;
    InterstitialToasts(std::shared_ptr<World::WorldObjectsService> world,
                       std::shared_ptr<Gameplay::Toasts::ToastsService> toasts);

    std::optional<glm::vec3> PlayerPosition() const override;
    void ShowConsumableFlyToast(const Core::Guid& consumableId, glm::vec3 start, glm::vec3 end) override;

private:
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Gameplay::Toasts::ToastsService> _toasts;
};

} // namespace Tarnvale::Startup
