#pragma once

#include <string>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/widgets/LabelFormat.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace Engine

namespace Tarnvale::Gameplay::Buildings {

/// One price row of the unlock popup: name, icon (the flying icons' target), "{0}/{1}" amount, and
/// the use button, its disabled stand-in while the player has none, or the paid mark.
class UnlockConsumablesAmountPanel : public Engine::Component {
public:
    UnlockConsumablesAmountPanel() = default;
    /// A copy keeps the authored parts and texts.
    UnlockConsumablesAmountPanel(const UnlockConsumablesAmountPanel& other)
        : Engine::Component(other), _nameLabel(other._nameLabel), _icon(other._icon), _amountLabel(other._amountLabel),
          _useButtonEnabled(other._useButtonEnabled), _useButtonDisabled(other._useButtonDisabled),
          _completePanel(other._completePanel), _useLoczlized(other._useLoczlized) {}

    /// Localizes the name (the text is the fallback), then the use button's texts.
    void SetName(const Localization::DynamicLocalizationBinding& binding, const std::string& fallback);
    void SetIcon(const std::string& sprite);
    /// The label's authored format with {0} = amount and {1} = maxAmount, abbreviated.
    void SetAmount(int amount, int maxAmount);
    void SetUseButtonEnabled(bool enabled);
    /// Paid: both use buttons hide and the paid mark shows.
    void SetComplete(bool complete);
    /// Clicks of the enabled use button.
    Engine::Observable<Engine::Unit> OnUseButtonClickAsObserver() const;
    Engine::Transform* IconTransform() const;
    Engine::Text* AmountLabel() const { return _amountLabel; }
    Engine::Button* UseButton() const { return _useButtonEnabled; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<UnlockConsumablesAmountPanel>& Fields();

private:
    Engine::Text* _nameLabel = nullptr;
    Engine::Image* _icon = nullptr;
    Engine::Text* _amountLabel = nullptr;
    Engine::Button* _useButtonEnabled = nullptr;
    Engine::GameObject* _useButtonDisabled = nullptr;
    Engine::GameObject* _completePanel = nullptr;
    std::vector<Localization::DynamicLocalizedField> _useLoczlized;
    Gameplay::Ui::LabelFormat _amountLabelFormat;
    Localization::DynamicLocalizationBinding _nameBinding;
};

} // namespace Tarnvale::Gameplay::Buildings
