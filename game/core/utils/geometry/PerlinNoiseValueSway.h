#pragma once

namespace Tarnvale::Utils {

/// A value that wanders smoothly between −ValuePower and +ValuePower as time passes.
class PerlinNoiseValueSway {
public:
    struct Settings {
        Settings() = default;
        Settings(float valuePower, float walkSpeed) : _valuePower(valuePower), _walkSpeed(walkSpeed) {}
        float ValuePower() const { return _valuePower; }
        float WalkSpeed() const { return _walkSpeed; }

        float _valuePower = 0.0f;
        float _walkSpeed = 0.0f;
    };

    /// `seed` is the second noise coordinate, so two sways with different seeds move apart.
    PerlinNoiseValueSway(Settings settings, float seed);

    /// Advances by WalkSpeed × `deltaTime` (the time since the previous call). Allocates nothing.
    void Update(float deltaTime);
    /// (2 × clamp(noise, 0, 1) − 1) × ValuePower.
    float Evaluate() const;

private:
    Settings _settings;
    float _seed;
    float _walkValue = 0.0f;
};

} // namespace Tarnvale::Utils
