#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {
class GameObject;
class Image;
class Slider;
class Text;
} // namespace Engine

namespace Tarnvale::Gameplay::Ui {

/// The health part of a bar: the fill, the process bar trailing it and the optional amount.
struct HealthBarHealthInfo {
    Engine::Slider* FillSlider = nullptr;
    Engine::Slider* ProcessSlider = nullptr;
    Engine::Text* HealthText = nullptr;

    static const Engine::FieldList<HealthBarHealthInfo>& Fields();
};

/// The optional shield part: without a fill slider the bar has no shield part.
struct HealthBarShieldInfo {
    Engine::GameObject* Root = nullptr;
    Engine::Slider* FillSlider = nullptr;
    Engine::Slider* ProcessSlider = nullptr;
    Engine::Image* ShieldImage = nullptr;

    static const Engine::FieldList<HealthBarShieldInfo>& Fields();
};

/// A health value and an optional shield as two filled bars, each with a process bar that catches
/// up with its fill after an animated change, and an optional amount label. Used by the boss bar
/// screen and by the small health popup over a damaged target; both set it through SetHealth.
class HealthBarView : public Engine::Component {
public:
    static constexpr float DefaultProcessDuration = 0.5f;

    HealthBarView() = default;
    /// A copy keeps the authored parts, none of the catch-ups.
    HealthBarView(const HealthBarView& other);

    /// Redraws the bar: the health fill is health / maxHealth (0 for a maximum of 0), clamped; the
    /// shield part shows only while the shield is above 0, filled shield / maxShield (full for a
    /// maximum of 0). The process bars follow at once, or with `withAnimation` over the process
    /// duration from where they stand (a running catch-up is stopped there). The amount label
    /// shows the integer part of health + shield in short form only with `withAmount`.
    void SetHealth(float health, float shield, float maxHealth, float maxShield, bool withAnimation, bool withAmount);
    void Show();
    void Hide();
    /// Stops the running catch-ups where they stand; the next SetHealth arms the bar again.
    void Clear();

    const HealthBarHealthInfo& HealthInfo() const { return _healthInfo; }
    const HealthBarShieldInfo& ShieldInfo() const { return _shieldInfo; }
    float ProcessDuration() const { return _processDuration; }
    /// Whether the bar's catch-ups are armed (not after Clear until the next SetHealth).
    bool HasProcessSource() const { return _processArmed; }

    /// Authoring, for bars built by code.
    void SetParts(const HealthBarHealthInfo& health, const HealthBarShieldInfo& shield) {
        _healthInfo = health;
        _shieldInfo = shield;
    }
    void SetProcessDuration(float seconds) { _processDuration = seconds; }

    static const Engine::FieldList<HealthBarView>& Fields();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// The catch-up of `processSlider` to `fillSlider`: set at once, or tweened into `process`.
    void SetProcess(Engine::Slider* processSlider, const Engine::Slider* fillSlider, bool withAnimation,
                    Engine::Tween& process);

    HealthBarHealthInfo _healthInfo;
    HealthBarShieldInfo _shieldInfo;
    float _processDuration = DefaultProcessDuration;
    // Killed by the next animated change, so a hit allocates nothing (the tweens are pooled).
    Engine::Tween _healthProcess;
    Engine::Tween _shieldProcess;
    bool _processArmed = true;
};

} // namespace Tarnvale::Gameplay::Ui
