#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/interaction/visuals/WorldObjectComponentVisual.h"
#include "game/persistence/catalogue/BuildingStates.h"

namespace Engine {
class MeshRenderer;
class Transform;
} // namespace Engine
namespace Tarnvale::Gameplay::Hud {
class GameplayScreen;
class GameplayScreenPresenter;
} // namespace Tarnvale::Gameplay::Hud
namespace Tarnvale::Gameplay::Indicators {
class OffscreenIndicator;
class OffscreenIndicatorsService;
} // namespace Tarnvale::Gameplay::Indicators

namespace Tarnvale::Gameplay::Buildings {

using Persistence::UpgradeBuildingStates;

class UpgradeBuildingFlow;
class UpgradeBuildingHudStatus;
class UpgradeBuildingInteractable;
class UpgradeBuildingScreen;
class UpgradeBuildingScreenPresenter;

/// The weapon-upgrade building's view: the "upgrade_building" world popup while the player stands
/// at the building (price rows and upgrade in Idle, countdown and skip in Work, collect in Done),
/// and, once the upgrade is ready, the popup stays over the building with an off-screen
/// indicator pointing at it until it is collected.
class UpgradeBuildingView : public Interaction::WorldObjectComponentVisual {
public:
    UpgradeBuildingView() = default;
    UpgradeBuildingView(const UpgradeBuildingView& other);
    ~UpgradeBuildingView() override;

    UpgradeBuildingFlow* Flow() const { return _flow; }
    UpgradeBuildingInteractable* Interactable() const { return _upgradeBuildingInteractable; }
    /// The last popup presenter (null before the first opening).
    UpgradeBuildingScreenPresenter* ScreenPresenter() const { return _presenter.get(); }
    UpgradeBuildingScreen* Screen() const;
    Indicators::OffscreenIndicator* Indicator() const { return _offscreenIndicator; }
    Engine::MeshRenderer* SkinRenderer() const { return _skinRenderer; }

    /// Refreshes a shown popup, or opens one over the interactable (or the view without one).
    void ShowPopup();
    /// In Done the popup stays (refreshed); otherwise it closes.
    void HidePopup();
    void CreatePopup(Engine::Transform* popupPoint);
    void UpdatePopup(UpgradeBuildingStates state);
    void DestroyPopup();
    bool IsPopupShown() const;

    /// Authoring, for objects built by code.
    void SetOffscreenIndicatorId(std::string guid) { _offscreenIndicatorId = std::move(guid); }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<UpgradeBuildingView>& Fields();

protected:
    void OnInit() override;
    void OnRun() override;
    void OnClear() override;
    std::span<Engine::MeshRenderer* const> GetSkinRenderers() override;

private:
    void OnStateChanged(UpgradeBuildingStates state);
    void RemoveIndicator();

    /// The GUID text of the indicator kind; empty: no indicator.
    std::string _offscreenIndicatorId;
    Engine::MeshRenderer* _skinRenderer = nullptr;

    UpgradeBuildingFlow* _flow = nullptr;
    UpgradeBuildingInteractable* _upgradeBuildingInteractable = nullptr;
    Indicators::OffscreenIndicator* _offscreenIndicator = nullptr;
    std::shared_ptr<Hud::GameplayScreen> _gameplayScreen;
    std::shared_ptr<Hud::GameplayScreenPresenter> _gameplayScreenPresenter;
    std::shared_ptr<Indicators::OffscreenIndicatorsService> _indicators;
    std::shared_ptr<UpgradeBuildingScreenPresenter> _presenter;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
    std::shared_ptr<Engine::CompositeDisposable> _showPopupDisposable;
    /// What the HUD's weapon status panel follows of this building.
    std::shared_ptr<UpgradeBuildingHudStatus> _hudStatus;
};

} // namespace Tarnvale::Gameplay::Buildings
