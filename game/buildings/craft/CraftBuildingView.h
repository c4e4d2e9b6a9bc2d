#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/buildings/craft/CraftBuildingViewBase.h"

namespace Tarnvale::Consumables {
class ConsumablesService;
}
namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}

namespace Tarnvale::Gameplay::Buildings {

class CraftBuildingScreen;
class CraftBuildingScreenPresenter;

/// The ordinary craft building's view: the "craft_building" popup while the player stands in the
/// zone (idle panel in Idle, work panel in Work and Done). A finished batch opens the popup by
/// itself and shows an off-screen indicator with the product's icon until it is collected; the
/// collect button shows only while the player stands in the zone.
class CraftBuildingView : public CraftBuildingViewBase {
public:
    CraftBuildingView() = default;
    /// The authored fields only.
    CraftBuildingView(const CraftBuildingView& other);
    ~CraftBuildingView() override;

    bool IsPopupShown() const override;
    void CreatePopup(Engine::Transform* popupPoint, bool skipAgent) override;
    void DestroyPopup() override;
    void UpdatePopup(CraftBuildingStates state, bool skipAgent) override;

    CraftBuildingFlow* Flow() const override { return _flow; }
    CraftBuildingInteractable* Interactable() const { return _craftBuildingInteractable; }
    CraftBuildingScreenPresenter* Presenter() const { return _craftBuildingScreenPresenter.get(); }
    /// The presenter's current screen; null without presenter or screen.
    CraftBuildingScreen* Screen() const;

    /// Authoring, for objects built by code.
    void SetOffscreenIndicatorId(std::string guid) { _offscreenIndicatorId = std::move(guid); }

    static const Engine::FieldList<CraftBuildingView>& Fields();

protected:
    void OnInit() override;
    void OnClear() override;
    Engine::Transform* PopupPoint() const override;

    /// A hook for views derived in other features; this view neither sets nor calls it.
    std::function<void()> _fromDialogFlow;

private:
    void OnStateChanged(CraftBuildingStates state);
    void OnCollect();

    /// The GUID text of the indicator kind shown while Done; empty: none.
    std::string _offscreenIndicatorId;

    CraftBuildingFlow* _flow = nullptr;
    CraftBuildingInteractable* _craftBuildingInteractable = nullptr;
    std::shared_ptr<Hud::GameplayScreenPresenter> _gameplayScreenPresenter;
    std::shared_ptr<CraftBuildingScreenPresenter> _craftBuildingScreenPresenter;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
    std::shared_ptr<Engine::CompositeDisposable> _showPopupDisposable;
};

} // namespace Tarnvale::Gameplay::Buildings
