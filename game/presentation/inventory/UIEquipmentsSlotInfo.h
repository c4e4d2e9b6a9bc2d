#pragma once

#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace Tarnvale::Gameplay::Inventory {

/// One equipment slot of the inventory: the empty look, or the equipment's icon and level, and
/// the dot that tells an upgrade is affordable.
class UIEquipmentsSlotInfo : public Engine::Component {
public:
    UIEquipmentsSlotInfo() = default;
    UIEquipmentsSlotInfo(const UIEquipmentsSlotInfo& other) = default;

    /// Hides the dot; NotificationIsActive keeps its value.
    void NotificationInit();
    void NotificationActive(bool active);
    bool NotificationIsActive() const { return _notificationIsActive; }
    /// True: the level panel and the icon, the empty look hidden; false: the reverse.
    void SetActiveIconPanel(bool active);
    void SetIcon(const std::string& sprite);
    void SetAmount(int level);
    Engine::Observable<Engine::Unit> OnButtonClickAsObservable() const;

    Engine::Button* Button() const { return _button; }
    Engine::Image* Icon() const { return _icon; }
    Engine::Text* LevelText() const { return _levelText; }
    Engine::Image* NotificationIcon() const { return _notificationIcon; }
    Engine::GameObject* DefaultIcon() const { return _defaultIcon; }

    void SetParts(Engine::GameObject* defaultIcon, Engine::Image* icon, Engine::GameObject* levelPanel, Engine::Text* levelText,
                  Engine::Button* button, Engine::Image* notificationIcon);
    static const Engine::FieldList<UIEquipmentsSlotInfo>& Fields();

private:
    Engine::GameObject* _defaultIcon = nullptr;
    Engine::Image* _icon = nullptr;
    Engine::GameObject* _levelPanel = nullptr;
    Engine::Text* _levelText = nullptr;
    Engine::Button* _button = nullptr;
    Engine::Image* _notificationIcon = nullptr;
    bool _notificationIsActive = false;
};

} // namespace Tarnvale::Gameplay::Inventory
