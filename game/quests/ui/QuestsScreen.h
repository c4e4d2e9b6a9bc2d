#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/quests/QuestsType.h"

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Transform;
} // namespace Engine

namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables

namespace Tarnvale::Pools {
class ItemFlyersPool;
class SceneObjectPoolBehaviour;
} // namespace Tarnvale::Pools

namespace Tarnvale::Gameplay::Hud {
class QuestsButton;
}

namespace Tarnvale::Gameplay::Quests {
class QuestId;
class QuestsService;
} // namespace Tarnvale::Gameplay::Quests

namespace Tarnvale::Gameplay::Ui {

class QuestsScreenPanel;
class QuestsScreenProgressPanel;
class QuestsScreenRewardPanel;
class QuestsScreenTimePanel;

/// The "quests" screen: a daily and a weekly tab, each with its quest rows (claimable first, then
/// open, then claimed), the period's milestone track, its timer and the reward panel. A claim or a
/// chest opens the panel; only its tap grants, and closing the screen instead leaves the reward to
/// take later. The shown tab is rebuilt from the service at every fill: opening, tab switch, grant
/// and period refresh. Calling order: Init, Run, Clear. Main thread.
class QuestsScreen : public ScreenBase {
public:
    QuestsScreen() = default;
    /// The authored fields only.
    QuestsScreen(const QuestsScreen& other);
    ~QuestsScreen() override;

    std::string_view Name() const override { return ScreenName::Quests; }
    /// The close button's clicks merged with the background's.
    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;

    /// Keeps the services (they outlive the run), readies the track, the reward panel and the
    /// timer, and localizes the captions. Logs a period whose milestone count differs from the
    /// track's views.
    void Init(std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> consumablesData,
              ::Tarnvale::Consumables::ConsumablesService& consumablesService, Quests::QuestsService& questsService,
              Pools::ItemFlyersPool* itemFlyersPool);
    /// Wires the tabs and the background and shows the daily tab.
    void Run();
    /// Fills the shown tab for `type`; a pending reward panel closes without granting.
    void SetInfo(Quests::QuestsType type);
    /// Whether a milestone of the period is reached and not taken.
    bool IsLootedExist(Quests::QuestsType type) const;
    void QuestsClear();
    /// Flies one star from `panelTransform` to the track.
    void RunItemFlyer(Engine::Transform* panelTransform);
    void Clear();

    Engine::Observable<Quests::QuestsType> OnClickRewardClaimAsObservable() const { return _onClickRewardClaim.AsObservable(); }
    Engine::Observable<Quests::QuestsType> OnClickRewardClaimChestAsObservable() const {
        return _onClickRewardClaimChest.AsObservable();
    }

    Quests::QuestsType ShownType() const { return _shownType; }
    const std::vector<QuestsScreenPanel*>& Panels() const { return _questsScreenPanels; }
    QuestsScreenProgressPanel* ProgressPanel() const { return _questsScreenProgressPanel; }
    QuestsScreenRewardPanel* RewardPanel() const { return _questsScreenRewardPanel; }
    QuestsScreenTimePanel* TimePanel() const { return _questsScreenTimePanel; }
    Hud::QuestsButton* DailyButton() const { return _dailyButton; }
    Hud::QuestsButton* WeeklyButton() const { return _weeklyButton; }
    Engine::GameObject* DailyNotificationIcon() const { return _dailyNotificationIcon; }
    Engine::GameObject* WeeklyNotificationIcon() const { return _weeklyNotificationIcon; }
    static const Engine::FieldList<QuestsScreen>& Fields();

    Localization::DynamicLocalizedField TitleText;
    Localization::DynamicLocalizedField RefreshLabelText;
    std::vector<Localization::DynamicLocalizedField> DailyText;
    std::vector<Localization::DynamicLocalizedField> WeeklyText;

private:
    /// Selects the tab, fills it and marks the other tab's button.
    void ShowTab(Quests::QuestsType type);
    bool AnyClaimable(Quests::QuestsType type) const;
    bool HasSomethingToTake(Quests::QuestsType type) const { return AnyClaimable(type) || IsLootedExist(type); }
    int MilestoneCount(Quests::QuestsType type) const;
    void RunQuestsScreenAllProgress(Quests::QuestsType type);
    void RunQuestsPanel(Quests::QuestsType type);
    void AddQuestsPanel(Quests::QuestsType type, const std::shared_ptr<Quests::QuestId>& id);
    void OnClaim(Quests::QuestsType type, const std::shared_ptr<Quests::QuestId>& id);
    void OnGo(const std::shared_ptr<Quests::QuestId>& id);
    void OnChest(Quests::QuestsType type, int threshold);
    void ClosePendingReward();

    Engine::Button* _backgroundButton = nullptr;
    QuestsScreenProgressPanel* _questsScreenProgressPanel = nullptr;
    QuestsScreenRewardPanel* _questsScreenRewardPanel = nullptr;
    QuestsScreenTimePanel* _questsScreenTimePanel = nullptr;
    Pools::SceneObjectPoolBehaviour* _questsPanelsPool = nullptr;
    Pools::SceneObjectPoolBehaviour* _consumableItemsPool = nullptr;
    Pools::SceneObjectPoolBehaviour* _consumableRewardItemsPool = nullptr;
    Engine::RectTransform* _questsPanelsStorage = nullptr;
    Hud::QuestsButton* _dailyButton = nullptr;
    Hud::QuestsButton* _weeklyButton = nullptr;
    Engine::GameObject* _dailyTitleObject = nullptr;
    Engine::GameObject* _weeklyTitleObject = nullptr;
    Engine::GameObject* _dailyNotificationIcon = nullptr;
    Engine::GameObject* _weeklyNotificationIcon = nullptr;

    std::vector<QuestsScreenPanel*> _questsScreenPanels;
    std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> _consumablesData;
    Quests::QuestsService* _questsService = nullptr;
    ::Tarnvale::Consumables::ConsumablesService* _consumablesService = nullptr;
    Pools::ItemFlyersPool* _itemFlyersPool = nullptr;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
    std::shared_ptr<Engine::CompositeDisposable> _clickDisposable;
    std::shared_ptr<Engine::CompositeDisposable> _clickRewardClaimDisposable;
    std::unique_ptr<Engine::CancellationTokenSource> _itemsFlyerCts;
    Quests::QuestsType _shownType = Quests::QuestsType::Daily;
    Engine::Subject<Quests::QuestsType> _onClickRewardClaim;
    Engine::Subject<Quests::QuestsType> _onClickRewardClaimChest;
};

} // namespace Tarnvale::Gameplay::Ui
