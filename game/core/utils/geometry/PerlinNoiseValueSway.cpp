/*
 * Walks along one axis of the noise as time passes, with the seed as the fixed other coordinate;
 * Update moves and Evaluate only reads.
 */
#include "game/core/utils/geometry/PerlinNoiseValueSway.h"

#include <algorithm>

#include "game/core/utils/geometry/PerlinNoise.h"

namespace Tarnvale::Utils {

PerlinNoiseValueSway::PerlinNoiseValueSway(Settings settings, float seed) : _settings(settings), _seed(seed) {}

void PerlinNoiseValueSway::Update(float deltaTime) { _walkValue += _settings.WalkSpeed() * deltaTime; }

float PerlinNoiseValueSway::Evaluate() const {
    // Noise can slightly leave 0..1, which would push the result past ValuePower.
    const float n = std::clamp(PerlinNoise::Evaluate(_walkValue, _seed), 0.0f, 1.0f);
    return (2.0f * n - 1.0f) * _settings.ValuePower();
}

} // namespace Tarnvale::Utils
