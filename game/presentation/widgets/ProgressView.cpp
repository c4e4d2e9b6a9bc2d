/*
 * Drives a progress widget from an amount and a maximum. SetProgress is the way in: WriteAmount
 * fills the text, the main bar jumps to the clamped share, and a tween held in _lateSequence
 * brings the late bar to the same value. The parts are borrowed raw pointers, each checked for
 * null before use.
 */
#include "game/presentation/widgets/ProgressView.h"

#include <algorithm>

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/text/TextFormat.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tarnvale::Gameplay::Ui {

// Copies the part pointers only; the late sequence and the captured label format start fresh, so
// the copy never kills the tween of the source.
ProgressView::ProgressView(const ProgressView& other)
    : Component(other),
      _amountPanel(other._amountPanel),
      _amountLabel(other._amountLabel),
      _fullLabel(other._fullLabel),
      _progressFillImage(other._progressFillImage),
      _lateProgressFillImage(other._lateProgressFillImage),
      _icon(other._icon) {}

const Engine::FieldList<ProgressView>& ProgressView::Fields() {
    static const Engine::FieldList<ProgressView> fields = Engine::FieldList<ProgressView>("ProgressView")
                                                              .Field("_amountPanel", &ProgressView::_amountPanel)
                                                              .Field("_amountLabel", &ProgressView::_amountLabel)
                                                              .Field("_fullLabel", &ProgressView::_fullLabel)
                                                              .Field("_progressFillImage", &ProgressView::_progressFillImage)
                                                              .Field("_lateProgressFillImage", &ProgressView::_lateProgressFillImage)
                                                              .Field("_icon", &ProgressView::_icon);
    return fields;
}

void ProgressView::SetParts(const Parts& parts) {
    _amountPanel = parts.amountPanel;
    _amountLabel = parts.amountLabel;
    _fullLabel = parts.fullLabel;
    _progressFillImage = parts.progressFillImage;
    _lateProgressFillImage = parts.lateProgressFillImage;
    _icon = parts.icon;
}

// Panel and label are needed together: with either one null, neither the text nor the visibility
// changes.
void ProgressView::WriteAmount(int amount, int maxAmount, bool show) {
    if (!_amountPanel || !_amountLabel)
        return;
    _amountLabel->SetText(Engine::TextFormat::Format(_amountLabelFormat.Capture(*_amountLabel), amount, maxAmount));
    _amountPanel->GetGameObject()->SetActive(show);
}

void ProgressView::SetProgress(int amount, int maxAmount) {
    WriteAmount(amount, maxAmount, true);
    if (_fullLabel) {
        _fullLabel->GetGameObject()->SetActive(amount >= maxAmount);
        // Only a view with a full label swaps the amount out: 10 of 10 hides the panel, 9 of 10
        // shows it again.
        WriteAmount(amount, maxAmount, amount < maxAmount);
    }
    // Casting before the division keeps the fraction: 3 of 4 gives 0.75, where integers would give
    // 0. A maximum of 0 or below gives 0 and avoids dividing by zero.
    const float share = maxAmount > 0 ? static_cast<float>(amount) / static_cast<float>(maxAmount) : 0.0f;
    const float value = std::clamp(share, 0.0f, 1.0f);
    if (_progressFillImage)
        _progressFillImage->SetFillAmount(value);
    if (!_lateProgressFillImage)
        return;
    // The previous tween must stop first, or two would write the same image.
    _lateSequence.Kill();
    Engine::Image* late = _lateProgressFillImage;
    // From 0.8 down to 0.3 the late bar starts again at 0; from 0.3 up to 0.8 it continues from
    // its current fill.
    if (value < late->FillAmount())
        late->SetFillAmount(0.0f);
    _lateSequence = Engine::Tweens::NewSequence();
    _lateSequence.Append(Engine::Tweens::To([late] { return late->FillAmount(); },
                                            [late](float fill) { late->SetFillAmount(fill); }, value, kLateFillSeconds)
                             .SetEase(Engine::Ease::InFlash));
    // The lambdas hold a raw image pointer, so the sequence is tied to that image's object.
    _lateSequence.SetLink(late->GetGameObject());
}

void ProgressView::SetImage(const std::string& sprite) {
    if (_icon)
        _icon->SetSpriteName(sprite);
}

} // namespace Tarnvale::Gameplay::Ui
