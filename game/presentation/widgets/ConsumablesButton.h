#pragma once

#include <string>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
#include "game/localization/DynamicLocalizedField.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace Tarnvale::Gameplay::Ui::Consumables {

/// A pay-with-consumable button with an enabled and a disabled look, icons and amount labels.
/// With `_useLabelFormat` each label's authored text is its format ({0}: the short amount),
/// captured on the first SetAmount. `_getLocalized` is the button's caption ("Get", say), localized
/// again each time the button is enabled, so a pooled button shows the current locale.
class ConsumablesButton : public Engine::Component {
public:
    ConsumablesButton() = default;
    ConsumablesButton(const ConsumablesButton& other);

    /// The button's clicks, in both looks.
    Engine::Observable<Engine::Unit> OnClickEnabledAsObservable() const;
    void SetIcon(const std::string& sprite);
    /// Switches the look; enabling also localizes the caption again.
    void SetEnabled(bool isEnabled);
    bool IsEnabled() const { return _isEnabled; }
    void SetAmount(int amount);

    void SetParts(Engine::Button* button, Engine::GameObject* enabled, Engine::GameObject* disabled,
                  std::vector<Engine::Image*> icons, std::vector<Engine::Text*> labels, bool useLabelFormat);
    void SetGetLocalized(Localization::DynamicLocalizedField field) { _getLocalized = std::move(field); }
    static const Engine::FieldList<ConsumablesButton>& Fields();

private:
    Engine::Button* _button = nullptr;
    Engine::GameObject* _enabled = nullptr;
    Engine::GameObject* _disabled = nullptr;
    std::vector<Engine::Image*> _icons;
    std::vector<Engine::Text*> _labels;
    bool _useLabelFormat = false;
    Localization::DynamicLocalizedField _getLocalized;
    std::vector<std::string> _labelFormats;
    bool _formatsCaptured = false;
    bool _isEnabled = false;
};

} // namespace Tarnvale::Gameplay::Ui::Consumables
