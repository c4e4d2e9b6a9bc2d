/*
 * Fills the popup over an unlockable object. The screen holds the title labels and the three
 * panels, but leaves the content of the panels to its user, who reaches them through the getters.
 * HidePanels clears the stage before one of them is shown, and RebuildLayout fits the popup once
 * its content has changed. Parts that are not authored are null and are skipped.
 */
#include "game/buildings/ui/UnlockBuildingScreen.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/buildings/ui/UnlockConsumablesPopupPanel.h"
#include "game/buildings/ui/UnlockProgressPanel.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Buildings {

namespace {
// The last resort for the title, used when the default binding yields no text.
constexpr const char* kDefaultTitle = "UNLOCK";
}

// The list is built on the first call and shared afterwards. _titleBinding is not in it, since
// SetTitle supplies it at run time.
const Engine::FieldList<UnlockBuildingScreen>& UnlockBuildingScreen::Fields() {
    using S = UnlockBuildingScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("UnlockBuildingScreen")
                                                   .Base(Gameplay::Ui::PopupScreenBase::Fields())
                                                   .Field("_defaultUnlockTitle", &S::_defaultUnlockTitle)
                                                   .Field("_titleLabels", &S::_titleLabels)
                                                   .Field("_layout", &S::_layout)
                                                   .Field("_unlockConsumablesPanel", &S::_unlockConsumablesPanel)
                                                   .Field("_unlockProgressPanel", &S::_unlockProgressPanel)
                                                   .Field("_unlockClaimPanel", &S::_unlockClaimPanel)
                                                   .Field("_emptyCompleteButtonContainer", &S::_emptyCompleteButtonContainer)
                                                   .Field("_emptyCompleteButton", &S::_emptyCompleteButton)
                                                   .Field("_fieldsLocalized", &S::_fieldsLocalized);
    return fields;
}

// Copies the authored parts only. The title binding starts out empty in the copy, so SetTitle has
// to be called on it again.
UnlockBuildingScreen::UnlockBuildingScreen(const UnlockBuildingScreen& other)
    : Gameplay::Ui::PopupScreenBase(other), _defaultUnlockTitle(other._defaultUnlockTitle),
      _titleLabels(other._titleLabels), _layout(other._layout), _unlockConsumablesPanel(other._unlockConsumablesPanel),
      _unlockProgressPanel(other._unlockProgressPanel), _unlockClaimPanel(other._unlockClaimPanel),
      _emptyCompleteButtonContainer(other._emptyCompleteButtonContainer), _emptyCompleteButton(other._emptyCompleteButton),
      _fieldsLocalized(other._fieldsLocalized) {}

void UnlockBuildingScreen::OnCopied(const Engine::CopyMap& map) {
    Gameplay::Ui::PopupScreenBase::OnCopied(map);
    // Taken by reference to the pointer, so that the mapped label replaces the entry in the vector
    // and not just a local.
    for (auto*& label : _titleLabels)
        label = map.MapAs(label);
    _layout = map.MapAs(_layout);
    _unlockConsumablesPanel = map.MapAs(_unlockConsumablesPanel);
    _unlockProgressPanel = map.MapAs(_unlockProgressPanel);
    _unlockClaimPanel = map.MapAs(_unlockClaimPanel);
    _emptyCompleteButtonContainer = map.MapAs(_emptyCompleteButtonContainer);
    _emptyCompleteButton = map.MapAs(_emptyCompleteButton);
}

// Covers the fixed texts only; the title goes through SetTitle and the panels set their own texts.
void UnlockBuildingScreen::Init() {
    for (auto& field : _fieldsLocalized)
        field.SetLocalizedText();
}

// The panels are hidden through their own Hide and not just deactivated: the consumables panel
// also drops its subscriptions there and puts the shared frame back to its authored size.
void UnlockBuildingScreen::HidePanels() {
    if (_unlockConsumablesPanel)
        _unlockConsumablesPanel->Hide();
    if (_unlockProgressPanel)
        _unlockProgressPanel->Hide();
    if (_unlockClaimPanel)
        _unlockClaimPanel->Hide();
    if (_emptyCompleteButtonContainer)
        _emptyCompleteButtonContainer->SetActive(false);
}

void UnlockBuildingScreen::SetTitle(const Localization::DynamicLocalizationBinding& binding, const std::string& titleText) {
    // The text decides, not the binding: with an empty text even a filled binding is ignored and
    // the default title is used.
    const bool fallbackToDefault = titleText.empty();
    if (!fallbackToDefault)
        _titleBinding = binding;
    // Both sides of the choice are members, so each label is handed a lasting binding and not a
    // temporary one. For an empty text that is the default with "UNLOCK"; for "Mine" it is the
    // given binding with "Mine" as fallback.
    for (Engine::Text* label : _titleLabels)
        Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(
            fallbackToDefault ? _defaultUnlockTitle : _titleBinding, label, fallbackToDefault ? kDefaultTitle : titleText);
}

void UnlockBuildingScreen::RebuildLayout() {
    if (!_layout)
        return;
    // Twice: nested content-size fitters settle only on the second pass.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_layout);
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_layout);
}

// The button for an unlock that costs nothing; the paid one has its own button in the consumables
// panel.
Engine::Observable<Engine::Unit> UnlockBuildingScreen::OnEmptyCompleteButtonClickAsObservable() const {
    return Gameplay::Ui::ClickStreams::Of(_emptyCompleteButton);
}

} // namespace Tarnvale::Gameplay::Buildings
