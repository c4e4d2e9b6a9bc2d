#pragma once

#include <memory>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/ScreenOpenType.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Engine
namespace Tarnvale::Gameplay::Ui {
class ConsumablesAmountPanel;
class TimeProgressPanel;
namespace Ads {
class ConsumablesRewardedAdButton;
}
} // namespace Tarnvale::Gameplay::Ui

namespace Tarnvale::Gameplay::Buildings {

class CraftBuildingFlow;
class SpeedUpScreenPresenter;

/// The work panel of the craft popup: the running batch's countdown with its skip button to the
/// speed-up screen, the result, and the collect button once the batch is done.
class CraftPopupWorkPanel : public Engine::Component {
public:
    CraftPopupWorkPanel() = default;
    /// The authored fields only.
    CraftPopupWorkPanel(const CraftPopupWorkPanel& other);
    ~CraftPopupWorkPanel() override;

    /// Localizes the button texts.
    void Init();
    /// Closes a speed-up screen opened here and ends the shown state's subscriptions.
    void Clear();
    /// The countdown of `flow`'s batch and its result; the skip button unless the config hides it.
    void ShowWork(CraftBuildingFlow& flow);
    /// The result with the collect button while the player stands at the building (or with
    /// `skipAgent`); no countdown and no skip.
    void ShowWorkDone(CraftBuildingFlow& flow, bool skipAgent);
    /// Opens the speed-up screen for `flow` ("speed_up_craft"), closing one opened before.
    void ShowSpeedUpScreen(CraftBuildingFlow& flow, Ui::ScreenOpenType openType);
    void SetTitle(const Localization::DynamicLocalizationBinding& binding, const std::string& fallback);
    void SetTitleImage(const std::string& title, const std::string& iconSprite);
    Engine::Observable<Engine::Unit> OnCollectButtonClickAsObservable() const;

    /// The speed-up screen opened last (null before any).
    SpeedUpScreenPresenter* SpeedUp() const { return _speedUpScreenPresenter.get(); }
    Engine::Button* CollectButton() const { return _collectButtonEnabled; }
    Engine::Button* SkipButton() const { return _skipButton; }
    Engine::GameObject* ProgressContainer() const { return _progressContainer; }
    Ui::ConsumablesAmountPanel* ResultPanel() const { return _resultPanel; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<CraftPopupWorkPanel>& Fields();

private:
    void SetResult(CraftBuildingFlow& flow);
    void RebuildLayout();
    void CancelSpeedUp();

    Engine::GameObject* _progressContainer = nullptr;
    Ui::TimeProgressPanel* _progressPanel = nullptr;
    Ui::ConsumablesAmountPanel* _resultPanel = nullptr;
    Engine::GameObject* _titleContainer = nullptr;
    Engine::Text* _titleLabel = nullptr;
    Engine::GameObject* _titleImageContainer = nullptr;
    Engine::Text* _titleImageText = nullptr;
    Engine::Image* _titleImage = nullptr;
    Engine::Button* _collectButtonEnabled = nullptr;
    Engine::Button* _skipButton = nullptr;
    Ui::Ads::ConsumablesRewardedAdButton* _consumablesRewardedAdButton = nullptr;
    Localization::DynamicLocalizedField _collectLocalized;
    Localization::DynamicLocalizedField _skipLocalized;

    Localization::DynamicLocalizationBinding _titleBinding;
    std::shared_ptr<Engine::CompositeDisposable> _showWorkDisposable;
    std::shared_ptr<SpeedUpScreenPresenter> _speedUpScreenPresenter;
    std::unique_ptr<Engine::CancellationTokenSource> _speedUpScreenCts;
};

} // namespace Tarnvale::Gameplay::Buildings
