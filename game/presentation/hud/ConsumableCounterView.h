#pragma once

#include <string>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Tarnvale::Gameplay::Hud {

/// One consumable counter on the HUD: an icon and labels that count to each new amount and pulse.
/// Pooled: whoever shows it sets its amount and icon again.
class ConsumableCounterView : public Engine::Component {
public:
    ConsumableCounterView() = default;
    ConsumableCounterView(const ConsumableCounterView& other);

    /// Stores `amount` at once; animated, the labels count from the last stored amount (not the
    /// number on screen) over the change duration and the counter pulses; else they show it at once.
    void SetAmount(int amount, bool animated);
    /// The icon image's sprite name.
    void SetIcon(const std::string& sprite);
    /// Whether its object is active in the hierarchy.
    bool IsVisible() const;
    /// Activates or deactivates its object; a hidden counter also becomes the last sibling.
    void SetVisible(bool visible);
    void SetSiblingIndexIfNotVisible(int index);
    void SetAsLastSibling();
    Engine::RectTransform* GetRectTransform() const { return _rectTransform; }
    /// The icon's rectangle: the target of fly toasts.
    Engine::RectTransform* GetIconTransform() const;
    /// The amount last set: the target of a running count.
    int GetAmount() const { return _amount; }
    /// True while a count runs.
    bool IsCounting() const { return _tween.IsActive(); }

    /// Authoring, for views built by code.
    void SetParts(Engine::RectTransform* rect, Engine::Image* icon, std::vector<Engine::Text*> labels);
    void SetChangeDuration(float seconds) { _changeDuration = seconds; }

    static const Engine::FieldList<ConsumableCounterView>& Fields();

protected:
    void OnDestroy() override;

private:
    void WriteLabels(int amount);
    void PlayAnimCounter();

    Engine::RectTransform* _rectTransform = nullptr;
    Engine::Image* _iconImage = nullptr;
    std::vector<Engine::Text*> _labels;
    float _changeDuration = 1.0f;
    int _amount = 0;
    float _shown = 0.0f;
    Engine::Tween _tween;
};

} // namespace Tarnvale::Gameplay::Hud
