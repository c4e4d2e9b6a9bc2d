#pragma once

#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/status/UIStatusPanelBase.h"

namespace Engine {
class RectTransform;
}
namespace Tarnvale::Gameplay::Hud {
class IHudUpgradeBuilding;
}
namespace Tarnvale::Gameplay::Inventory {
class IInventoryWeapons;
}

namespace Tarnvale::Gameplay::Ui {

/// The HUD's card of the level's weapon-upgrade building: while it works, the level the upgrade
/// leads to with the weapon's current icon and a filling timer; when done, the done look. The
/// first weapon-upgrade building of the level wins. An animator is required.
class WeaponUpgradeStatusPanel : public UIStatusPanelBase {
public:
    WeaponUpgradeStatusPanel() = default;
    WeaponUpgradeStatusPanel(const WeaponUpgradeStatusPanel& other);

    /// Shows the panel and starts its run, which waits for the building.
    void Init(IPlayerInputBlocker* input, Hud::IHudCameraTargeting* cameras, Inventory::IInventoryWeapons& weapons);
    /// Keeps the first building only.
    void SetBuilding(Hud::IHudUpgradeBuilding& building);
    void SetInfo(int level, const std::string& sprite);
    const std::string& GetIconSprite() const;
    bool IsInited() const { return _isInited; }
    /// Follows one saved state value; throws ArgumentOutOfRangeException "state" outside 0 to 2.
    void ChangeState(int state, Engine::CancellationToken token);

    void SetLayout(Engine::RectTransform* layout) { _layout = layout; }
    /// Throws InvalidOperationException naming `where` without an animator: the panel needs one.
    void RequireAnimator(const std::string& where) const;
    static const Engine::FieldList<WeaponUpgradeStatusPanel>& Fields();

protected:
    void OnClear() override;

private:
    Engine::Task<> RunAsync(Engine::CancellationToken token);
    Engine::Task<> WorkAsync(Engine::CancellationToken token);
    Engine::Task<> CompleteWork(Engine::CancellationToken token);
    void UpdateInfo();

    Engine::RectTransform* _layout = nullptr;
    Localization::DynamicLocalizedField _doneButtonField;
    Inventory::IInventoryWeapons* _weaponsData = nullptr;
    Hud::IHudUpgradeBuilding* _upgradeBuildingFlow = nullptr;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    bool _isInited = false;
    std::string _noSprite;
};

} // namespace Tarnvale::Gameplay::Ui
