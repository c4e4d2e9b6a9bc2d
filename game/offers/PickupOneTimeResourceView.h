#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/core/ids/ScriptableId.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumableData;
class ConsumableRewardPool;
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Services::Ads {
class RewardedAdsService;
}
namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}
namespace Tarnvale::Gameplay::Pickup {
class OneTimePickupTrigger;
}
namespace Tarnvale::Gameplay::Ui {
class RewardOptionPopupScreen;
class RewardOptionPopupScreenPresenter;
} // namespace Tarnvale::Gameplay::Ui

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

/// The consumable pickup of a one-time offer: the consumable's model from the level's reward pool
/// under its skin root, the wait for the player, and the reward-option popup over the trigger.
/// An offer service drives it: Active, WaitEnter, ShowPopup, WaitExit, HidePopup, again until the
/// offer ends (Deactivate). Main thread.
class PickupOneTimeResourceView : public World::WorldObjectComponentBase {
public:
    PickupOneTimeResourceView() = default;
    PickupOneTimeResourceView(const PickupOneTimeResourceView& other) : WorldObjectComponentBase(other), _skinRoot(other._skinRoot) {}
    ~PickupOneTimeResourceView() override;

    /// Shows the pickup for `consumable`: runs the flow and swaps in a model of that consumable.
    void Active(const Consumables::ConsumableData& consumable);
    /// Shows the current consumable again, then waits for the first agent to enter the trigger.
    Engine::Task<> WaitEnter(Engine::CancellationToken ct);
    /// Opens the popup over the trigger unless this view's popup is open; nothing without a HUD.
    virtual void ShowPopup(const Core::ScriptableId& rewardAdId, const Consumables::ConsumablesData& consumablesData,
                           const std::vector<Consumables::RewardAmountConfig>& rewards,
                           const Consumables::RewardAmountConfig& price, const std::string& placement,
                           std::function<void()> onSuccess);
    /// Waits for the first agent whose interaction with the trigger ends (left or cancelled).
    Engine::Task<> WaitExit(Engine::CancellationToken ct);
    /// Closes this view's popup when one is open.
    void HidePopup();
    /// Stops the flow; the model goes back to its pool.
    void Deactivate();
    /// Returns `skin` to the pool of the current consumable; false (no pool touched) without one.
    bool PushToPool(Engine::GameObject* skin);

    /// True while the player stands in the trigger.
    bool IsOnTrigger() const;
    /// The open popup of this view; null when none is.
    Ui::RewardOptionPopupScreen* RewardOptionPopupScreen() const;
    Engine::GameObject* Skin() const { return _skin; }
    const Consumables::ConsumableData* CurrentConsumable() const { return _consumable; }
    glm::vec3 Position() const;

    /// Authoring, for objects built by code.
    void SetSkinRoot(Engine::Transform* skinRoot) { _skinRoot = skinRoot; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<PickupOneTimeResourceView>& Fields();

protected:
    void OnInit() override;
    void OnStop() override;

private:
    void Show();

    Engine::Transform* _skinRoot = nullptr;
    Pickup::OneTimePickupTrigger* _trigger = nullptr;
    std::shared_ptr<Hud::GameplayScreenPresenter> _gameplayScreenPresenter;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::shared_ptr<Services::Ads::RewardedAdsService> _rewardedAdsService;
    Consumables::ConsumableRewardPool* _pool = nullptr;
    const Consumables::ConsumableData* _consumable = nullptr;
    Engine::GameObject* _skin = nullptr;
    /// The consumable the skin was taken for.
    const Consumables::ConsumableData* _skinConsumable = nullptr;
    std::shared_ptr<Ui::RewardOptionPopupScreenPresenter> _presenter;
};

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
