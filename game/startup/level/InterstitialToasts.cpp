/*
 * Gives the interstitial the player's position, found among the level's world objects, and passes
 * its consumable fly toasts on to the toasts service.
 */
#include "game/startup/level/InterstitialToasts.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Startup {

InterstitialToasts::InterstitialToasts(std::shared_ptr<World::WorldObjectsService> world,
                                       std::shared_ptr<Gameplay::Toasts::ToastsService> toasts)
    : _world(std::move(world)), _toasts(std::move(toasts)) {
    // Both are dereferenced later without a check, so either one missing stops construction.
    if (!_world || !_toasts)
        throw Engine::ArgumentNullException("InterstitialToasts needs the world objects and the toasts");
}

std::optional<glm::vec3> InterstitialToasts::PlayerPosition() const {
    // The first player flow found decides. The transform is read on each call, so the position is
    // current, and a level without a player gives an empty optional.
    for (World::WorldObjectFlow* flow : _world->GetObjects())
        if (dynamic_cast<World::IPlayerFlow*>(flow))
            return flow->GetGameObject()->GetTransform()->Position();
    return std::nullopt;
}

void InterstitialToasts::ShowConsumableFlyToast(const Core::Guid& consumableId, glm::vec3 start, glm::vec3 end) {
    _toasts->ShowConsumableFlyToast(consumableId, start, end, {});
}

} // namespace Tarnvale::Startup
