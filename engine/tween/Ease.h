#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

/// The easing curves a tween can take. `Unset` means "the manager's default" (OutQuad for
/// tweeners, Linear for sequences); `Custom` means an authored AnimationCurve set on the tween.
enum class Ease : uint8_t {
    Unset,
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
    Custom,
};

/// Evaluation of the standard easing functions, with t the normalised time in [0, 1].
///
/// Parameters:
/// - Back: `param` is the overshoot (default 1.70158).
/// - Elastic: `param` is the amplitude (values below 1 act as 1; default 1) and `period` the
///   oscillation period in normalised time (0 means the default: 0.3, or 0.45 for InOutElastic).
/// - Flash: `param` is the number of flashes n (floored, at least 1; default 1). The eased time
///   g(t) (Linear for Flash, InQuad for InFlash, OutQuad for OutFlash, InOutQuad for InOutFlash)
///   drives a triangle wave that reaches the end value n times and falls back to the start value
///   between them, ending on the end value at t = 1. With one flash the curve is g itself.
///   `period` is unused.
/// Every curve gives 0 at t = 0 and 1 at t = 1 (Custom is not evaluated here).
class EaseFunctions {
public:
    static constexpr float DefaultOvershoot = 1.70158f;

    /// The parameter an ease takes when none is given (see above).
    static float DefaultParam(Ease ease);
    /// The eased value of `ease` at `t` with its default parameters. Unset evaluates as OutQuad;
    /// Custom as Linear.
    static float Evaluate(Ease ease, float t) { return Evaluate(ease, t, DefaultParam(ease), 0.0f); }
    static float Evaluate(Ease ease, float t, float param, float period);

    /// The ease named `name` ("InQuad", "OutBack", "InFlash", "Linear", ...); false when unknown.
    static bool TryParse(std::string_view name, Ease& ease);
    /// The name of an ease as TryParse accepts it.
    static std::string_view Name(Ease ease);
};

} // namespace Engine
