#pragma once

#include "game/interaction/hits/OverlapCastProvider.h"

namespace Tarnvale::Gameplay::Interaction {

/// Everything of a type in a sphere.
class SphereCastProvider : public OverlapCastProvider {
public:
    explicit SphereCastProvider(Engine::PhysicsScene& physics) : OverlapCastProvider(physics) {}

    /// The T components on colliders of layer `layer` (the attack layer, 13, in the game) within
    /// `radius` of `origin`.
    template <typename T>
    CastHits<T> CalcHits(const glm::vec3& origin, float radius, int layer, bool sortByDistance) {
        Begin(origin);
        const int count = OverlapSphere(origin, radius, layer);
        for (int i = 0; i < count; ++i)
            if (T* component = ComponentOf<T>(_colliders[size_t(i)]))
                _results.push_back(component);
        if (sortByDistance)
            SortByDistance();
        return Results<T>();
    }
};

} // namespace Tarnvale::Gameplay::Interaction
