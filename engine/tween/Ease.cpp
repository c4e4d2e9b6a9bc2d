/*
 * Maps a normalised time to an eased value through one switch, and converts eases to and from
 * their names through one table. Simple curves are computed in the switch itself; bounce, power,
 * elastic, back and flash shapes go through the helpers above it. Only the elastic, back and flash
 * groups read the parameter, and only the elastic group reads the period. No state is kept between
 * calls.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Four parabolas of equal curvature, each moved along t and raised. Since d * d equals n, they
// meet at exactly 1: the first reaches 1 at t = 1 / 2.75, the second dips to 0.75 at t = 1.5 /
// 2.75 and returns to 1 at 2 / 2.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The second half is the first turned about (0.5, 0.5), and the factor 2^(power - 1) makes both
// meet there. With power 3, t = 0.25 gives 4 * 0.015625 = 0.0625 and t = 0.75 gives 0.9375.
float InOutPower(float t, float power) {
    return t < 0.5f ? std::pow(2.0f, power - 1.0f) * std::pow(t, power)
                    : 1.0f - std::pow(-2.0f * t + 2.0f, power) / 2.0f;
}

float Elastic(Ease ease, float t, float amplitude, float period) {
    // The ends are returned exactly because the decaying exponential never reaches zero by itself.
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    // asin(1 / a) below is defined only for a of at least 1.
    const float a = amplitude < 1.0f ? 1.0f : amplitude;
    const float p = period > 0.0f ? period : (ease == Ease::InOutElastic ? 0.45f : 0.3f);
    // This phase shift makes a * sin(-s * w) equal -1, so the out curve starts at 0 for any
    // amplitude. With a = 1 and p = 0.3, s is 0.075.
    const float s = p / (2.0f * Pi) * std::asin(1.0f / a);
    const float w = 2.0f * Pi / p;
    switch (ease) {
    case Ease::InElastic:
        return -(a * std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.0f - s) * w));
    case Ease::OutElastic:
        return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * w) + 1.0f;
    default: {
        // Maps t to -1..1 so that each half gets its own exponential; at u = 0 both formulas give
        // 0.5.
        const float u = 2.0f * t - 1.0f;
        if (u < 0.0f)
            return -0.5f * a * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * w);
        return 0.5f * a * std::pow(2.0f, -10.0f * u) * std::sin((u - s) * w) + 1.0f;
    }
    }
}

float Back(Ease ease, float t, float s) {
    switch (ease) {
    case Ease::InBack:
        return (s + 1.0f) * t * t * t - s * t * t;
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
    }
    default: {
        const float c = s * 1.525f;
        if (t < 0.5f)
            return (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) / 2.0f;
        const float u = 2.0f * t - 2.0f;
        return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
    }
    }
}

// A triangle wave over the eased time: up to the end value, back to the start, ..., n peaks.
float FlashWave(float g, float flashes) {
    const int n = flashes < 1.0f ? 1 : static_cast<int>(flashes);
    // An odd number of half waves makes the last one rise, so the wave ends on 1. Two flashes give
    // three halves: g = 0.5 becomes u = 1.5, the middle of the falling half, and yields 0.5.
    const int halves = 2 * n - 1;
    const float u = g * static_cast<float>(halves);
    if (u <= 0.0f)
        return 0.0f;
    // At g = 1, u equals halves; holding k to the last rising half makes s = 1 there.
    int k = static_cast<int>(u);
    if (k >= halves)
        k = halves - 1;
    const float s = u - static_cast<float>(k);
    return (k % 2 == 0) ? s : 1.0f - s;
}

struct NamedEase {
    std::string_view name;
    Ease ease;
};

// A new ease needs a row here and a case in Evaluate. The array size must follow the rows: too
// small does not compile, too large leaves value-initialised rows at the end.
constexpr std::array<NamedEase, 37> Names{{
    {"Unset", Ease::Unset}, {"Linear", Ease::Linear},
    {"InSine", Ease::InSine}, {"OutSine", Ease::OutSine}, {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad}, {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic}, {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart}, {"OutQuart", Ease::OutQuart}, {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint}, {"OutQuint", Ease::OutQuint}, {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo}, {"OutExpo", Ease::OutExpo}, {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc}, {"OutCirc", Ease::OutCirc}, {"InOutCirc", Ease::InOutCirc},
    {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
    {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack}, {"InOutBack", Ease::InOutBack},
    {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce}, {"InOutBounce", Ease::InOutBounce},
    {"Flash", Ease::Flash}, {"InFlash", Ease::InFlash}, {"OutFlash", Ease::OutFlash},
    {"InOutFlash", Ease::InOutFlash}, {"Custom", Ease::Custom},
}};

} // namespace

// The 1 serves as the elastic amplitude and the flash count; the remaining eases ignore it.
float EaseFunctions::DefaultParam(Ease ease) {
    switch (ease) {
    case Ease::InBack:
    case Ease::OutBack:
    case Ease::InOutBack:
        return DefaultOvershoot;
    default:
        return 1.0f;
    }
}

float EaseFunctions::Evaluate(Ease ease, float t, float param, float period) {
    switch (ease) {
    case Ease::Linear:
    case Ease::Custom:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * Pi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * Pi / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(Pi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
        return t * t;
    case Ease::Unset:
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        return InOutPower(t, 2.0f);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
        return InOutPower(t, 3.0f);
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart:
        return InOutPower(t, 4.0f);
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        return 1.0f - std::pow(1.0f - t, 5.0f);
    case Ease::InOutQuint:
        return InOutPower(t, 5.0f);
    case Ease::InExpo:
        // Without the test, t = 0 would give 2^-10, about 0.001, and the tween would start with a
        // small jump.
        return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f || t >= 1.0f)
            return t <= 0.0f ? 0.0f : 1.0f;
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                        : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
        // The circular curves need t within 0..1; outside it the value under a root can turn
        // negative and give NaN.
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic:
        return Elastic(ease, t, param, period);
    case Ease::InBack:
    case Ease::OutBack:
    case Ease::InOutBack:
        return Back(ease, t, param);
    case Ease::InBounce:
        // An in curve is the out curve mirrored in both time and value.
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        // Each half replays a whole bounce at half height: t = 0.25 gives (1 - OutBounce(0.5)) / 2
        // = (1 - 0.765625) / 2, about 0.117.
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    case Ease::Flash:
        return FlashWave(t, param);
    case Ease::InFlash:
        return FlashWave(t * t, param);
    case Ease::OutFlash:
        return FlashWave(1.0f - (1.0f - t) * (1.0f - t), param);
    case Ease::InOutFlash:
        return FlashWave(InOutPower(t, 2.0f), param);
    }
    // Reached only by a value that is none of the enumerators, which then acts as Linear.
    return t;
}

bool EaseFunctions::TryParse(std::string_view name, Ease& ease) {
    // The match is exact and case-sensitive; on failure the caller's ease is left untouched.
    for (const auto& entry : Names) {
        if (entry.name == name) {
            ease = entry.ease;
            return true;
        }
    }
    return false;
}

std::string_view EaseFunctions::Name(Ease ease) {
    for (const auto& entry : Names) {
        if (entry.ease == ease)
            return entry.name;
    }
    return "Unset";
}

} // namespace Engine
