#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
namespace Tarnvale::World {
class PickupablesPool;
}
namespace Tarnvale::Consumables {
class ConsumablesService;
}
namespace Tarnvale::Services::Ads {
class RewardedAdsService;
}
namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}
namespace Tarnvale::Gameplay::Interaction {
class InteractableBase;
}
namespace Tarnvale::Gameplay::Ui {
class RewardOptionPopupScreen;
class RewardOptionPopupScreenPresenter;
} // namespace Tarnvale::Gameplay::Ui

namespace Tarnvale::Gameplay::Buildings {

class IBoosterFlow;

/// The look of a booster pickup: its skin from the level's pickupables pool under the pickup's
/// id, spinning about its up axis while the pickup runs, and the offer popup while the player
/// stands in its zone (free the first time, else for a rewarded advert); taking the offer applies
/// the booster and marks the pickup used. It sits on a booster pickup flow; on any other flow its
/// init fails naming the object.
class BoosterPickupView : public World::WorldObjectComponentBase {
public:
    BoosterPickupView() = default;
    BoosterPickupView(const BoosterPickupView& other)
        : WorldObjectComponentBase(other), _skinRoot(other._skinRoot), _rotateSpeed(other._rotateSpeed) {}
    ~BoosterPickupView() override;

    Engine::GameObject* Skin() const { return _skin; }
    IBoosterFlow* BoosterFlow() const { return _boosterFlow; }

    /// Opens the offer popup over `point` unless one is open; nothing without a HUD.
    void ShowPopup(Engine::Transform* point);
    /// Closes the offer popup when one is open.
    void HidePopup();
    const std::shared_ptr<Ui::RewardOptionPopupScreenPresenter>& RewardOptionPopupScreenPresenter() const {
        return _presenter;
    }
    /// The open popup; null when none is.
    Ui::RewardOptionPopupScreen* RewardOptionPopupScreen() const;

    /// Authoring, for objects built by code.
    void Set(Engine::Transform* skinRoot, float rotateSpeed) {
        _skinRoot = skinRoot;
        _rotateSpeed = rotateSpeed;
    }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<BoosterPickupView>& Fields();

protected:
    void OnInit() override;
    void OnRun() override;
    void OnClear() override;

private:
    Engine::Task<> RotateAsync(Engine::CancellationToken ct);
    void OnOfferTaken();

    Engine::Transform* _skinRoot = nullptr;
    /// Degrees per frame.
    float _rotateSpeed = 0.0f;
    IBoosterFlow* _boosterFlow = nullptr;
    World::PickupablesPool* _pool = nullptr;
    Engine::GameObject* _skin = nullptr;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    std::shared_ptr<Services::Ads::RewardedAdsService> _rewardedAdsService;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::shared_ptr<Hud::GameplayScreenPresenter> _gameplayScreenPresenter;
    Interaction::InteractableBase* _interactableBase = nullptr;
    Engine::CompositeDisposable _disposable;
    std::shared_ptr<Ui::RewardOptionPopupScreenPresenter> _presenter;
};

} // namespace Tarnvale::Gameplay::Buildings
