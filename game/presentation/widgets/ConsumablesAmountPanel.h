#pragma once

#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Color.h"
#include "game/core/ids/ScriptableId.h"
#include "game/presentation/widgets/LabelFormat.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace Engine

namespace Tarnvale::Localization {
class DynamicLocalizationBinding;
}

namespace Tarnvale::Gameplay::Ui {

/// An icon with a label showing an amount, or an amount out of a maximum. The label's authored
/// text is the two-number format ({0} amount, {1} maximum), captured before the first write.
class ConsumablesAmountPanel : public Engine::Component {
public:
    static constexpr float kDefaultChangeDuration = 1.0f;
    static constexpr float kPulseScale = 1.15f;
    static constexpr float kPulseHalfDuration = 0.1f;

    ConsumablesAmountPanel() = default;
    ConsumablesAmountPanel(const ConsumablesAmountPanel& other);

    void SetId(const Core::ScriptableId& id) { _id = id; }
    const Core::ScriptableId& GetId() const { return _id; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    void SetIcon(const std::string& sprite);
    /// Shows the label and writes the format with both numbers in their short form.
    void SetAmount(int amount, int maxAmount);
    /// Shows the label and writes the single number in its short form, without the format.
    void SetAmount(int value);
    void AmountLabelSetActive(bool active);
    /// Writes the description, when the panel has one.
    void SetDescription(const std::string& text);
    /// Localizes `binding` into the description, showing `fallback` meanwhile (or for good when
    /// the value is empty); nothing without a description label.
    void SetDescription(Localization::DynamicLocalizationBinding& binding, const std::string& fallback);
    /// With a done panel: shows it for true and the amount label for false.
    void SetDone(bool isDone);
    /// Animated: counts up in whole numbers from the last animated amount (or writes at once when
    /// not larger) and pulses; otherwise writes at once. The last amount becomes `amount`.
    void SetAmountAnimated(int amount, bool animated);
    void SetAmountColor(const Engine::Color& color);
    void ResetAmountColor();

    void SetParts(Engine::Image* icon, Engine::Text* amountLabel, Engine::Text* descriptionLabel,
                  Engine::Transform* donePanel, Engine::RectTransform* rectTransform);
    void SetChangeDuration(float seconds) { _changeDuration = seconds; }

    static const Engine::FieldList<ConsumablesAmountPanel>& Fields();

protected:
    void OnDestroy() override;

private:
    void ShowLabel();
    void Pulse();

    Engine::Image* _icon = nullptr;
    Engine::Text* _amountLabel = nullptr;
    Engine::Text* _descriptionLabel = nullptr;
    Engine::Transform* _donePanel = nullptr;
    Engine::RectTransform* _rectTransform = nullptr;
    float _changeDuration = kDefaultChangeDuration;
    Engine::Color _defaultColor = Engine::Color::White();

    Core::ScriptableId _id;
    LabelFormat _amountLabelFormat;
    std::string _name;
    Engine::Tween _tween;
    Engine::Sequence _pulse;
    float _tweenValue = 0.0f;
    int _amount = 0;
};

} // namespace Tarnvale::Gameplay::Ui
