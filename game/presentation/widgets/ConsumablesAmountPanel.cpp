/*
 * Drives an amount widget whose parts are all optional: a setter for a missing part does nothing.
 * Both SetAmount overloads go through ShowLabel, which makes the label visible and saves its
 * authored format before the text changes. SetAmountAnimated builds on the single-number overload,
 * calling it on each step of a count and adding a scale pulse. The count and the pulse have
 * separate handles, each killed before it is replaced and on destroy.
 */
#include "game/presentation/widgets/ConsumablesAmountPanel.h"

#include <cmath>

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/text/TextFormat.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/utils/numbers/AcronymedPrint.h"
#include "game/localization/DynamicLocalizationExtension.h"

namespace Tarnvale::Gameplay::Ui {

using Utils::AcronymedPrint;

// Copies the wired parts and settings only. The copy starts with no captured format, an empty
// name, an amount of 0 and no tweens, so it cannot stop the source's animations through a shared
// handle.
ConsumablesAmountPanel::ConsumablesAmountPanel(const ConsumablesAmountPanel& other)
    : Component(other),
      _icon(other._icon),
      _amountLabel(other._amountLabel),
      _descriptionLabel(other._descriptionLabel),
      _donePanel(other._donePanel),
      _rectTransform(other._rectTransform),
      _changeDuration(other._changeDuration),
      _defaultColor(other._defaultColor) {}

const Engine::FieldList<ConsumablesAmountPanel>& ConsumablesAmountPanel::Fields() {
    static const Engine::FieldList<ConsumablesAmountPanel> fields =
        Engine::FieldList<ConsumablesAmountPanel>("ConsumablesAmountPanel")
            .Field("_icon", &ConsumablesAmountPanel::_icon)
            .Field("_amountLabel", &ConsumablesAmountPanel::_amountLabel)
            .Field("_descriptionLabel", &ConsumablesAmountPanel::_descriptionLabel)
            .Field("_donePanel", &ConsumablesAmountPanel::_donePanel)
            .Field("_rectTransform", &ConsumablesAmountPanel::_rectTransform)
            .Field("_changeDuration", &ConsumablesAmountPanel::_changeDuration);
    return fields;
}

void ConsumablesAmountPanel::SetParts(Engine::Image* icon, Engine::Text* amountLabel, Engine::Text* descriptionLabel,
                                      Engine::Transform* donePanel, Engine::RectTransform* rectTransform) {
    _icon = icon;
    _amountLabel = amountLabel;
    _descriptionLabel = descriptionLabel;
    _donePanel = donePanel;
    _rectTransform = rectTransform;
}

void ConsumablesAmountPanel::SetIcon(const std::string& sprite) {
    if (_icon)
        _icon->SetSpriteName(sprite);
}

void ConsumablesAmountPanel::ShowLabel() {
    if (!_amountLabel)
        return;
    _amountLabel->GetGameObject()->SetActive(true);
    // Needed for the single-number overload too: its write would otherwise replace an authored
    // "{0}/{1}" before it was saved.
    _amountLabelFormat.Capture(*_amountLabel);
}

void ConsumablesAmountPanel::SetAmount(int amount, int maxAmount) {
    ShowLabel();
    if (_amountLabel)
        _amountLabel->SetText(Engine::TextFormat::Format(_amountLabelFormat.Value(), AcronymedPrint::ToString(amount),
                                                         AcronymedPrint::ToString(maxAmount)));
}

void ConsumablesAmountPanel::SetAmount(int value) {
    ShowLabel();
    if (_amountLabel)
        _amountLabel->SetText(AcronymedPrint::ToString(value));
}

void ConsumablesAmountPanel::AmountLabelSetActive(bool active) {
    if (_amountLabel)
        _amountLabel->GetGameObject()->SetActive(active);
}

void ConsumablesAmountPanel::SetDescription(const std::string& text) {
    if (_descriptionLabel)
        _descriptionLabel->SetText(text);
}

void ConsumablesAmountPanel::SetDescription(Localization::DynamicLocalizationBinding& binding, const std::string& fallback) {
    if (_descriptionLabel)
        Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(binding, _descriptionLabel, fallback);
}

void ConsumablesAmountPanel::SetDone(bool isDone) {
    if (!_donePanel)
        return;
    _donePanel->GetGameObject()->SetActive(isDone);
    // Both SetAmount overloads show the label again, so hiding it here lasts only until the next
    // amount is written.
    AmountLabelSetActive(!isDone);
}

void ConsumablesAmountPanel::SetAmountAnimated(int amount, bool animated) {
    // A count still running would go on overwriting the label after the new amount was written.
    _tween.Kill();
    if (animated) {
        if (_amount < amount) {
            // Counting starts from the last amount passed to this method, 0 at first. Direct
            // SetAmount calls do not move that start.
            _tweenValue = static_cast<float>(_amount);
            _tween = Engine::Tweens::To([this] { return _tweenValue; },
                                        [this](float value) {
                                            _tweenValue = value;
                                            // Rounds up: on the way from 3 to 5, a value of 3.2
                                            // shows as 4, and the end value 5.0 shows as 5.
                                            SetAmount(static_cast<int>(std::ceil(value)));
                                        },
                                        static_cast<float>(amount), _changeDuration);
        } else {
            SetAmount(amount);
        }
        Pulse();
    } else {
        SetAmount(amount);
    }
    // Stored at once, not when the count ends: a call with 20 during a count from 5 to 10 starts
    // from 10, whatever the label shows by then.
    _amount = amount;
}

void ConsumablesAmountPanel::Pulse() {
    if (!_rectTransform)
        return;
    // Stops the old pulse so that two sequences do not drive the same scale. The new one ends at
    // an absolute 1.0, so cutting a pulse short leaves no lasting enlargement.
    _pulse.Kill();
    _pulse = Engine::Tweens::NewSequence();
    _pulse.Append(Engine::Tweens::Scale(_rectTransform, kPulseScale, kPulseHalfDuration));
    _pulse.Append(Engine::Tweens::Scale(_rectTransform, 1.0f, kPulseHalfDuration));
    _pulse.SetLink(GetGameObject());
}

void ConsumablesAmountPanel::SetAmountColor(const Engine::Color& color) {
    if (_amountLabel)
        _amountLabel->SetColor(color);
}

void ConsumablesAmountPanel::ResetAmountColor() { SetAmountColor(_defaultColor); }

void ConsumablesAmountPanel::OnDestroy() {
    // The count's callbacks capture this, so it must not outlive the component.
    _tween.Kill();
    _pulse.Kill();
}

} // namespace Tarnvale::Gameplay::Ui
