#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/presentation/widgets/BaseButton.h"

namespace Engine {
class Image;
}

namespace Tarnvale::Gameplay::Inventory {

/// The HUD's inventory button, with the dot that tells an equipment upgrade is affordable.
class PlayerInventoryButton : public Ui::BaseButton {
public:
    PlayerInventoryButton() = default;
    PlayerInventoryButton(const PlayerInventoryButton& other) = default;

    void NotificationActive(bool active);
    bool NotificationShown() const;
    void SetNotificationIcon(Engine::Image* icon) { _notificationIcon = icon; }
    static const Engine::FieldList<PlayerInventoryButton>& Fields();

private:
    Engine::Image* _notificationIcon = nullptr;
};

} // namespace Tarnvale::Gameplay::Inventory
