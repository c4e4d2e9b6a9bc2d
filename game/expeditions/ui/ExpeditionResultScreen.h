#pragma once

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/core/ids/ScriptableId.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class Transform;
} // namespace Engine

namespace Tarnvale::Core {
class TimeService;
}
namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Localization {
class DynamicLocalizationBinding;
}
namespace Tarnvale::Services::Ads {
class RewardedAdsService;
}
namespace Tarnvale::Gameplay::Ui {
class ConsumablesAmountPanel;
class IPlayerInputBlocker;
namespace Ads {
class RewardedAdButton;
}
} // namespace Tarnvale::Gameplay::Ui

namespace Tarnvale::Gameplay::Expeditions {
class ExpeditionsService;
struct ExpeditionInfo;
}

namespace Tarnvale::Gameplay::Expeditions::Ui {

class ExpeditionTutorialScreen;

/// "expeditions_result": what the player gathered on a completed expedition, as two lists of
/// slots (the loot and the other collected consumables), with an advert that doubles the latter.
class ExpeditionResultScreen : public Gameplay::Ui::ScreenBase {
public:
    ExpeditionResultScreen() = default;
    ExpeditionResultScreen(const ExpeditionResultScreen& other);

    std::string_view Name() const override { return Gameplay::Ui::ScreenName::ExpeditionsResult; }
    /// The close button, the leave button and the background.
    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;
    Engine::Observable<Engine::Unit> LeaveButtonClickAsObservable() const;
    /// The stay button and the background.
    Engine::Observable<Engine::Unit> StayButtonClickAsObservable() const;

    void Show(Gameplay::Ui::ScreenOpenType openType) override;
    void BonusInfoShow(bool isActive);
    /// Shows or hides the advert button and its caption together.
    void AdvertShow(bool isActive);
    /// Shows or hides the finds' title and row; hidden, the parts authored below them move up by
    /// the finds' height so no empty row stays. Shown again as authored.
    void LootShow(bool isActive);
    void SetExpeditionName(Localization::DynamicLocalizationBinding* binding, const std::string& configName);

    void LootPanelsInit();
    void ConsumablePanelsInit();
    /// The next hidden slot in child order, shown; null when every slot is taken.
    Gameplay::Ui::ConsumablesAmountPanel* AddLootPanel();
    Gameplay::Ui::ConsumablesAmountPanel* AddConsumablePanel();
    Gameplay::Ui::ConsumablesAmountPanel* GetConsumablePanel(const std::string& name) const;
    void ClearLootPanels();
    void ClearConsumablePanels();

    Gameplay::Ui::Ads::RewardedAdButton* RewardedAdButton() const { return _rewardedAdButton; }
    Engine::Button* LeaveButton() const { return _leaveButton; }
    Engine::Button* StayButton() const { return _stayButton; }
    Engine::Button* BackgroundButton() const { return _backgroundButton; }
    Engine::GameObject* RewardBonusInfo() const { return _rewardBonusInfo; }
    /// The slots in use, in the order they were taken.
    std::vector<Gameplay::Ui::ConsumablesAmountPanel*> LootPanelsInUse() const;
    std::vector<Gameplay::Ui::ConsumablesAmountPanel*> ConsumablePanelsInUse() const;

    static const Engine::FieldList<ExpeditionResultScreen>& Fields();

private:
    static void InitPanels(Engine::Transform* root, std::optional<std::vector<Gameplay::Ui::ConsumablesAmountPanel*>>& panels);
    static Gameplay::Ui::ConsumablesAmountPanel* AddPanel(std::optional<std::vector<Gameplay::Ui::ConsumablesAmountPanel*>>& panels);
    static void ClearPanels(std::optional<std::vector<Gameplay::Ui::ConsumablesAmountPanel*>>& panels);

    Engine::Button* _backgroundButton = nullptr;
    Engine::Text* _expeditionNameLabel = nullptr;
    Engine::Button* _leaveButton = nullptr;
    Engine::Button* _stayButton = nullptr;
    Engine::Transform* _lootPanelsRoot = nullptr;
    Engine::GameObject* _lootTitleObject = nullptr;
    std::vector<Engine::RectTransform*> _movedUpWithoutLoot;
    float _lootHeight = 0.0f;
    bool _lootHidden = false;
    Engine::RectTransform* _collectedLayout = nullptr;
    Engine::Transform* _collectedConsumablePanelsRoot = nullptr;
    Engine::GameObject* _rewardBonusInfo = nullptr;
    Engine::GameObject* _bonusLabel = nullptr;
    Gameplay::Ui::Ads::RewardedAdButton* _rewardedAdButton = nullptr;
    Localization::DynamicLocalizedField _expeditionLabel;
    Localization::DynamicLocalizedField _title;
    Localization::DynamicLocalizedField _lootTitle;
    Localization::DynamicLocalizedField _consumablesTitle;
    Localization::DynamicLocalizedField _resourceButton;
    Localization::DynamicLocalizedField _adTitle;
    Localization::DynamicLocalizedField _leave;
    Localization::DynamicLocalizedField _stay;
    Localization::DynamicLocalizedField _bonusActivated;

    std::optional<std::vector<Gameplay::Ui::ConsumablesAmountPanel*>> _lootPanels;
    std::optional<std::vector<Gameplay::Ui::ConsumablesAmountPanel*>> _collectedConsumablePanels;
};

/// What the result screen works with; all outlive its runs. The overlay may be absent (a scene
/// without one): stay then only keeps the screen.
struct ExpeditionResultServices {
    std::shared_ptr<ExpeditionsService> Expeditions;
    std::shared_ptr<Gameplay::Ui::IPlayerInputBlocker> PlayerInput;
    std::shared_ptr<Core::TimeService> Time;
    std::function<void(bool)> SetIndicatorsVisible;
    ExpeditionTutorialScreen* TutorialScreen = nullptr;
    std::shared_ptr<Consumables::ConsumablesData> ConsumablesData;
    std::shared_ptr<Services::Ads::RewardedAdsService> RewardedAds;
    std::shared_ptr<Consumables::ConsumablesService> Consumables;
};

/// Runs the result screen once, after the expedition is completed. The run holds one pause of
/// game time from its start to its stop, whatever adverts run meanwhile, and grants the advert's
/// doubling at most once.
class ExpeditionResultScreenPresenter : public Gameplay::Ui::ScreenPresenterBase<ExpeditionResultScreen> {
public:
    static constexpr const char* TransactionName = "RewardedAd";
    static constexpr const char* TransactionType = "Expedition";

    ExpeditionResultScreenPresenter(Gameplay::Ui::ScreenFactory& factory, ExpeditionResultServices services,
                                    Core::ScriptableId rewardedAdsId);

    /// The finds the quest lists and every card, by name in the record's order.
    std::map<std::string, int> GetLootAmount() const;
    /// Everything else gathered but cards.
    std::map<std::string, int> GetConsumablesAmount() const;
    /// Gives the collected consumables once more and shows them doubled; once per run.
    void BonusActivated();

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    bool IsLoot(const std::string& name) const;
    void FillPanel(Gameplay::Ui::ConsumablesAmountPanel& panel, const std::string& name, int amount) const;

    ExpeditionResultServices _services;
    Core::ScriptableId _rewardedAdsId;
    const ExpeditionInfo* _info = nullptr;
    std::shared_ptr<Engine::IDisposable> _blockInput;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    bool _holding = false;
    bool _bonusGranted = false;
};

} // namespace Tarnvale::Gameplay::Expeditions::Ui
