#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/core/ids/ScriptableId.h"
#include "game/expeditions/ExpeditionInfo.h"
#include "game/persistence/PersistenceId.h"
#include "game/presentation/ui/ScreenOpenType.h"
#include "game/services/ads/RewardedAdResult.h"

namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Persistence {
class LevelPersistenceService;
}
namespace Tarnvale::Services::Ads {
class RewardedAdsService;
}

namespace Tarnvale::Gameplay::Expeditions {
class ExpeditionsService;
}
namespace Tarnvale::Gameplay::Ui {
class ConsumablesAmountPanel;
}

namespace Tarnvale::Gameplay::Expeditions::Ui {

class ExpeditionsPanelView;
class IExpeditionEntryScreens;

/// What every row of one expeditions list shares. The services outlive the rows.
struct ExpeditionsPanelServices {
    ExpeditionsService* Expeditions = nullptr;
    const Consumables::ConsumablesData* ConsumablesData = nullptr;
    Consumables::ConsumablesService* Consumables = nullptr;
    /// The player's combat power and its icon.
    const Engine::IReadOnlyReactiveProperty<int>* CombatPower = nullptr;
    std::string CombatPowerSprite;
    IExpeditionEntryScreens* Screens = nullptr;
    /// May be null (no adverts): the replay button then stays idle.
    std::shared_ptr<Services::Ads::RewardedAdsService> RewardedAds;
    Persistence::LevelPersistenceService* Level = nullptr;
};

/// Drives one row of the expeditions list for one run of the list: fills it by the expedition's
/// state and enters the expedition when its combat power and price are met. Main thread.
class ExpeditionsPanelPresenter {
public:
    static constexpr const char* kSourceName = "EnterExpedition";
    static constexpr const char* kSourceType = "Expedition";

    /// `stopList` stops the expeditions list (a successful replay); `templateName` names the row
    /// template in errors about its slots.
    ExpeditionsPanelPresenter(int index, ExpeditionsPanelView& view, const ExpeditionInfo& info,
                              const ExpeditionsPanelServices& services, std::function<void()> stopList,
                              const Core::ScriptableId& adRuntimeId, std::string templateName = {});
    ~ExpeditionsPanelPresenter();
    ExpeditionsPanelPresenter(const ExpeditionsPanelPresenter&) = delete;
    ExpeditionsPanelPresenter& operator=(const ExpeditionsPanelPresenter&) = delete;

    void Run(const Persistence::PersistenceId& expeditionsId, Gameplay::Ui::ScreenOpenType openType);
    void Stop();

    /// One value per press of enter, before the checks.
    Engine::Observable<Engine::Unit> OnEnterButtonClickAsObservable() const { return _onEnterButtonClick.AsObservable(); }
    ExpeditionsPanelView& View() const { return _view; }
    const Core::ScriptableId& AdRuntimeId() const { return _adRuntimeId; }
    /// The price of the current run (one-time rows left out once played).
    const std::vector<Consumables::RewardAmountConfig>& Price() const { return _price; }
    /// The state the row shows.
    ExpeditionState ShownState() const { return _shownState; }

    void TryEnterExpedition(const std::vector<Consumables::RewardAmountConfig>& price,
                            const Persistence::PersistenceId& expeditionsId);
    /// An advert result as the row's button hands it on.
    void OnRewardedAd(const Services::Ads::RewardedAdResult& result);

    void ClearRequiredConsumablePanels();
    void ClearQuestItems();

    /// Whether the saved entry counts expedition `index` as played.
    static bool IsPlayed(Persistence::LevelPersistenceService& level, const Persistence::PersistenceId& expeditionsId,
                         int index);

private:
    void ShowRequiredConsumablePanels();
    void ShowQuestItems();
    /// A slot for the row, or null (logged once per run) when the template has no more.
    Gameplay::Ui::ConsumablesAmountPanel* TakeSlot(bool quest, const std::string& row);
    void FollowAmount(Gameplay::Ui::ConsumablesAmountPanel& slot, const Engine::IReadOnlyReactiveProperty<int>& amount,
                      int need);

    int _index;
    ExpeditionsPanelView& _view;
    const ExpeditionInfo& _info;
    ExpeditionsPanelServices _services;
    std::function<void()> _stopList;
    Core::ScriptableId _adRuntimeId;
    std::string _templateName;
    Persistence::PersistenceId _expeditionsId;
    std::vector<Consumables::RewardAmountConfig> _price;
    ExpeditionState _shownState = ExpeditionState::Locked;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    Engine::Subject<Engine::Unit> _onEnterButtonClick;
    bool _lockedHintPlaying = false;
    bool _slotsShortLogged = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Tarnvale::Gameplay::Expeditions::Ui
