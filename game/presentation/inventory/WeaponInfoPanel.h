#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumablesData;
}
namespace Tarnvale::Pools {
class SceneObjectPoolBehaviour;
}
namespace Tarnvale::Gameplay::Ui {
class UiWorldItemConsumablesInfo;
}

namespace Tarnvale::Gameplay::Inventory {

class IInventoryWeapons;

/// The inventory's weapon information: the weapon's icon and level, and every breakable object
/// the weapon breaks at that level with the icons of what each gives. A sub-panel of the
/// inventory screen, shown and hidden by it.
class WeaponInfoPanel : public Ui::ScreenBase {
public:
    WeaponInfoPanel() = default;
    WeaponInfoPanel(const WeaponInfoPanel& other);

    std::string_view Name() const override { return Ui::ScreenName::WeaponInfo; }
    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;
    /// Hides the panel, stores the weapons and the catalogue and fills the fixed labels.
    void Init(const IInventoryWeapons* weapons, const Consumables::ConsumablesData* consumablesData);
    /// Shows the weapon at upgrade index `level` (0 is the first) with `sprite`; a negative
    /// level leaves the panel closed. A close or background click clears it.
    void Run(const std::string& sprite, int level, Ui::ScreenOpenType openType);
    void Show(Ui::ScreenOpenType openType) override;
    Engine::Task<> Hide() override;
    /// Returns the listed views to the pool, hides, ends the run's subscriptions.
    void Clear();

    bool IsShown() const;
    const std::vector<Ui::UiWorldItemConsumablesInfo*>& Items() const { return _items; }
    Engine::Text* LevelLabel() const { return _levelLabel; }
    Engine::Image* Icon() const { return _icon; }
    struct Parts {
        Engine::GameObject* Root = nullptr;
        Engine::Button* Background = nullptr;
        Engine::Image* Icon = nullptr;
        Engine::Text* LevelLabel = nullptr;
        Engine::Transform* ItemsRoot = nullptr;
        Pools::SceneObjectPoolBehaviour* ItemsPool = nullptr;
    };
    void SetParts(const Parts& parts);
    static const Engine::FieldList<WeaponInfoPanel>& Fields();

private:
    void ReturnItems();

    Engine::GameObject* _root = nullptr;
    Engine::Button* _backgroundButton = nullptr;
    Engine::Image* _icon = nullptr;
    Engine::Text* _levelLabel = nullptr;
    Engine::Transform* _weaponBreakableItemsRoot = nullptr;
    Pools::SceneObjectPoolBehaviour* _weaponInfoBreakableItemPool = nullptr;
    Localization::DynamicLocalizedField _weaponField;
    Localization::DynamicLocalizedField _objectsField;

    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    std::string _levelLabelFormat;
    bool _formatCaptured = false;
    std::vector<Ui::UiWorldItemConsumablesInfo*> _items;
    const IInventoryWeapons* _playerInventoryService = nullptr;
    const Consumables::ConsumablesData* _consumablesData = nullptr;
};

} // namespace Tarnvale::Gameplay::Inventory
