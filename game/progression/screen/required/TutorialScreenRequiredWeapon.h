#pragma once

#include <memory>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/ui/Color.h"
#include "game/progression/screen/required/TutorialScreenRequiredItem.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine
namespace Tarnvale::Core {
class ScriptableId;
}
namespace Tarnvale::Gameplay::Buildings {
class UpgradeBuildingFlow;
}
namespace Tarnvale::Gameplay::Combat {
class UpgradeFlow;
class WeaponLevelData;
} // namespace Tarnvale::Gameplay::Combat
namespace Tarnvale::Gameplay::Indicators {
class OffscreenIndicator;
class OffscreenIndicatorsService;
} // namespace Tarnvale::Gameplay::Indicators
namespace Tarnvale::World {
class WorldObjectId;
}

namespace Tarnvale::Gameplay::Tutorial {

/// The panel of a weapon level a goal needs: the weapon's picture and level label, the next
/// raise's price with live rows, the raise's countdown, an off-screen indicator and a world arrow
/// at the bench while the player is away from it; once the level is reached, the completed view
/// in the suitable colour with its check mark.
class TutorialScreenRequiredWeapon : public TutorialScreenRequiredItem {
public:
    /// One of the panel's two views: while the level is short, and once reached (or raised).
    struct WeaponScreenInfo {
        Engine::GameObject* Root = nullptr;
        Engine::Text* LabelText = nullptr;
        Engine::Image* WeaponIcon = nullptr;
        Engine::GameObject* Checkmark = nullptr;
        /// The label's authored text, read on first use: the format of the level ("{0}").
        std::string LabelTextFormat;
        static const Engine::FieldList<WeaponScreenInfo>& Fields();
    };

    TutorialScreenRequiredWeapon() = default;
    TutorialScreenRequiredWeapon(const TutorialScreenRequiredWeapon& other);
    ~TutorialScreenRequiredWeapon() override;

    /// Nothing for a task without a required level; InvalidOperationException "WeaponTypeId is
    /// null" for one without the weapon's id.
    void Run(ITutorialInfo& tutorialInfo, ITutorialUnlockPriceFlow* unlockPriceFlow) override;
    void Hide() override;
    /// The panel's button clicks (the camera goes to the bench while the level is short).
    Engine::Observable<Engine::Unit> OnRequiredItemsButtonClickAsObservable() const;

    const WeaponScreenInfo& ProgressInfo() const { return _progressInfo; }
    const WeaponScreenInfo& CompletedInfo() const { return _completedInfo; }
    Indicators::OffscreenIndicator* Indicator() const { return _upgradeBuildingOffscreenIndicator; }
    const Engine::Color& SuitableColor() const { return _labelColorSuitable; }
    const Engine::Color& NotSuitableColor() const { return _labelColorNotSuitable; }

    /// Authoring, for panels made by code.
    void SetInfos(const WeaponScreenInfo& progress, const WeaponScreenInfo& completed) {
        _progressInfo = progress;
        _completedInfo = completed;
    }
    static const Engine::FieldList<TutorialScreenRequiredWeapon>& Fields();

protected:
    void OnInit() override;
    void OnItemClick(const Consumables::ConsumableData& data) override;
    void OnItemAdded(Ui::UIItemInfoWithCheckMark& view, const Consumables::ConsumableData* data,
                     const Consumables::RewardAmountConfig& entry) override;

private:
    void ShowRequiredWeapon(int requiredLevel, const World::WorldObjectId& id);
    void SetRequiredWeapon(int level, const Combat::WeaponLevelData* weaponLevelData, WeaponScreenInfo& info);
    /// The rows of the raise to shown level `level` + 1.
    void SetWeaponItems(const Combat::UpgradeFlow& upgrade, int level);
    Engine::Task<> ArrowWorkAsync(Buildings::UpgradeBuildingFlow* building, Combat::UpgradeFlow* upgrade, int requiredLevel,
                                  Engine::CancellationToken ct);
    void RemoveIndicator();
    void CancelArrow();

    Engine::Color _labelColorSuitable{100.0f / 255.0f, 215.0f / 255.0f, 114.0f / 255.0f};
    Engine::Color _labelColorNotSuitable{235.0f / 255.0f, 96.0f / 255.0f, 70.0f / 255.0f};
    WeaponScreenInfo _progressInfo;
    WeaponScreenInfo _completedInfo;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::shared_ptr<Indicators::OffscreenIndicatorsService> _offscreenIndicatorsService;
    Indicators::OffscreenIndicator* _upgradeBuildingOffscreenIndicator = nullptr;
    const Core::ScriptableId* _offscreenIndicatorId = nullptr;
    std::unique_ptr<Engine::CancellationTokenSource> _arrowCts;
};

} // namespace Tarnvale::Gameplay::Tutorial
