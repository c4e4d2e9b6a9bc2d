#pragma once

#include "engine/rx/IReadOnlyReactiveProperty.h"

namespace Tarnvale::Gameplay::Ui {

/// What a health bar reads of a fighter's health: the health and the shield as values that send
/// their current value to a subscriber at once, then every change, and the two maxima. The combat
/// module's Health implements it; the bar's presenter reads it, never writes it.
class IHealthSource {
public:
    virtual ~IHealthSource() = default;

    virtual const Engine::IReadOnlyReactiveProperty<float>& HealthProp() const = 0;
    virtual const Engine::IReadOnlyReactiveProperty<float>& ShieldProp() const = 0;
    virtual float MaxHealth() const = 0;
    virtual float MaxShield() const = 0;

protected:
    IHealthSource() = default;
    IHealthSource(const IHealthSource&) = default;
    IHealthSource& operator=(const IHealthSource&) = default;
};

} // namespace Tarnvale::Gameplay::Ui
