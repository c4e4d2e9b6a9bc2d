#pragma once

#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}

namespace Tarnvale::Gameplay::Ui {

/// Bobs a transform up and down from where it rests (its local position at the first start), on an
/// endless yoyo tween keyed by its owner; stopping puts it back at rest.
class RestingBob {
public:
    void Start(Engine::Transform& target, float height, float halfPeriod, const void* owner);
    /// Ends the owner's bob; `target` (may be null) goes back to rest once it has one.
    void Stop(Engine::Transform* target, const void* owner);

private:
    bool _hasRest = false;
    glm::vec3 _rest{0.0f};
};

} // namespace Tarnvale::Gameplay::Ui
