#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::Pools {
class ISceneObjectPool;
}

namespace Tarnvale::Shop::Screens {

/// Flies `amount` icon copies (at most as many as the flyer holds) from `from` to `to` with a
/// flyer popped from `pool` and parented to `parent`. The flyer is cleared and pushed back when the
/// flight ends, also by cancellation; a flyer destroyed with its scene is not. Nothing without a
/// pool or when the popped object has no flyer.
Engine::Task<> FlyShopItemsAsync(Pools::ISceneObjectPool* pool, Engine::Transform* parent, glm::vec3 from, std::string icon,
                                 int amount, glm::vec3 to, Engine::CancellationToken ct);

} // namespace Tarnvale::Shop::Screens
