/*
 * Keeps two numbers for one counter: the stored target and the value on screen, which a tween
 * moves towards the target. An animated change restarts that tween and a separate scale pulse; a
 * plain change writes the labels directly. Both routes put the text through the same acronymed
 * formatting. Visibility is tied to sibling order, so hidden counters gather at the end of their
 * parent.
 */
#include "game/presentation/hud/ConsumableCounterView.h"

#include <cmath>

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/utils/numbers/AcronymedPrint.h"

namespace Tarnvale::Gameplay::Hud {

namespace {
constexpr float kPulseScale = 1.15f;
constexpr float kPulseHalfDuration = 0.1f;
} // namespace

// The tween handle is left out, so a copy never controls its source's count. The widget pointers
// are copied as they are.
ConsumableCounterView::ConsumableCounterView(const ConsumableCounterView& other)
    : Component(other),
      _rectTransform(other._rectTransform),
      _iconImage(other._iconImage),
      _labels(other._labels),
      _changeDuration(other._changeDuration),
      _amount(other._amount),
      _shown(other._shown) {}

const Engine::FieldList<ConsumableCounterView>& ConsumableCounterView::Fields() {
    // Only authored members are registered; the amount, the shown value and the tween are runtime
    // state.
    static const Engine::FieldList<ConsumableCounterView> fields =
        Engine::FieldList<ConsumableCounterView>("ConsumableCounterView")
            .Field("_rectTransform", &ConsumableCounterView::_rectTransform)
            .Field("_iconImage", &ConsumableCounterView::_iconImage)
            .Field("_labels", &ConsumableCounterView::_labels)
            .Field("_changeDuration", &ConsumableCounterView::_changeDuration);
    return fields;
}

void ConsumableCounterView::SetParts(Engine::RectTransform* rect, Engine::Image* icon, std::vector<Engine::Text*> labels) {
    _rectTransform = rect;
    _iconImage = icon;
    _labels = std::move(labels);
}

void ConsumableCounterView::SetAmount(int amount, bool animated) {
    // Stops the earlier count first, or two tweens would both write the shown value and the
    // labels.
    _tween.Kill(false);
    if (animated) {
        // The count restarts from the last target, so a spend during a count never shows a stale rise.
        _shown = static_cast<float>(_amount);
        _tween = Engine::Tweens::To([this] { return _shown; },
                                    [this](float value) {
                                        _shown = value;
                                        // Rounds up: counting from 20 down to 10, a value of 10.2
                                        // still reads 11, and 10 appears only when the count
                                        // arrives.
                                        WriteLabels(static_cast<int>(std::ceil(value)));
                                    },
                                    static_cast<float>(amount), _changeDuration)
                     .SetLink(GetGameObject());
        PlayAnimCounter();
    } else {
        _shown = static_cast<float>(amount);
        WriteLabels(amount);
    }
    // Stored last because the animated branch reads the old amount as its start: going from 10 to
    // 50, the count begins at 10.
    _amount = amount;
}

void ConsumableCounterView::WriteLabels(int amount) {
    const std::string text = Utils::AcronymedPrint::ToString(amount);
    for (Engine::Text* label : _labels)
        if (label)
            label->SetText(text);
}

void ConsumableCounterView::PlayAnimCounter() {
    if (!_rectTransform)
        return;
    // The pulse carries this view as its id, so a quick second change replaces the running pulse
    // instead of stacking on it. Each pulse ends at an absolute scale of 1, so an interrupted one
    // leaves no lasting growth.
    Engine::Tweens::Kill(this);
    Engine::Sequence pulse = Engine::Tweens::NewSequence();
    pulse.Append(Engine::Tweens::Scale(_rectTransform, kPulseScale, kPulseHalfDuration));
    pulse.Append(Engine::Tweens::Scale(_rectTransform, 1.0f, kPulseHalfDuration));
    pulse.SetId(this);
    pulse.SetLink(_rectTransform->GetGameObject());
}

void ConsumableCounterView::SetIcon(const std::string& sprite) {
    if (_iconImage)
        _iconImage->SetSpriteName(sprite);
}

bool ConsumableCounterView::IsVisible() const { return GetGameObject()->ActiveInHierarchy(); }

// Showing leaves the sibling order alone, so a caller wanting a certain place sets the index while
// the counter is still hidden.
void ConsumableCounterView::SetVisible(bool visible) {
    GetGameObject()->SetActive(visible);
    if (!visible)
        SetAsLastSibling();
}

void ConsumableCounterView::SetSiblingIndexIfNotVisible(int index) {
    // A counter under an inactive parent also counts as not visible and can be moved.
    if (!IsVisible())
        GetTransform()->SetSiblingIndex(index);
}

void ConsumableCounterView::SetAsLastSibling() { GetTransform()->SetAsLastSibling(); }

Engine::RectTransform* ConsumableCounterView::GetIconTransform() const {
    return _iconImage ? _iconImage->GetGameObject()->GetComponent<Engine::RectTransform>() : nullptr;
}

void ConsumableCounterView::OnDestroy() {
    // The tweens are linked to this object; only a live manager has anything to kill.
    if (!Engine::TweenManager::TryCurrent())
        return;
    // The count is stopped through its handle and the pulse through its id, since the count is
    // never given that id.
    _tween.Kill(false);
    Engine::Tweens::Kill(this);
}

} // namespace Tarnvale::Gameplay::Hud
