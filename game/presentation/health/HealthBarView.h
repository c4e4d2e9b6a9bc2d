#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"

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

    HealthBarView();
    /// A copy keeps the authored parts and makes its own animation source.
    HealthBarView(const HealthBarView& other);
    ~HealthBarView() override;

    /// Redraws the bar: the health fill is health / maxHealth (0 for a maximum of 0), clamped; the
    /// shield part shows only while the shield is above 0, filled shield / maxShield (full for a
    /// maximum of 0). The process bars follow at once, or with `withAnimation` over the process
    /// duration from where they stand (a running catch-up is stopped there). The amount label
    /// shows the integer part of health + shield in short form only with `withAmount`.
    void SetHealth(float health, float shield, float maxHealth, float maxShield, bool withAnimation, bool withAmount);
    void Show();
    void Hide();
    /// Stops the running catch-ups and drops their source; the next SetHealth makes a new one.
    void Clear();

    const HealthBarHealthInfo& HealthInfo() const { return _healthInfo; }
    const HealthBarShieldInfo& ShieldInfo() const { return _shieldInfo; }
    float ProcessDuration() const { return _processDuration; }
    /// Whether a source for the catch-ups exists (none after Clear until the next SetHealth).
    bool HasProcessSource() const { return _setHealthCts != nullptr; }

    /// Authoring, for bars built by code.
    void SetParts(const HealthBarHealthInfo& health, const HealthBarShieldInfo& shield) {
        _healthInfo = health;
        _shieldInfo = shield;
    }
    void SetProcessDuration(float seconds) { _processDuration = seconds; }

    static const Engine::FieldList<HealthBarView>& Fields();

protected:
    void OnDestroy() override;

private:
    void SetProcess(Engine::Slider* processSlider, const Engine::Slider* fillSlider, bool withAnimation,
                    Engine::CancellationToken token);

    HealthBarHealthInfo _healthInfo;
    HealthBarShieldInfo _shieldInfo;
    float _processDuration = DefaultProcessDuration;
    std::unique_ptr<Engine::CancellationTokenSource> _setHealthCts;
};

} // namespace Tarnvale::Gameplay::Ui
