#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/persistence/catalogue/BuildingPersistentComponents.h"

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class Transform;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Gameplay::Ui {
class ConsumablesAmountPanel;
class TimeProgressPanel;
} // namespace Tarnvale::Gameplay::Ui

namespace Tarnvale::Gameplay::Buildings {

class TradeInfoConfig;

/// One row of the trade screen: the price with the player's stock, the result, and the look of
/// the trade's state (a trade button, or its disabled look while the price is not covered; the
/// progress with a skip button; a collect button). A tutorial-locked row shows its locked panel
/// and the disabled look. Set up by SetInfo, released by Clear; the screen subscribes to its
/// button streams.
class TradeScreenPanel : public Engine::Component {
public:
    /// The row's texts, localized at each SetInfo.
    struct LocalizedSettings {
        Engine::Text* _tradeButtonText = nullptr;
        Localization::DynamicLocalizationBinding _tradeButtonLocalized;
        Localization::DynamicLocalizationBinding _tradeButtonCraftLocalized;
        Localization::DynamicLocalizedField _collectButtonField;
        Localization::DynamicLocalizedField _skipButtonField;
        Localization::DynamicLocalizedField _readyText;
        static const Engine::FieldList<LocalizedSettings>& Fields();
    };

    TradeScreenPanel() = default;
    TradeScreenPanel(const TradeScreenPanel& other);
    ~TradeScreenPanel() override;

    /// Sets the row up for `config` and its saved `entry`; both outlive the row's use (until Clear).
    void SetInfo(const Gameplay::Buildings::TradeInfoConfig& config, Persistence::TradePersistent& entry, bool tutorialLocked,
                 Consumables::ConsumablesService& consumables, const Consumables::ConsumablesData& data, bool isCraftLabel);
    /// Ends the row's subscriptions and forgets its trade.
    void Clear();
    /// Shows the trade button (false) or its disabled look (true).
    void TradeLocked(bool locked);
    bool IsTradeLocked() const { return _tradeLocked; }

    const Gameplay::Buildings::TradeInfoConfig* Config() const { return _config; }
    Persistence::TradePersistent* TradePersistent() const { return _tradePersistent; }
    Engine::Transform* TradeButtonTransform() const;
    Engine::Transform* ItemFlyStartPoint() const { return _itemFlyStartPoint; }
    Engine::RectTransform* GetRectTransform() const { return _rectTransform; }
    Engine::Button* TradeButton() const { return _tradeButton; }
    Engine::Button* CollectButton() const { return _collectButton; }
    Engine::Button* SkipButton() const { return _skipButton; }
    Engine::GameObject* TradeButtonDisabled() const { return _tradeButtonDisabled; }
    Engine::GameObject* TutorialLockedPanel() const { return _tutorialLockedPanel; }
    Engine::GameObject* CompleteText() const { return _completeText; }
    Gameplay::Ui::TimeProgressPanel* ProgressPanel() const { return _progressPanel; }
    Engine::Transform* ConsumablePanelsStorage() const { return _consumablePanelsStorage; }
    const std::vector<Gameplay::Ui::ConsumablesAmountPanel*>& RequiredConsumablePanels() const { return _requiredConsumablePanels; }

    Engine::Observable<Engine::Unit> OnTradeButtonClickAsObservable() const;
    Engine::Observable<Engine::Unit> OnCollectButtonClickAsObservable() const;
    Engine::Observable<Engine::Unit> OnSkipButtonClickAsObservable() const;

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<TradeScreenPanel>& Fields();

private:
    void ShowState(Persistence::TradeBuildingState state);
    bool PriceMissing() const;
    void ScheduleLayoutRebuild();
    void LayoutRebuild();

    Engine::RectTransform* _rectTransform = nullptr;
    Engine::Button* _tradeButton = nullptr;
    Engine::Text* _tradeButtonLabel = nullptr;
    Engine::Button* _collectButton = nullptr;
    Engine::Button* _skipButton = nullptr;
    Engine::GameObject* _tradeButtonDisabled = nullptr;
    Engine::Text* _tradeButtonDisabledLabel = nullptr;
    Gameplay::Ui::TimeProgressPanel* _progressPanel = nullptr;
    Engine::Transform* _consumablePanelsStorage = nullptr;
    Gameplay::Ui::ConsumablesAmountPanel* _resultPanel = nullptr;
    Engine::GameObject* _completeText = nullptr;
    Engine::Transform* _itemFlyStartPoint = nullptr;
    Engine::GameObject* _tutorialLockedPanel = nullptr;
    LocalizedSettings _localizedSettings;

    bool _hasRequiredPanels = false;
    std::vector<Gameplay::Ui::ConsumablesAmountPanel*> _requiredConsumablePanels;
    std::shared_ptr<Engine::CompositeDisposable> _disposables;
    std::shared_ptr<Engine::CompositeDisposable> _progressDisposables;
    std::unique_ptr<Engine::CancellationTokenSource> _rebuild;
    const Gameplay::Buildings::TradeInfoConfig* _config = nullptr;
    Persistence::TradePersistent* _tradePersistent = nullptr;
    Consumables::ConsumablesService* _consumables = nullptr;
    const Consumables::ConsumablesData* _data = nullptr;
    bool _tutorialLocked = false;
    bool _tradeLocked = false;
};

} // namespace Tarnvale::Gameplay::Buildings
