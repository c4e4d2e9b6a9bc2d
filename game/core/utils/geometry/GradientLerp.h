#pragma once

#include "engine/ui/Gradient.h"

namespace Tarnvale::Utils {

/// Blends two colour gradients into a new one, `t` of the way from `a` to `b` (clamped to 0..1),
/// at the key times of both (each time once, in the order met: `a`'s, then `b`'s). The result has
/// `a`'s mode and one colour and one alpha key per time.
namespace GradientLerp {

/// At the colour and the alpha key times of both gradients.
Engine::Gradient Lerp(const Engine::Gradient& a, const Engine::Gradient& b, float t);
/// At the colour key times only.
Engine::Gradient LerpNoAlpha(const Engine::Gradient& a, const Engine::Gradient& b, float t);
/// At the alpha key times only.
Engine::Gradient LerpNoColor(const Engine::Gradient& a, const Engine::Gradient& b, float t);
/// The common form: `noAlpha` skips the alpha key times, `noColor` the colour key times.
Engine::Gradient Lerp(const Engine::Gradient& a, const Engine::Gradient& b, float t, bool noAlpha, bool noColor);

} // namespace GradientLerp

} // namespace Tarnvale::Utils
