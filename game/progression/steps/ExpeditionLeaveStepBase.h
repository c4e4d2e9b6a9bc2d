#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Handle.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"

namespace Tarnvale::Core {
class TimeService;
}
namespace Tarnvale::Services::Ads {
class RewardedAdsService;
}
namespace Tarnvale::World {
class WorldObjectIdAsset;
}
namespace Tarnvale::Gameplay::Interaction {
class SimpleInteractable;
}
namespace Tarnvale::Gameplay::Ui {
class ScreenFactory;
}
namespace Tarnvale::Gameplay::Expeditions::Ui {
class ExpeditionResultScreenPresenter;
class ExpeditionTutorialScreen;
class ExpeditionTutorialScreenPresenter;
} // namespace Tarnvale::Gameplay::Expeditions::Ui

namespace Tarnvale::Gameplay::Tutorial {

/// What the expedition run step and the expedition completion step share: the exit hidden at init,
/// the overlay, the leave wait (the exit or the overlay's leave button after a delay, whichever
/// comes first; the loser goes on), and the result screen. The only callers of CompleteExpedition.
class ExpeditionLeaveStepBase : public TutorialStepBase {
public:
    ExpeditionLeaveStepBase();
    ExpeditionLeaveStepBase(const ExpeditionLeaveStepBase& other);
    ~ExpeditionLeaveStepBase() override;

    void Construct(std::shared_ptr<Expeditions::ExpeditionsService> expeditionsService,
                   std::shared_ptr<Ui::ScreenFactory> screenFactory, std::shared_ptr<Core::TimeService> timeService,
                   std::shared_ptr<Expeditions::Ui::ExpeditionTutorialScreen> tutorialScreen,
                   std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAdsService);

    /// Waits `_leaveButtonDelay` s of game time, shows the overlay's leave button, waits for its first click.
    Engine::Task<> RunLeaveButton(Engine::CancellationToken ct);

    /// The exit found at init; null without one.
    Interaction::SimpleInteractable* ExitInteractable() const { return _exitInteractable; }
    /// The result screen of the last completion; null before.
    Expeditions::Ui::ExpeditionResultScreenPresenter* ResultPresenter() const { return _result.get(); }
    TutorialInfo& Info() { return _info; }
    void SetLeaveButtonDelay(float seconds) { _leaveButtonDelay = seconds; }
    void SetExitObjectId(std::shared_ptr<World::WorldObjectIdAsset> id) { _exitObjectId = std::move(id); }

    static const Engine::FieldList<ExpeditionLeaveStepBase>& Fields();

protected:
    void OnConstruct(Engine::IResolver& resolver) override;
    /// Finds the exit and hides its interactable until the leave phase.
    void OnInit() override;

    /// A new overlay presenter, run: the overlay with its objective panels hidden.
    void RunOverlay();
    /// Only with an exit: shows it, points at it and waits for the exit or the leave button.
    Engine::Task<> LeaveWaitAsync(Engine::CancellationToken ct);
    /// A new result screen presenter for the completed expedition, not yet run.
    std::shared_ptr<Expeditions::Ui::ExpeditionResultScreenPresenter> MakeResult();
    /// From now on the overlay's first leave click leaves the expedition as completed.
    void ArmLeaveButton();

    Expeditions::ExpeditionsService& Expeditions() const;
    Expeditions::Ui::ExpeditionTutorialScreen* TutorialScreen() const;

    std::shared_ptr<World::WorldObjectIdAsset> _exitObjectId;
    float _leaveButtonDelay = 5.0f;
    TutorialInfo _info;

private:
    Engine::Task<> WaitExitAsync(Engine::CancellationToken ct);

    std::shared_ptr<Expeditions::ExpeditionsService> _expeditionsService;
    std::shared_ptr<Ui::ScreenFactory> _screenFactory;
    std::shared_ptr<Core::TimeService> _timeService;
    std::shared_ptr<Expeditions::Ui::ExpeditionTutorialScreen> _tutorialScreen;
    /// The overlay is a scene object and may go before the step.
    Engine::Handle<Engine::Component> _tutorialScreenHandle;
    std::shared_ptr<Services::Ads::RewardedAdsService> _rewardedAdsService;

    Interaction::SimpleInteractable* _exitInteractable = nullptr;
    std::unique_ptr<Expeditions::Ui::ExpeditionTutorialScreenPresenter> _overlay;
    std::shared_ptr<Expeditions::Ui::ExpeditionResultScreenPresenter> _result;
};

} // namespace Tarnvale::Gameplay::Tutorial
