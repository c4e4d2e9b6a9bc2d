#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/IDisposable.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/widgets/LabelFormat.h"

namespace Engine {
class Button;
class Image;
class Text;
class Transform;
} // namespace Engine
namespace Tarnvale::Pools {
class SceneObjectPoolBehaviour;
}
namespace Tarnvale::World {
class WorldObjectId;
}
namespace Tarnvale::Gameplay::Ui {
class IPlayerInputBlocker;
class UiWorldItemInfo;
} // namespace Tarnvale::Gameplay::Ui

namespace Tarnvale::Gameplay::Upgrades {

class IUpgradeResultWeapons;

/// What the player's melee weapon gained with its new level: its icon and level, the damage
/// before and after, and the breakable kinds the level opens up. The HUD opens it (Auto) at each
/// rise of the weapon's level; player input stays blocked while it is open.
class WeaponUpgradeScreenResult : public Ui::ScreenBase {
public:
    WeaponUpgradeScreenResult() = default;
    WeaponUpgradeScreenResult(const WeaponUpgradeScreenResult& other);

    std::string_view Name() const override { return Ui::ScreenName::WeaponUpgrade; }
    /// The close button's and the background's clicks.
    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;

    /// Stores what the runs read; the blocker and the weapons outlive the view's runs.
    void Construct(Ui::IPlayerInputBlocker* input, const IUpgradeResultWeapons* weapons);
    /// Fills the texts, then, when the level has a player with a melee weapon, blocks input and
    /// shows the weapon's level, icon, damages and the kinds its level opens up. Without a player
    /// the screen stays empty and input is not blocked.
    void Run();
    /// Gives the items back and releases the input block (once).
    void Stop();

    /// Writes `level` into the label's authored format (captured on first use).
    void SetLevelText(int level);
    void SetIcon(const std::string& sprite);
    /// Both numbers in culture-free general formatting ("10", "12.5").
    void SetDamageText(float oldDamage, float newDamage);
    /// Shows one item per breakable kind that needs exactly `level`; the previous ones go back first.
    void SetItems(int level);
    void ClearItems();

    const std::vector<Ui::UiWorldItemInfo*>& Items() const { return _items; }
    bool IsInputBlocked() const { return _blockInput != nullptr; }
    Engine::Text* LevelLabel() const { return _levelLabel; }
    Engine::Image* WeaponIcon() const { return _weaponIcon; }
    Engine::Text* OldDamageText() const { return _oldDamageText; }
    Engine::Text* NewDamageText() const { return _newDamageText; }

    struct Parts {
        Engine::Button* Background = nullptr;
        Engine::Image* WeaponIcon = nullptr;
        Engine::Text* LevelLabel = nullptr;
        Pools::SceneObjectPoolBehaviour* ItemsPool = nullptr;
        Engine::Transform* ItemsRoot = nullptr;
        Engine::Text* OldDamage = nullptr;
        Engine::Text* NewDamage = nullptr;
        std::shared_ptr<World::WorldObjectId> MeleeWeaponTypeId;
    };
    /// Authoring, for views built by code.
    void SetParts(Parts parts);
    static const Engine::FieldList<WeaponUpgradeScreenResult>& Fields();

private:
    Engine::Button* _backgroundButton = nullptr;
    Engine::Image* _weaponIcon = nullptr;
    Engine::Text* _levelLabel = nullptr;
    Pools::SceneObjectPoolBehaviour* _weaponInfoBreakableItemPool = nullptr;
    Engine::Transform* _weaponBreakableItemsRoot = nullptr;
    Engine::Text* _oldDamageText = nullptr;
    Engine::Text* _newDamageText = nullptr;
    std::shared_ptr<World::WorldObjectId> _meleeWeaponTypeId;
    Localization::DynamicLocalizedField _titleText;
    Localization::DynamicLocalizedField _damageText;
    Localization::DynamicLocalizedField _objectsText;

    std::vector<Ui::UiWorldItemInfo*> _items;
    Ui::LabelFormat _levelLabelFormat;
    std::shared_ptr<Engine::IDisposable> _blockInput;
    Ui::IPlayerInputBlocker* _input = nullptr;
    const IUpgradeResultWeapons* _weapons = nullptr;
};

} // namespace Tarnvale::Gameplay::Upgrades
