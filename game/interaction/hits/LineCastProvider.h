#pragma once

#include "game/interaction/hits/OverlapCastProvider.h"

namespace Engine {
class Transform;
}

namespace Tarnvale::Gameplay::Interaction {

/// Everything of a type in a box ahead of a transform.
class LineCastProvider : public OverlapCastProvider {
public:
    explicit LineCastProvider(Engine::PhysicsScene& physics) : OverlapCastProvider(physics) {}

    /// The T components in the box that reaches `2 × radius` ahead of `origin` (centre `radius`
    /// ahead along its forward, through its full transform), `2 × width` wide and 10 high, turned
    /// by the yaw of its forward only. Sorting measures from the box centre.
    template <typename T>
    CastHits<T> CalcHits(const Engine::Transform& origin, float radius, float width, int layer, bool sortByDistance) {
        glm::vec3 center;
        glm::quat rotation;
        Place(origin, radius, center, rotation);
        Begin(center);
        const int count = OverlapBox(center, glm::vec3(width, 5.0f, radius), rotation, layer);
        for (int i = 0; i < count; ++i)
            if (T* component = ComponentOf<T>(_colliders[size_t(i)]))
                _results.push_back(component);
        if (sortByDistance)
            SortByDistance();
        return Results<T>();
    }

    /// The box centre and turn for a query from `origin`.
    static void Place(const Engine::Transform& origin, float radius, glm::vec3& center, glm::quat& rotation);
};

} // namespace Tarnvale::Gameplay::Interaction
