#pragma once

#include <memory>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/buildings/craft/CraftBuildingViewBase.h"
#include "game/presentation/ui/ScreenOpenType.h"

namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}

namespace Tarnvale::Gameplay::Buildings {

class GasBuildingScreen;
class GasBuildingScreenPresenter;
class ISimpleGetAgent;
class ISimpleGetScreenRunner;

/// The gas building's view: it keeps a batch of ten units in production, so the building fills
/// up one unit every CraftDuration seconds of UTC time. The "gas_building" popup opens while the
/// player stands in the zone (and stays in Done); the player collects the units ready at any
/// time and they go back into production at once, the unit in production keeping its progress,
/// also across a restart. Done shows an off-screen indicator but opens no popup; the view never
/// withdraws a price.
class GasBuildingView : public CraftBuildingViewBase {
public:
    static constexpr int kBatchSize = 10;

    GasBuildingView() = default;
    /// The authored fields only.
    GasBuildingView(const GasBuildingView& other);
    ~GasBuildingView() override;

    bool IsPopupShown() const override;
    void CreatePopup(Engine::Transform* popupPoint, bool skipAgent) override;
    void DestroyPopup() override;
    void UpdatePopup(CraftBuildingStates state, bool skipAgent) override;

    /// Begins a batch of ten: amount 10, then Work.
    void StartCraft();
    /// Gives the units ready (with a toast) and puts them back into production; returns them.
    int Collect();
    /// Opens the "get" screen for `agent`, ending one opened before; nothing without a runner.
    void GetConsumablesClick(ISimpleGetAgent& agent, Ui::ScreenOpenType openType);
    /// A toast of the product with `amount` five units above the building.
    void ShowToast(int amount);
    /// The level can open the "get" screen.
    bool CanGetConsumables() const { return _simpleGetScreens != nullptr; }

    CraftBuildingFlow* Flow() const override { return _flow; }
    GasBuildingScreenPresenter* Presenter() const { return _gasBuildingScreenPresenter.get(); }
    /// The presenter's current screen; null without presenter or screen.
    GasBuildingScreen* Screen() const;
    /// A "get" screen runs.
    bool IsGetScreenRunning() const { return _screenCts != nullptr; }

    /// Authoring, for objects built by code.
    void SetOffscreenIndicatorId(std::string guid) { _offscreenIndicatorId = std::move(guid); }

    static const Engine::FieldList<GasBuildingView>& Fields();

protected:
    void OnInit() override;
    void OnClear() override;
    Engine::Transform* PopupPoint() const override;

private:
    void OnStateChanged(CraftBuildingStates state);
    void CancelGetScreen();

    /// The GUID text of the indicator kind shown while Done; empty: none.
    std::string _offscreenIndicatorId;

    CraftBuildingFlow* _flow = nullptr;
    CraftBuildingInteractable* _craftBuildingInteractable = nullptr;
    std::shared_ptr<Hud::GameplayScreenPresenter> _gameplayScreenPresenter;
    std::shared_ptr<ISimpleGetScreenRunner> _simpleGetScreens;
    std::shared_ptr<GasBuildingScreenPresenter> _gasBuildingScreenPresenter;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
    std::shared_ptr<Engine::CompositeDisposable> _showPopupDisposable;
    std::unique_ptr<Engine::CancellationTokenSource> _screenCts;
};

} // namespace Tarnvale::Gameplay::Buildings
