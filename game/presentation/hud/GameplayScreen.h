#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "game/core/ids/Guid.h"
#include "game/presentation/hud/ConsumableCounter.h"
#include "game/presentation/hud/IHudConsumables.h"

namespace Engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class ScrollRect;
class Transform;
} // namespace Engine

namespace Tarnvale::Pools {
class SceneObjectPoolBehaviour;
class InjectingSceneObjectPoolBehaviour;
} // namespace Tarnvale::Pools

namespace Tarnvale::Gameplay::Ui {
class BaseButton;
class WeaponUpgradeStatusPanel;
} // namespace Tarnvale::Gameplay::Ui

namespace Tarnvale::Gameplay::Hud {

class AdOfferButton;
class ConsumableCounterHardView;
class ConsumableCounterView;
class CraftStatusButton;
class ExpeditionsButton;
class InAppButton;
class MinimapButton;
class OneTimeWeaponPanel;
class PauseButton;
class QuestsButton;
class ShopButton;
class SpeedUpBoosterPanel;
class WeaponBoosterButton;
class WeaponBoosterPanel;

/// The in-play HUD of a level: the consumable counters, the HUD buttons, the cover that guided
/// steps switch, the tutorial hand and the expeditions buttons. Its presenter wires it; other
/// subsystems read its widgets (fly targets, buttons, the cover).
class GameplayScreen : public Engine::Component {
public:
    static constexpr float kPopupsSafeTop = 370.0f; // canvas units of the 1080 x 1920 HUD: below the counters
    static constexpr float kPopupsSafeMargin = 16.0f;
    /// How far below the canvas's upper edge world popups stay (the top bar: buttons and counters).
    float PopupsSafeTop() const { return _popupsSafeTop; }
    /// The hand animator's triggers.
    static int FocusAnim();
    static int IdleAnim();

    GameplayScreen() = default;
    GameplayScreen(const GameplayScreen& other);
    ~GameplayScreen() override;

    /// Called once by the presenter: initialises the counters and, outside an expedition, runs them.
    void Run(IHudConsumables& consumables, Toasts::ToastsService* toasts, IHudExpeditions& expeditions);
    void Show();
    void Hide();
    /// A button for the expedition group `infoName`, first among the expeditions buttons.
    ExpeditionsButton* AddExpeditionsButton(const std::string& infoName, const std::string& icon);
    /// Gives back the first button of `infoName`; none does nothing.
    void RemoveExpeditionsButton(const std::string& infoName);
    /// Plays a hand trigger; Focus also moves the hand onto `tr` (may be null) and marks it playing.
    void PlayHandAnimation(int animIndex, Engine::RectTransform* tr);
    /// Gives back the counters and the expeditions buttons; called by the presenter's Dispose.
    void Clear();
    /// The counter of `id`; null during an expedition or without one.
    ConsumableCounterView* GetConsumableCounter(const Core::Guid& id) const;
    /// The hard counter of `id`; null during an expedition; throws "counter is not found" without one.
    ConsumableCounterHardView* GetConsumableHardCounter(const Core::Guid& id) const;
    /// Starts one icon's flight to its counter without awaiting it.
    void ShowConsumableFlyToast(const Core::Guid& id, glm::vec3 from, glm::vec3 to);

    Engine::CanvasGroup* CanvasGroup() const { return _canvasGroup; }
    CraftStatusButton* GetCraftStatusButton() const { return _craftStatusButton; }
    MinimapButton* GetMinimapButton() const { return _minimapButton; }
    Hud::QuestsButton* QuestsButton() const { return _questsButton; }
    Hud::ShopButton* ShopButton() const { return _shopButton; }
    Hud::WeaponBoosterButton* WeaponBoosterButton() const { return _weaponBoosterButton; }
    Hud::WeaponBoosterPanel* WeaponBoosterPanel() const { return _weaponBoosterPanel; }
    Hud::OneTimeWeaponPanel* OneTimeWeaponPanel() const { return _oneTimeWeaponPanel; }
    Hud::SpeedUpBoosterPanel* SpeedUpBoosterPanel() const { return _speedUpBoosterPanel; }
    Ui::WeaponUpgradeStatusPanel* WeaponUpgradeStatusPanel() const { return _weaponUpgradeStatusPanel; }
    /// The button of the group `infoName`; null when it has none.
    ExpeditionsButton* ExpeditionsButtonOf(const std::string& infoName) const;
    Hud::AdOfferButton* AdOfferButton() const { return _adOfferButton; }
    Ui::BaseButton* NoAdsButton() const { return _noAdsButton; }
    PauseButton* GetPauseButton() const { return _pauseButton; }
    Engine::GameObject* HiderScreen() const { return _hiderScreen; }
    Ui::BaseButton* InventoryButton() const { return _inventoryButton; }
    InAppButton* InAppOfferButton() const { return _inAppOfferButton; }
    bool HandAnimatorIsPlaying() const { return _handAnimatorIsPlaying; }
    const ConsumableCounter& Counters() const { return *_consumableCounter; }
    std::size_t ExpeditionsButtonCount() const { return _expeditionButtonInfos.size(); }

    /// Authoring, for screens built by code.
    struct Parts {
        ConsumableCounterParts Counters;
        Pools::SceneObjectPoolBehaviour* CountersPool = nullptr;
        Pools::SceneObjectPoolBehaviour* HardCountersPool = nullptr;
        Engine::Transform* ExpeditionsButtonsRoot = nullptr;
        Pools::ISceneObjectPool* ExpeditionsButtonsPool = nullptr;
        CraftStatusButton* CraftStatus = nullptr;
        MinimapButton* Minimap = nullptr;
        Hud::QuestsButton* Quests = nullptr;
        Hud::ShopButton* Shop = nullptr;
        Hud::AdOfferButton* AdOffer = nullptr;
        Ui::BaseButton* NoAds = nullptr;
        PauseButton* Pause = nullptr;
        Engine::GameObject* Hider = nullptr;
        Engine::Animator* Hand = nullptr;
        Ui::BaseButton* Inventory = nullptr;
        InAppButton* InAppOffer = nullptr;
        Hud::WeaponBoosterButton* WeaponBooster = nullptr;
        Hud::WeaponBoosterPanel* WeaponBoosterRunning = nullptr;
        Hud::OneTimeWeaponPanel* OneTimeWeapon = nullptr;
        Hud::SpeedUpBoosterPanel* SpeedUp = nullptr;
        Ui::WeaponUpgradeStatusPanel* WeaponStatus = nullptr;
    };
    void SetParts(const Parts& parts);
    /// The two counter pools (level pools, bound by the level's authoring).
    void SetCounterPools(Pools::SceneObjectPoolBehaviour* regular, Pools::SceneObjectPoolBehaviour* hard) {
        _consumableCountersPool = regular;
        _consumableCountersHardPool = hard;
    }

    static const Engine::FieldList<GameplayScreen>& Fields();

private:
    struct ExpeditionButtonInfo {
        std::string ExpeditionsArgsName;
        ExpeditionsButton* Button = nullptr;
    };

    ConsumableCounterParts CounterParts() const;
    Pools::ISceneObjectPool* ExpeditionsPool() const;
    bool InExpedition() const;

    Engine::CanvasGroup* _canvasGroup = nullptr;
    float _popupsSafeTop = kPopupsSafeTop;
    // The counter block's authored parts.
    Engine::Transform* _hardConsumableCountersParent = nullptr;
    Engine::GameObject* _shortCountersRoot = nullptr;
    Engine::Transform* _shortCountersParent = nullptr;
    Engine::Button* _shortCountersButton = nullptr;
    Engine::GameObject* _allCountersRoot = nullptr;
    Engine::Transform* _allCountersParent = nullptr;
    Engine::Button* _allCountersButton = nullptr;
    Engine::ScrollRect* _allCountersScrollRect = nullptr;
    Pools::SceneObjectPoolBehaviour* _consumableCountersPool = nullptr;
    Pools::SceneObjectPoolBehaviour* _consumableCountersHardPool = nullptr;
    Engine::Transform* _expeditionsButtonsRoot = nullptr;
    Pools::InjectingSceneObjectPoolBehaviour* _expeditionsButtonsPool = nullptr;
    CraftStatusButton* _craftStatusButton = nullptr;
    MinimapButton* _minimapButton = nullptr;
    Hud::QuestsButton* _questsButton = nullptr;
    Hud::ShopButton* _shopButton = nullptr;
    Hud::AdOfferButton* _adOfferButton = nullptr;
    PauseButton* _pauseButton = nullptr;
    Engine::GameObject* _hiderScreen = nullptr;
    Engine::Animator* _handAnimator = nullptr;
    Ui::BaseButton* _inventoryButton = nullptr;
    InAppButton* _inAppOfferButton = nullptr;
    Ui::BaseButton* _noAdsButton = nullptr;
    Hud::WeaponBoosterButton* _weaponBoosterButton = nullptr;
    Hud::WeaponBoosterPanel* _weaponBoosterPanel = nullptr;
    Hud::OneTimeWeaponPanel* _oneTimeWeaponPanel = nullptr;
    Hud::SpeedUpBoosterPanel* _speedUpBoosterPanel = nullptr;
    Ui::WeaponUpgradeStatusPanel* _weaponUpgradeStatusPanel = nullptr;

    Pools::ISceneObjectPool* _codeExpeditionsPool = nullptr;
    std::unique_ptr<ConsumableCounter> _consumableCounter;
    std::vector<ExpeditionButtonInfo> _expeditionButtonInfos;
    IHudExpeditions* _expeditionsService = nullptr;
    bool _handAnimatorIsPlaying = false;
};

} // namespace Tarnvale::Gameplay::Hud
