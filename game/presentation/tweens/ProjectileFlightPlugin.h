#pragma once

#include "engine/tween/CustomTweenPlugin.h"

namespace Tarnvale::Gameplay::Tweening {

/// The plugin's options: the apex height above the higher of the two end points. A tween carries
/// it as its plugin option.
struct ProjectileFlightOptions {
    float VertexRaise = 0.0f;
    void Reset() { VertexRaise = 0.0f; }
};

/// Moves a 3D point along a ProjectileFlight from the start value to the end value. Stateless;
/// the one shared Instance() serves every tween. The relative and inverse-position flags do not
/// change the curve.
class ProjectileFlightPlugin final : public Engine::ICustomTweenPlugin {
public:
    static const ProjectileFlightPlugin& Instance();

    /// The flight from the start to start + change with the option as vertex raise, at eased t.
    glm::vec3 EvaluateAndApply(const Engine::CustomTweenValues& values, float vertexRaise, float easedT) const override;
    /// The speed given is taken as the duration.
    float GetSpeedBasedDuration(float speed) const { return speed; }
    void Reset() const {}
};

} // namespace Tarnvale::Gameplay::Tweening
