#pragma once

#include "game/interaction/hits/OverlapCastProvider.h"
#include "engine/scene/Transform.h"

namespace Tarnvale::Gameplay::Interaction {

/// Everything of a type in a sphere, cut to a sector around a direction.
class RadialCastProvider : public OverlapCastProvider {
public:
    explicit RadialCastProvider(Engine::PhysicsScene& physics) : OverlapCastProvider(physics) {}

    /// As the sphere query, keeping what lies at most `angle` / 2 degrees (in 3D) off `direction`
    /// as seen from `origin`. A zero direction, or a component at `origin`, always stays.
    template <typename T>
    CastHits<T> CalcHits(const glm::vec3& origin, const glm::vec3& direction, float radius, float angle, int layer,
                         bool sortByDistance) {
        Begin(origin);
        const int count = OverlapSphere(origin, radius, layer);
        const float halfAngle = angle / 2.0f;
        for (int i = 0; i < count; ++i) {
            T* component = ComponentOf<T>(_colliders[size_t(i)]);
            if (component && Angle(direction, component->GetTransform()->Position() - origin) <= halfAngle)
                _results.push_back(component);
        }
        if (sortByDistance)
            SortByDistance();
        return Results<T>();
    }

    /// The angle in degrees between two vectors; 0 when either is (nearly) zero.
    static float Angle(const glm::vec3& from, const glm::vec3& to);
};

} // namespace Tarnvale::Gameplay::Interaction
