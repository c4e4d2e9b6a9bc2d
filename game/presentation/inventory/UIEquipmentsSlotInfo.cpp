/*
 * Drives the look of one equipment slot through part pointers that may each be null.
 * SetActiveIconPanel switches between the empty and the filled look, while SetIcon and SetAmount
 * only change content and leave visibility alone. The notification state is kept in a flag beside
 * the dot's image, so it can be read back even when the slot has no such image.
 */
#include "game/presentation/inventory/UIEquipmentsSlotInfo.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Inventory {

const Engine::FieldList<UIEquipmentsSlotInfo>& UIEquipmentsSlotInfo::Fields() {
    using S = UIEquipmentsSlotInfo;
    // Built on the first call and shared afterwards. The notification flag is not listed, so only
    // the part pointers are described here.
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("UIEquipmentsSlotInfo")
                                                   .Field("_defaultIcon", &S::_defaultIcon)
                                                   .Field("_icon", &S::_icon)
                                                   .Field("_levelPanel", &S::_levelPanel)
                                                   .Field("_levelText", &S::_levelText)
                                                   .Field("_button", &S::_button)
                                                   .Field("_notificationIcon", &S::_notificationIcon);
    return fields;
}

void UIEquipmentsSlotInfo::SetParts(Engine::GameObject* defaultIcon, Engine::Image* icon, Engine::GameObject* levelPanel,
                                    Engine::Text* levelText, Engine::Button* button, Engine::Image* notificationIcon) {
    _defaultIcon = defaultIcon;
    _icon = icon;
    _levelPanel = levelPanel;
    _levelText = levelText;
    _button = button;
    _notificationIcon = notificationIcon;
}

// Touches the image only: after NotificationActive(true) and then this call, the dot is hidden but
// NotificationIsActive still returns true.
void UIEquipmentsSlotInfo::NotificationInit() {
    if (_notificationIcon)
        _notificationIcon->GetGameObject()->SetActive(false);
}

void UIEquipmentsSlotInfo::NotificationActive(bool active) {
    // Stored before the null check, so the flag follows the last request even without an image.
    _notificationIsActive = active;
    if (_notificationIcon)
        _notificationIcon->GetGameObject()->SetActive(active);
}

void UIEquipmentsSlotInfo::SetActiveIconPanel(bool active) {
    if (_levelPanel)
        _levelPanel->SetActive(active);
    if (_icon)
        _icon->GetGameObject()->SetActive(active);
    // Takes the opposite value, so the default icon and the equipment icon are never both switched
    // on by this call.
    if (_defaultIcon)
        _defaultIcon->SetActive(!active);
}

void UIEquipmentsSlotInfo::SetIcon(const std::string& sprite) {
    if (_icon)
        _icon->SetSpriteName(sprite);
}

// The number is written as given, with no offset: 3 shows as "3".
void UIEquipmentsSlotInfo::SetAmount(int level) {
    if (_levelText)
        _levelText->SetText(std::to_string(level));
}

Engine::Observable<Engine::Unit> UIEquipmentsSlotInfo::OnButtonClickAsObservable() const {
    return Ui::ClickStreams::Of(_button);
}

} // namespace Tarnvale::Gameplay::Inventory
