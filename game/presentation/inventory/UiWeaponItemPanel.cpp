/*
 * Shows either a weapon with its icon and level or an inert empty slot. SetIcon and SetLevel
 * together undo what SetEmpty did, each for its own parts, so a filled slot needs both calls. The
 * level text is built from a format read once from the label itself and kept for later calls.
 */
#include "game/presentation/inventory/UiWeaponItemPanel.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Inventory {

const Engine::FieldList<UiWeaponItemPanel>& UiWeaponItemPanel::Fields() {
    using S = UiWeaponItemPanel;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("UiWeaponItemPanel")
                                                   .Field("_weaponButton", &S::_weaponButton)
                                                   .Field("_icon", &S::_icon)
                                                   .Field("_levelLabel", &S::_levelLabel)
                                                   .Field("_maxLabel", &S::_maxLabel);
    return fields;
}

void UiWeaponItemPanel::SetParts(Engine::Button* weaponButton, Engine::Image* icon, Engine::Text* levelLabel,
                                 Engine::GameObject* maxLabel) {
    _weaponButton = weaponButton;
    _icon = icon;
    _levelLabel = levelLabel;
    _maxLabel = maxLabel;
}

Engine::Observable<Engine::Unit> UiWeaponItemPanel::OnWeaponButtonClickAsObservable() const {
    return Ui::ClickStreams::Of(_weaponButton);
}

void UiWeaponItemPanel::SetIcon(const std::string& sprite) {
    if (_icon) {
        // SetEmpty may have switched the icon's object off, so it is turned on again before the
        // sprite changes.
        _icon->GetGameObject()->SetActive(true);
        _icon->SetSpriteName(sprite);
    }
    // Makes the slot react to presses again after SetEmpty.
    if (_weaponButton)
        _weaponButton->SetInteractable(true);
}

void UiWeaponItemPanel::SetLevel(int level) {
    if (_maxLabel)
        _maxLabel->SetActive(false);
    if (_levelLabel == nullptr)
        return;
    _levelLabel->GetGameObject()->SetActive(true);
    // The label is both the source of the format and the target of the text. Reading it again on a
    // later call would return the finished text, in which "{0}" is already gone.
    if (!_formatCaptured) {
        _levelLabelFormat = _levelLabel->GetText();
        _formatCaptured = true;
    }
    std::string text = _levelLabelFormat;
    // With the format "Level {0}" and level 5, the placeholder is found at 6 and its three
    // characters become "5", giving "Level 5". A format without the placeholder is dropped and the
    // bare number is shown.
    if (const auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, std::to_string(level));
    else
        text = std::to_string(level);
    _levelLabel->SetText(text);
}

void UiWeaponItemPanel::SetEmpty() {
    if (_icon)
        _icon->GetGameObject()->SetActive(false);
    if (_levelLabel)
        _levelLabel->GetGameObject()->SetActive(false);
    if (_maxLabel)
        _maxLabel->SetActive(false);
    // The button stays visible and only stops reacting; SetIcon turns it back on.
    if (_weaponButton)
        _weaponButton->SetInteractable(false);
}

} // namespace Tarnvale::Gameplay::Inventory
