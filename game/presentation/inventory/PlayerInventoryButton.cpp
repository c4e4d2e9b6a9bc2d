/*
 * Switches a button's notification dot and reads it back through the active state of the icon's
 * own game object, so no second flag has to be kept in step. The icon is optional: without one,
 * the setter does nothing and the query answers false.
 */
#include "game/presentation/inventory/PlayerInventoryButton.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace Tarnvale::Gameplay::Inventory {

const Engine::FieldList<PlayerInventoryButton>& PlayerInventoryButton::Fields() {
    using S = PlayerInventoryButton;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("PlayerInventoryButton")
                                                   .Base(Ui::BaseButton::Fields())
                                                   .Field("_notificationIcon", &S::_notificationIcon);
    return fields;
}

void PlayerInventoryButton::NotificationActive(bool active) {
    if (_notificationIcon)
        _notificationIcon->GetGameObject()->SetActive(active);
}

bool PlayerInventoryButton::NotificationShown() const {
    return _notificationIcon && _notificationIcon->GetGameObject()->ActiveSelf();
}

} // namespace Tarnvale::Gameplay::Inventory
