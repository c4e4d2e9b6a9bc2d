/*
 * Turns an origin's transform into the placement of a level box ahead of it.
 */
#include "game/interaction/hits/LineCastProvider.h"

#include "engine/scene/Rotation.h"
#include "engine/scene/Transform.h"

namespace Tarnvale::Gameplay::Interaction {

void LineCastProvider::Place(const Engine::Transform& origin, float radius, glm::vec3& center, glm::quat& rotation) {
    center = origin.TransformPoint(Engine::Rotation::Forward * radius);
    const glm::vec3 euler = Engine::Rotation::ToEuler(Engine::Rotation::LookRotation(origin.Forward()));
    // Pitch is dropped: a forward turned 90 degrees and tilted 30 down gives a box turned 90 and
    // upright.
    rotation = Engine::Rotation::Euler(0.0f, euler.y, 0.0f);
}

} // namespace Tarnvale::Gameplay::Interaction
