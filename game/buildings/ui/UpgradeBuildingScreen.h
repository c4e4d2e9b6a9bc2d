#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/PopupScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenOpenType.h"
#include "game/presentation/ui/ScreenPresenterBase.h"
#include "game/presentation/widgets/LabelFormat.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumablesService;
}
namespace Tarnvale::Gameplay::Combat {
class WeaponsData;
}
namespace Tarnvale::Gameplay::Ui {
class ConsumablesAmountPanel;
class ExtraConsumablesScreenPresenter;
class TimeProgressPanel;
} // namespace Tarnvale::Gameplay::Ui
namespace Tarnvale::Gameplay::Ui::Consumables {
class ConsumablesButton;
}

namespace Tarnvale::Gameplay::Buildings {

class ISpeedUpAgent;
class SpeedUpScreenPresenter;
class UpgradeBuildingFlow;

/// The weapon level a raise reaches: its picture and "level N", or the max label at the top.
class UpgradeResultPanel : public Engine::Component {
public:
    UpgradeResultPanel() = default;
    UpgradeResultPanel(const UpgradeResultPanel& other)
        : Engine::Component(other), _icon(other._icon), _levelLabel(other._levelLabel), _maxLabel(other._maxLabel) {}

    void SetIcon(const std::string& sprite);
    /// Stores `level` and writes it into the level label.
    void SetLevel(int level);
    /// Hides the level label and shows the max label.
    void SetMaxLevel();
    /// Shows the level label with the stored level in its authored format, hides the max label.
    void UpdateLevelLabel();
    int CurrentLevel() const { return _currentLevel; }
    Engine::Text* LevelLabel() const { return _levelLabel; }
    Engine::Text* MaxLabel() const { return _maxLabel; }
    Engine::Image* Icon() const { return _icon; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<UpgradeResultPanel>& Fields();

private:
    Engine::Image* _icon = nullptr;
    Engine::Text* _levelLabel = nullptr;
    Engine::Text* _maxLabel = nullptr;
    Gameplay::Ui::LabelFormat _levelLabelFormat;
    int _currentLevel = 0;
};

/// An icon with "amount / maximum" in the label's authored format, both numbers in their short form.
class UpgradeConsumablesAmountPanel : public Engine::Component {
public:
    UpgradeConsumablesAmountPanel() = default;
    UpgradeConsumablesAmountPanel(const UpgradeConsumablesAmountPanel& other)
        : Engine::Component(other), _icon(other._icon), _amountLabel(other._amountLabel) {}

    void SetIcon(const std::string& sprite);
    void SetAmount(int amount, int maxAmount);

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<UpgradeConsumablesAmountPanel>& Fields();

private:
    Engine::Image* _icon = nullptr;
    Engine::Text* _amountLabel = nullptr;
    Gameplay::Ui::LabelFormat _amountLabelFormat;
};

/// The Idle side of the upgrade popup: the next level's price rows with the player's amounts, the
/// level reached, the upgrade button (greyed while the price is not owned) and the button that
/// opens the extra-consumables screen for the first row the player lacks.
class UpgradePopupPanel : public Engine::Component {
public:
    UpgradePopupPanel() = default;
    UpgradePopupPanel(const UpgradePopupPanel& other);
    ~UpgradePopupPanel() override;

    /// Localizes the fixed texts.
    void Init();
    /// Closes an extra-consumables screen opened from here and drops the rows' subscriptions.
    void Clear();
    void ShowIdle(UpgradeBuildingFlow& flow);
    Engine::Observable<Engine::Unit> OnUpgradeButtonClickAsObserver() const;
    void SetUpgradeButtonEnabled(bool enabled);
    void DisableUpgradeButtons();
    void SetConsumablePanelsEnabled(bool enabled);
    void UpdatePanels(UpgradeBuildingFlow& flow);
    void UpdateConsumablePanels(UpgradeBuildingFlow& flow);
    /// Shown for the first row the player lacks when the level offers both an advert amount and a
    /// purchase for that consumable; hidden otherwise.
    void UpdateGetConsumablesButton(UpgradeBuildingFlow& flow);
    void ShowExtraConsumablesScreen(UpgradeBuildingFlow& flow, Gameplay::Ui::ScreenOpenType openType);

    const std::vector<Gameplay::Ui::ConsumablesAmountPanel*>& ConsumablePanels() const { return _consumablePanels; }
    UpgradeResultPanel* ResultPanel() const { return _resultPanel; }
    Engine::Button* UpgradeButtonEnabled() const { return _upgradeButtonEnabled; }
    Engine::Transform* UpgradeButtonDisabled() const { return _upgradeButtonDisabled; }
    Gameplay::Ui::Consumables::ConsumablesButton* GetConsumablesButton() const { return _getConsumablesButton; }
    Engine::Transform* ConsumablePanelsRoot() const { return _consumablePanelsRoot; }
    /// The extra-consumables screen opened last (null before any).
    Gameplay::Ui::ExtraConsumablesScreenPresenter* ExtraConsumablesScreen() const {
        return _extraConsumablesScreenPresenter.get();
    }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<UpgradePopupPanel>& Fields();

private:
    void CollectPanels();
    void CancelExtraConsumablesScreen();

    Localization::DynamicLocalizedField _titleField;
    Engine::Transform* _consumablePanelsRoot = nullptr;
    UpgradeResultPanel* _resultPanel = nullptr;
    Engine::Button* _upgradeButtonEnabled = nullptr;
    Engine::Transform* _upgradeButtonDisabled = nullptr;
    Gameplay::Ui::Consumables::ConsumablesButton* _getConsumablesButton = nullptr;
    std::vector<Localization::DynamicLocalizedField> _localizedFields;

    bool _panelsCollected = false;
    std::vector<Gameplay::Ui::ConsumablesAmountPanel*> _consumablePanels;
    std::shared_ptr<Tarnvale::Consumables::ConsumablesService> _consumablesService;
    std::shared_ptr<Combat::WeaponsData> _weaponsData;
    std::shared_ptr<Gameplay::Ui::ExtraConsumablesScreenPresenter> _extraConsumablesScreenPresenter;
    std::unique_ptr<Engine::CancellationTokenSource> _extraConsumablesScreenCts;
    std::shared_ptr<Engine::CompositeDisposable> _extraConsumablesScreenDisposable;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
};

/// The Work and Done side of the upgrade popup: the countdown with its skip button, then the
/// collect button (greyed while the player is away).
class UpgradePopupWorkPanel : public Engine::Component {
public:
    UpgradePopupWorkPanel() = default;
    UpgradePopupWorkPanel(const UpgradePopupWorkPanel& other);
    ~UpgradePopupWorkPanel() override;

    void Init();
    /// Closes a speed-up screen opened from here and stops following the countdown.
    void Clear();
    void ShowWork(UpgradeBuildingFlow& flow);
    void ShowWorkDone(UpgradeBuildingFlow& flow);
    Engine::Observable<Engine::Unit> OnCollectButtonClickAsObserver() const;
    void ShowSpeedUpScreen(UpgradeBuildingFlow& agent, Gameplay::Ui::ScreenOpenType openType);

    Gameplay::Ui::TimeProgressPanel* ProgressPanel() const { return _progressPanel; }
    UpgradeResultPanel* ResultPanel() const { return _resultPanel; }
    Engine::Button* CollectButtonEnabled() const { return _collectButtonEnabled; }
    Engine::GameObject* CollectButtonDisabled() const { return _collectButtonDisabled; }
    Engine::Button* SkipButton() const { return _skipButton; }
    /// The speed-up screen opened last (null before any).
    SpeedUpScreenPresenter* SpeedUpScreen() const { return _speedUpScreenPresenter.get(); }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<UpgradePopupWorkPanel>& Fields();

private:
    void ShowResult(UpgradeBuildingFlow& flow);
    void RebuildLayouts();
    void CancelSpeedUpScreen();

    Localization::DynamicLocalizedField _titleField;
    Gameplay::Ui::TimeProgressPanel* _progressPanel = nullptr;
    UpgradeResultPanel* _resultPanel = nullptr;
    Engine::Button* _collectButtonEnabled = nullptr;
    Engine::GameObject* _collectButtonDisabled = nullptr;
    Engine::Button* _skipButton = nullptr;
    Engine::GameObject* _getButton = nullptr;
    std::vector<Localization::DynamicLocalizedField> _localizedFields;

    std::shared_ptr<Engine::CompositeDisposable> _showWorkDisposable;
    std::shared_ptr<SpeedUpScreenPresenter> _speedUpScreenPresenter;
    std::unique_ptr<Engine::CancellationTokenSource> _speedUpScreenCts;
    std::shared_ptr<Combat::WeaponsData> _weaponsData;
};

/// The "upgrade_building" world popup over a weapon-upgrade building: the Idle panel or the
/// work panel.
class UpgradeBuildingScreen : public Gameplay::Ui::PopupScreenBase {
public:
    UpgradeBuildingScreen() = default;
    UpgradeBuildingScreen(const UpgradeBuildingScreen& other)
        : Gameplay::Ui::PopupScreenBase(other), _root(other._root), _upgradePanel(other._upgradePanel),
          _upgradeWorkPanel(other._upgradeWorkPanel) {}

    std::string_view Name() const override { return Gameplay::Ui::ScreenName::UpgradeBuilding; }

    /// Initialises both panels and rebuilds the layout at once.
    void Init();
    /// Clears both panels.
    void Clear();
    UpgradePopupPanel* UpgradePanel() const { return _upgradePanel; }
    UpgradePopupWorkPanel* UpgradeWorkPanel() const { return _upgradeWorkPanel; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<UpgradeBuildingScreen>& Fields();

private:
    Engine::RectTransform* _root = nullptr;
    UpgradePopupPanel* _upgradePanel = nullptr;
    UpgradePopupWorkPanel* _upgradeWorkPanel = nullptr;
};

/// Runs an UpgradeBuildingScreen; the view fills it.
class UpgradeBuildingScreenPresenter : public Gameplay::Ui::ScreenPresenterBase<UpgradeBuildingScreen> {
public:
    explicit UpgradeBuildingScreenPresenter(Gameplay::Ui::ScreenFactory& factory) : ScreenPresenterBase(factory) {}

protected:
    void OnRun(Engine::CancellationToken) override {
        if (Screen())
            Screen()->Init();
    }
    void OnStop() override {
        if (Screen())
            Screen()->Clear();
    }
};

} // namespace Tarnvale::Gameplay::Buildings
