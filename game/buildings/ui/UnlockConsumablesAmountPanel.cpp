/*
 * Shows one price row of the unlock popup: what is asked, how much of it has been brought and
 * whether more can be put in. The consumables panel fills a row from top to bottom, first name and
 * icon, then amount, then the paid state. Only for an unpaid row does it go on to switch the use
 * button by what the player owns. The row decides nothing itself and reports clicks as a stream.
 */
#include "game/buildings/ui/UnlockConsumablesAmountPanel.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<UnlockConsumablesAmountPanel>& UnlockConsumablesAmountPanel::Fields() {
    using P = UnlockConsumablesAmountPanel;
    static const Engine::FieldList<P> fields = Engine::FieldList<P>("UnlockConsumablesAmountPanel")
                                                   .Field("_nameLabel", &P::_nameLabel)
                                                   .Field("_icon", &P::_icon)
                                                   .Field("_amountLabel", &P::_amountLabel)
                                                   .Field("_useButtonEnabled", &P::_useButtonEnabled)
                                                   .Field("_useButtonDisabled", &P::_useButtonDisabled)
                                                   .Field("_completePanel", &P::_completePanel)
                                                   .Field("_useLoczlized", &P::_useLoczlized);
    return fields;
}

// Every authored pointer has to be listed here; one left out would make a copied row write into
// the original's objects.
void UnlockConsumablesAmountPanel::OnCopied(const Engine::CopyMap& map) {
    Engine::Component::OnCopied(map);
    _nameLabel = map.MapAs(_nameLabel);
    _icon = map.MapAs(_icon);
    _amountLabel = map.MapAs(_amountLabel);
    _useButtonEnabled = map.MapAs(_useButtonEnabled);
    _useButtonDisabled = map.MapAs(_useButtonDisabled);
    _completePanel = map.MapAs(_completePanel);
}

void UnlockConsumablesAmountPanel::SetName(const Localization::DynamicLocalizationBinding& binding,
                                           const std::string& fallback) {
    // Kept here: the look-up may finish after this call.
    _nameBinding = binding;
    Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(_nameBinding, _nameLabel, fallback);
    // The use button's texts do not depend on the item, but are set here because SetName is the
    // call that localizes the row.
    for (auto& field : _useLoczlized)
        field.SetLocalizedText();
}

void UnlockConsumablesAmountPanel::SetIcon(const std::string& sprite) {
    if (_icon)
        _icon->SetSpriteName(sprite);
}

void UnlockConsumablesAmountPanel::SetAmount(int amount, int maxAmount) {
    // The format is kept apart from the label because the result overwrites the label's text. With
    // "{0}/{1}", 3 of 5 gives "3/5", and the next call can still fill in new numbers.
    if (_amountLabel)
        _amountLabel->SetText(Engine::TextFormat::Format(_amountLabelFormat.Capture(*_amountLabel), amount, maxAmount));
}

void UnlockConsumablesAmountPanel::SetUseButtonEnabled(bool enabled) {
    if (_useButtonEnabled)
        _useButtonEnabled->GetGameObject()->SetActive(enabled);
    if (_useButtonDisabled)
        _useButtonDisabled->SetActive(!enabled);
}

void UnlockConsumablesAmountPanel::SetComplete(bool complete) {
    // False hides only the paid mark and leaves the buttons as they were; SetUseButtonEnabled has
    // to set them afterwards.
    if (complete) {
        if (_useButtonEnabled)
            _useButtonEnabled->GetGameObject()->SetActive(false);
        if (_useButtonDisabled)
            _useButtonDisabled->SetActive(false);
    }
    if (_completePanel)
        _completePanel->SetActive(complete);
}

Engine::Observable<Engine::Unit> UnlockConsumablesAmountPanel::OnUseButtonClickAsObserver() const {
    return Gameplay::Ui::ClickStreams::Of(_useButtonEnabled);
}

// Null when the row has no icon, so callers must check before aiming at it.
Engine::Transform* UnlockConsumablesAmountPanel::IconTransform() const {
    return _icon ? _icon->GetGameObject()->GetTransform() : nullptr;
}

} // namespace Tarnvale::Gameplay::Buildings
