/*
 * Casts one ray into a fixed buffer, copies the hits to a list and sorts that by distance from the
 * start.
 */
#include "game/interaction/hits/RaycastProvider.h"

#include <algorithm>
#include <span>

#include "engine/physics/PhysicsScene.h"

namespace Tarnvale::Gameplay::Interaction {

RaycastProvider::RaycastProvider(Engine::PhysicsScene& physics, float maxDistance, uint32_t layerMask)
    : _physics(physics), _maxDistance(maxDistance), _layerMask(layerMask) {
    _results.reserve(MaxHits);
}

const std::vector<Engine::RaycastHit>& RaycastProvider::CalcHits(const glm::vec3& position, const glm::vec3& direction) {
    _position = position;
    _direction = direction;
    _results.clear();
    const int count = _physics.RaycastAll(position, direction, _maxDistance, _layerMask, std::span(_hits));
    // Only the first `count` entries belong to this ray; those behind them may be left from an
    // earlier, fuller query and must not be copied.
    _results.insert(_results.end(), _hits.begin(), _hits.begin() + count);
    std::sort(_results.begin(), _results.end(), [&position](const Engine::RaycastHit& a, const Engine::RaycastHit& b) {
        return glm::distance(position, a.point) < glm::distance(position, b.point);
    });
    return _results;
}

} // namespace Tarnvale::Gameplay::Interaction
