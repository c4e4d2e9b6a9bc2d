#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

/// How a tween with several loops plays each loop after the first.
enum class LoopType : uint8_t {
    Restart,     ///< each loop starts again from the start value
    Yoyo,        ///< every other loop plays backwards
    Incremental, ///< each loop continues from where the previous one ended (value tweens)
};

/// Which update drives a tween. The manager runs Normal at the frame loop's Update timing, Late at
/// the last pre-late-update timing, Fixed at each fixed step; Manual only through ManualUpdate.
enum class UpdateType : uint8_t { Normal, Late, Fixed, Manual };

/// How a rotation tween reaches its end.
enum class RotateMode : uint8_t {
    Fast,          ///< the shortest way to the end rotation (angles above 360 wrap)
    FastBeyond360, ///< the Euler angles are tweened as numbers, so 720 turns twice
    WorldAxisAdd,  ///< the angles are added about the world axes
    LocalAxisAdd,  ///< the angles are added about the object's own axes
};

/// How a path tween runs through its waypoints.
enum class PathType : uint8_t { Linear, CatmullRom };

/// What the link to a scene object does with the tween. Every behaviour kills the tween
/// (without completing it) when the object is destroyed.
enum class LinkBehaviour : uint8_t {
    KillOnDestroy,
    KillOnDisable,
    PauseOnDisable,
    PauseOnDisablePlayOnEnable,
    PauseOnDisableRestartOnEnable,
};

/// A value as the tween core carries it: vectors and colours in `v` (a float in x), rotations in `q`.
struct TweenValue {
    glm::vec4 v{0.0f};
    glm::quat q{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Engine
