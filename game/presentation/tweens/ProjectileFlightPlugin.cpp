/*
 * Lets the tween engine move a point along a ProjectileFlight, rebuilt from the tween's values at
 * each evaluation.
 */
#include "game/presentation/tweens/ProjectileFlightPlugin.h"

#include "game/presentation/tweens/ProjectileFlight.h"

namespace Tarnvale::Gameplay::Tweening {

const ProjectileFlightPlugin& ProjectileFlightPlugin::Instance() {
    static const ProjectileFlightPlugin instance;
    return instance;
}

glm::vec3 ProjectileFlightPlugin::EvaluateAndApply(const Engine::CustomTweenValues& values, float vertexRaise,
                                                   float easedT) const {
    // With both ends at y 0 and a raise of 2, t 0.5 gives y 2.
    return ProjectileFlight(values.start, values.start + values.change, vertexRaise).Evaluate(easedT);
}

} // namespace Tarnvale::Gameplay::Tweening
