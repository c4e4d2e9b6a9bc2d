/*
 * Shows one amount on several labels and one sprite on several icons, and switches between two
 * looks. The look is only visual: SetEnabled toggles the two objects and stores the flag but
 * leaves the button itself alone, so a click handler that cares must check IsEnabled. SetAmount
 * reads the labels' authored texts once, before its first write, and formats from those saved
 * copies afterwards.
 */
#include "game/presentation/widgets/ConsumablesButton.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/utils/numbers/AcronymedPrint.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Ui::Consumables {

// Leaves out the captured formats and the enabled flag, so a copy captures again on its own first
// SetAmount and reports disabled until SetEnabled is called.
ConsumablesButton::ConsumablesButton(const ConsumablesButton& other)
    : Component(other),
      _button(other._button),
      _enabled(other._enabled),
      _disabled(other._disabled),
      _icons(other._icons),
      _labels(other._labels),
      _useLabelFormat(other._useLabelFormat),
      _getLocalized(other._getLocalized) {}

const Engine::FieldList<ConsumablesButton>& ConsumablesButton::Fields() {
    static const Engine::FieldList<ConsumablesButton> fields = Engine::FieldList<ConsumablesButton>("ConsumablesButton")
                                                                   .Field("_button", &ConsumablesButton::_button)
                                                                   .Field("_enabled", &ConsumablesButton::_enabled)
                                                                   .Field("_disabled", &ConsumablesButton::_disabled)
                                                                   .Field("_icons", &ConsumablesButton::_icons)
                                                                   .Field("_labels", &ConsumablesButton::_labels)
                                                                   .Field("_useLabelFormat", &ConsumablesButton::_useLabelFormat)
                                                                   .Field("_getLocalized", &ConsumablesButton::_getLocalized);
    return fields;
}

void ConsumablesButton::SetParts(Engine::Button* button, Engine::GameObject* enabled, Engine::GameObject* disabled,
                                 std::vector<Engine::Image*> icons, std::vector<Engine::Text*> labels, bool useLabelFormat) {
    _button = button;
    _enabled = enabled;
    _disabled = disabled;
    _icons = std::move(icons);
    _labels = std::move(labels);
    _useLabelFormat = useLabelFormat;
}

Engine::Observable<Engine::Unit> ConsumablesButton::OnClickEnabledAsObservable() const { return Ui::ClickStreams::Of(_button); }

void ConsumablesButton::SetIcon(const std::string& sprite) {
    for (Engine::Image* icon : _icons)
        if (icon)
            icon->SetSpriteName(sprite);
}

void ConsumablesButton::SetEnabled(bool isEnabled) {
    _isEnabled = isEnabled;
    if (_enabled)
        _enabled->SetActive(isEnabled);
    if (_disabled)
        _disabled->SetActive(!isEnabled);
    if (isEnabled)
        _getLocalized.SetLocalizedText();
}

void ConsumablesButton::SetAmount(int amount) {
    // Returning before the capture keeps _formatsCaptured false while there are no labels to read.
    if (_labels.empty())
        return;
    const std::string text = Utils::AcronymedPrint::ToString(amount);
    if (_useLabelFormat && !_formatsCaptured) {
        _labelFormats.clear();
        // A null label still adds an empty entry, which keeps _labelFormats[i] matched to
        // _labels[i] in the loop below.
        for (Engine::Text* label : _labels)
            _labelFormats.push_back(label ? label->GetText() : std::string());
        _formatsCaptured = true;
    }
    for (std::size_t i = 0; i < _labels.size(); ++i) {
        if (!_labels[i])
            continue;
        // The saved format is used, not the current text, because the first write removes the
        // placeholder: "x{0}" with the short amount "5" becomes "x5", which could not be formatted
        // again.
        _labels[i]->SetText(_useLabelFormat ? Engine::TextFormat::Format(_labelFormats[i], text) : text);
    }
}

} // namespace Tarnvale::Gameplay::Ui::Consumables
