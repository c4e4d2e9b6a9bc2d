#pragma once

#include <memory>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/interaction/visuals/WorldObjectComponentVisual.h"
#include "game/presentation/audio/SoundId.h"
#include "game/presentation/ui/ScreenOpenType.h"
#include "game/presentation/vfx/VfxId.h"

namespace Engine {
class MeshRenderer;
class Transform;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumablesService;
}
namespace Tarnvale::Gameplay::Audio {
class SoundServiceBase;
}
namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}
namespace Tarnvale::Gameplay::Toasts {
class ToastsService;
}
namespace Tarnvale::Gameplay::Ui {
class ProgressScreen;
class ProgressScreenPresenter;
class TimeSkipPopupScreen;
class TimeSkipPopupScreenPresenter;
} // namespace Tarnvale::Gameplay::Ui
namespace Tarnvale::Gameplay::Vfx {
class VfxService;
}

namespace Tarnvale::Gameplay::Buildings {

class CollectorBuildingAnimations;
class CollectorBuildingData;
class CollectorBuildingFlow;
class CollectorBuildingInteractable;
class ISpeedUpAgent;
class SpeedUpScreenPresenter;

/// What a collector shows: the progress popup while it is worked, the time-skip popup (with the
/// speed-up screen behind its skip button) while it reloads, each stage's effects, sound and
/// reward toasts, and the work, back and done animations in step with the work time and the
/// reload. The HUD, toasts, effects and sounds are optional: without one its part shows nothing.
class CollectorBuildingView : public Interaction::WorldObjectComponentVisual {
public:
    CollectorBuildingView() = default;
    CollectorBuildingView(const CollectorBuildingView& other);
    ~CollectorBuildingView() override;

    /// Opens the progress popup over the interactable unless it is open or opening, and fills it
    /// from the work time used on with game time.
    Engine::Task<> TryShowProgressPopupAsync();
    /// Closes the progress popup (completes at once).
    void HideProgressPopupAsync();
    /// Opens the time-skip popup over the interactable unless it is open: its time follows the
    /// reload, its skip button opens the speed-up screen.
    void ShowSpeedUpPopup();
    void HideSpeedUpPopup();
    /// Opens the speed-up screen for `agent` ("speed_up_collector"), closing one opened before.
    void ShowSpeedUpScreen(ISpeedUpAgent& agent, Gameplay::Ui::ScreenOpenType openType);
    /// One consumable toast per row, 2 units above the toast point.
    void ShowToast(const std::vector<Consumables::RewardAmountConfig>& rewards);
    bool IsProgressPopupShown() const { return ProgressScreen() != nullptr; }
    void PlayCollectedVfx(glm::vec3 point);
    void PlayCollectedSound();

    Gameplay::Ui::ProgressScreen* ProgressScreen() const;
    Gameplay::Ui::TimeSkipPopupScreen* TimeSkipPopupScreen() const;
    SpeedUpScreenPresenter* SpeedUpScreen() const { return _speedUpScreenPresenter.get(); }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<CollectorBuildingView>& Fields();

    /// Authoring, for objects built by code.
    void SetParts(CollectorBuildingAnimations* animations, Engine::Transform* toastPoint, Engine::Transform* collectedParent) {
        _animations = animations;
        _toastPoint = toastPoint;
        _collectedParent = collectedParent;
    }

protected:
    void OnInit() override;
    /// Throws InvalidOperationException "There are not enough children" when the stage points
    /// are fewer than Stages; then subscribes the stage effects and starts the animation loop.
    void OnRun() override;
    void OnClear() override;
    std::span<Engine::MeshRenderer* const> GetSkinRenderers() override;

private:
    void OnStage(int stage);
    Engine::Task<> AnimationLoopAsync(Engine::CancellationToken ct);
    Engine::Transform* PopupPoint() const;
    void CancelProgress();

    CollectorBuildingAnimations* _animations = nullptr;
    Engine::MeshRenderer* _skinRenderer = nullptr;
    Engine::Transform* _toastPoint = nullptr;
    Vfx::VfxId _collectedVfxId;
    Audio::SoundId _collectedSoundId;
    Engine::Transform* _collectedParent = nullptr;
    int _itemsCollectedInRow = 1;
    int _itemsCollectedStep = 0;
    std::shared_ptr<CollectorBuildingData> _collectorBuilding;

    CollectorBuildingFlow* _flow = nullptr;
    CollectorBuildingInteractable* _collectorBuildingInteractable = nullptr;
    std::shared_ptr<Consumables::ConsumablesService> _consumables;
    std::shared_ptr<Toasts::ToastsService> _toastsService;
    std::shared_ptr<Vfx::VfxService> _vfxService;
    std::shared_ptr<Audio::SoundServiceBase> _soundService;
    std::shared_ptr<Hud::GameplayScreenPresenter> _gameplayScreenPresenter;
    bool _progressPopupIsShowing = false;
    bool _timeSkipPopupIsShowing = false;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    std::unique_ptr<Engine::CancellationTokenSource> _showProgressCts;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
    std::shared_ptr<Engine::CompositeDisposable> _showTimeSkipDisposable;
    std::shared_ptr<SpeedUpScreenPresenter> _speedUpScreenPresenter;
    std::unique_ptr<Engine::CancellationTokenSource> _speedUpScreenCts;
    std::shared_ptr<Gameplay::Ui::ProgressScreenPresenter> _progressScreenPresenter;
    std::shared_ptr<Gameplay::Ui::TimeSkipPopupScreenPresenter> _timeSkipPopupScreenPresenter;
};

} // namespace Tarnvale::Gameplay::Buildings
