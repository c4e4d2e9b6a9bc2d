/*
 * Builds a custom tween that reads and writes a transform's world position, while
 * ProjectileFlightPlugin supplies the curve between the two ends.
 */
#include "game/presentation/tweens/ProjectileFlightTransformTweenExtension.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/presentation/tweens/ProjectileFlightPlugin.h"

namespace Tarnvale::Gameplay::Tweening {

Engine::Tween ProjectileFlightTransformTweenExtension::DOProjectileMove(Engine::Transform* target,
                                                                        const glm::vec3& endValue, float duration) {
    // The callbacks may run after the transform is destroyed; through the handle they then read a
    // zero vector and write nothing. `target` itself must not be null, as it is dereferenced here.
    Engine::Handle<Engine::Transform> handle = target->GetHandleAs<Engine::Transform>();
    Engine::Tween tween = Engine::Tweens::ToCustom(
        [handle] { return handle ? handle->Position() : glm::vec3(0.0f); },
        [handle](const glm::vec3& value) {
            if (Engine::Transform* t = handle.Get())
                t->SetPosition(value);
        },
        endValue, duration, ProjectileFlightPlugin::Instance());
    tween.SetTarget(target);
    tween.SetLink(target->GetGameObject());
    return tween;
}

} // namespace Tarnvale::Gameplay::Tweening
