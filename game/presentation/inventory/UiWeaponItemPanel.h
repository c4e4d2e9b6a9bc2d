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

/// The inventory's weapon slot: the weapon's icon and level; a press opens the weapon info.
class UiWeaponItemPanel : public Engine::Component {
public:
    UiWeaponItemPanel() = default;
    UiWeaponItemPanel(const UiWeaponItemPanel& other) = default;

    Engine::Observable<Engine::Unit> OnWeaponButtonClickAsObservable() const;
    void SetIcon(const std::string& sprite);
    /// Shows the level label (the authored "{0}" format, captured on first use) and hides "max".
    void SetLevel(int level);
    /// No weapon to show: the slot is empty and does not react.
    void SetEmpty();

    Engine::Button* WeaponButton() const { return _weaponButton; }
    Engine::Image* Icon() const { return _icon; }
    Engine::Text* LevelLabel() const { return _levelLabel; }

    void SetParts(Engine::Button* weaponButton, Engine::Image* icon, Engine::Text* levelLabel, Engine::GameObject* maxLabel);
    static const Engine::FieldList<UiWeaponItemPanel>& Fields();

private:
    Engine::Button* _weaponButton = nullptr;
    Engine::Image* _icon = nullptr;
    Engine::Text* _levelLabel = nullptr;
    Engine::GameObject* _maxLabel = nullptr;
    std::string _levelLabelFormat;
    bool _formatCaptured = false;
};

} // namespace Tarnvale::Gameplay::Inventory
