/*
 * Draws health and shield as fill sliders, with process sliders that move after them. SetHealth is
 * the way in: it sets the fills first, then has SetProcess read each fill back as the target of
 * its process slider, and writes the amount label last. The two tweens are the state kept between
 * calls; an animated change kills both before it starts new ones, and Clear kills them when the
 * view is destroyed.
 */
#include "game/presentation/health/HealthBarView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/utils/numbers/AcronymedPrint.h"

namespace Tarnvale::Gameplay::Ui {


namespace {

/// A share clamped to 0..1; a NaN share (a NaN value) counts as empty.
float Share(float value, float max) {
    // The callers pass only a maximum above 0, so this never divides by zero. 30 of 120 gives
    // 0.25, and 150 of 120 is held at 1.
    const float share = value / max;
    // NaN needs its own test: comparisons with it are false, so std::clamp would hand it through.
    return std::isnan(share) ? 0.0f : std::clamp(share, 0.0f, 1.0f);
}

/// The whole part of an amount, held inside int: converting a float outside it is undefined.
int WholeAmount(float health, float shield) {
    // Added up in double because a float can't hold the largest int exactly: it rounds up to
    // 2147483648, and a clamp to that would still let an int overflow.
    const double sum = static_cast<double>(health) + static_cast<double>(shield);
    if (std::isnan(sum))
        return 0;
    // The cut comes after the sum, so 10.6 and 5.6 give 16, not 15.
    return static_cast<int>(std::clamp(std::trunc(sum), static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

} // namespace

const Engine::FieldList<HealthBarHealthInfo>& HealthBarHealthInfo::Fields() {
    static const Engine::FieldList<HealthBarHealthInfo> fields =
        Engine::FieldList<HealthBarHealthInfo>("HealthBarHealthInfo")
            .Field("FillSlider", &HealthBarHealthInfo::FillSlider)
            .Field("ProcessSlider", &HealthBarHealthInfo::ProcessSlider)
            .Field("HealthText", &HealthBarHealthInfo::HealthText);
    return fields;
}

const Engine::FieldList<HealthBarShieldInfo>& HealthBarShieldInfo::Fields() {
    static const Engine::FieldList<HealthBarShieldInfo> fields =
        Engine::FieldList<HealthBarShieldInfo>("HealthBarShieldInfo")
            .Field("Root", &HealthBarShieldInfo::Root)
            .Field("FillSlider", &HealthBarShieldInfo::FillSlider)
            .Field("ProcessSlider", &HealthBarShieldInfo::ProcessSlider)
            .Field("ShieldImage", &HealthBarShieldInfo::ShieldImage);
    return fields;
}

const Engine::FieldList<HealthBarView>& HealthBarView::Fields() {
    static const Engine::FieldList<HealthBarView> fields = Engine::FieldList<HealthBarView>("HealthBarView")
                                                               .Field("_healthInfo", &HealthBarView::_healthInfo)
                                                               .Field("_shieldInfo", &HealthBarView::_shieldInfo)
                                                               .Field("_processDuration", &HealthBarView::_processDuration);
    return fields;
}

// _processArmed is left to its default, so a copy starts armed even when the original has been
// cleared.
HealthBarView::HealthBarView(const HealthBarView& other)
    : Component(other), _healthInfo(other._healthInfo), _shieldInfo(other._shieldInfo), _processDuration(other._processDuration) {}

void HealthBarView::Awake() {
    // The catch-ups' links take their sliders' handles, made on first use: made here, not in a hit's frame.
    for (Engine::Slider* slider : {_healthInfo.ProcessSlider, _shieldInfo.ProcessSlider})
        if (slider)
            slider->GetGameObject()->GetHandle();
}

// The tweens write through plain slider pointers, so they must not run on after the view.
void HealthBarView::OnDestroy() { Clear(); }

void HealthBarView::SetHealth(float health, float shield, float maxHealth, float maxShield, bool withAnimation,
                              bool withAmount) {
    // The fills have to be set before SetProcess runs below, since it takes its targets from them.
    if (_healthInfo.FillSlider)
        _healthInfo.FillSlider->SetValue(maxHealth > 0.0f ? Share(health, maxHealth) : 0.0f);

    if (_shieldInfo.FillSlider) {
        // A shield of 0, below 0 or NaN fails this test and hides the part.
        const bool shown = shield > 0.0f;
        if (_shieldInfo.Root)
            _shieldInfo.Root->SetActive(shown);
        // The image is switched on its own because it need not sit under Root, and Root may be
        // null.
        if (_shieldInfo.ShieldImage)
            _shieldInfo.ShieldImage->GetGameObject()->SetActive(shown);
        // A hidden shield keeps its last fill.
        if (shown)
            _shieldInfo.FillSlider->SetValue(maxShield > 0.0f ? Share(shield, maxShield) : 1.0f);
    }

    if (withAnimation) {
        // Both are stopped before new ones start; otherwise an old and a new tween would write to
        // the same slider in turn.
        _healthProcess.Kill();
        _shieldProcess.Kill();
    }
    _processArmed = true;
    SetProcess(_healthInfo.ProcessSlider, _healthInfo.FillSlider, withAnimation, _healthProcess);
    if (_shieldInfo.FillSlider && _shieldInfo.ProcessSlider)
        SetProcess(_shieldInfo.ProcessSlider, _shieldInfo.FillSlider, withAnimation, _shieldProcess);

    if (Engine::Text* text = _healthInfo.HealthText) {
        text->GetGameObject()->SetActive(withAmount);
        // A hidden label keeps its old text, which saves building a string nobody sees.
        if (withAmount)
            text->SetText(Utils::AcronymedPrint::ToString(WholeAmount(health, shield)));
    }
}

void HealthBarView::SetProcess(Engine::Slider* processSlider, const Engine::Slider* fillSlider, bool withAnimation,
                               Engine::Tween& process) {
    if (!processSlider || !fillSlider)
        return;
    // Read from the fill slider rather than worked out again, so both bars end at the same clamped
    // value: a fill of 0.25 sends the process bar to 0.25.
    const float target = fillSlider->Value();
    if (!withAnimation) {
        processSlider->SetValue(target);
        return;
    }
    // Not awaited: the next animated change cancels it where it stands and starts from there.
    process = Engine::Tweens::To([processSlider] { return processSlider->Value(); },
                                 [processSlider](float value) { processSlider->SetValue(value); }, target, _processDuration)
                  .SetEase(Engine::Ease::InFlash)
                  .SetLink(processSlider->GetGameObject());
}

void HealthBarView::Show() { GetGameObject()->SetActive(true); }

void HealthBarView::Hide() { GetGameObject()->SetActive(false); }

void HealthBarView::Clear() {
    _healthProcess.Kill();
    _shieldProcess.Kill();
    // The flag is only reported through HasProcessSource; SetHealth draws the same whether it is
    // set or not.
    _processArmed = false;
}

} // namespace Tarnvale::Gameplay::Ui
