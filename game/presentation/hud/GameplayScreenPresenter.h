#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <memory>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "game/presentation/hud/IHudConsumables.h"
#include "game/presentation/hud/IHudExpeditionScreens.h"
#include "game/presentation/hud/IHudProgress.h"
#include "game/presentation/hud/IHudStatus.h"
#include "game/presentation/hud/IHudServices.h"
#include "game/presentation/hud/IHudWorld.h"
#include "game/presentation/hud/IInterstitialScreenReference.h"
#include "game/presentation/hud/ScreenKindSlot.h"
#include "game/presentation/ui/GameplayScreenPopups.h"
#include "game/presentation/ui/ScreenOpenType.h"
#include "game/services/ads/IInventoryWeapons.h"

namespace Engine {
class RectTransform;
}

namespace Tarnvale::Gameplay::Inventory {
class IInventoryWeapons;
}
namespace Tarnvale::Localization {
class RewardOptionPopupData;
}
namespace Tarnvale::Services::Ads {
class RewardedAdsService;
}

namespace Tarnvale::Consumables {
class ConsumableData;
}
namespace Tarnvale::Gameplay::Ui {
class IPlayerInputBlocker;
class BaseButton;
class ScreenFactory;
} // namespace Tarnvale::Gameplay::Ui

namespace Tarnvale::Gameplay::Toasts {
class ToastsService;
}
namespace Tarnvale::Gameplay::Inventory {
class IInventoryEquipments;
class PlayerInventoryPresenter;
} // namespace Tarnvale::Gameplay::Inventory
namespace Engine {
class Transform;
}

namespace Tarnvale::Gameplay::Hud {

class AdOfferButton;
class GameplayScreen;

/// The level services the HUD wires at start, beside the ledger and the expeditions. World,
/// minimap indicators and interstitials are required; live-ops may be absent.
struct HudServices {
    IHudWorld* World = nullptr;
    IHudMinimapIndicators* MinimapIndicators = nullptr;
    IHudInterstitials* Interstitials = nullptr;
    IHudLiveops* Liveops = nullptr;
    // The progress features; each one absent keeps its widgets hidden.
    IHudQuests* Quests = nullptr;
    IHudShop* Shop = nullptr;
    Inventory::IInventoryWeapons* Weapons = nullptr;
    IHudBoosters* Boosters = nullptr;
    /// The damage booster's paid offer; without it the offer never has an advert ready.
    std::shared_ptr<Services::Ads::RewardedAdsService> RewardedAds = nullptr;
    Localization::RewardOptionPopupData* RewardOptionTexts = nullptr;
    /// The weapon status panel's focus: input blocked, camera to the building.
    Ui::IPlayerInputBlocker* Input = nullptr;
    IHudCameraTargeting* Cameras = nullptr;
    /// The damage booster's id, which its paid offer's adverts carry.
    std::shared_ptr<Core::ScriptableId> DamageBoosterId = nullptr;
};

/// The player's inventory as the HUD's weapon loop follows it: the presenter it runs and gates,
/// the weapon it waits for and the equipment whose ownership shows the button. All outlive the HUD.
struct HudInventory {
    std::shared_ptr<Inventory::PlayerInventoryPresenter> Presenter;
    const Services::Ads::IInventoryWeapons* Weapons = nullptr;
    const Inventory::IInventoryEquipments* Equipments = nullptr;
};

/// Makes a finds screen's presenter for one find: the find, whether it was picked up in the
/// level, where, and the transform its fly toast ends at (the inventory button; may be null).
using FindsPresenterFactory = std::function<std::shared_ptr<AnyScreenPresenter>(
    const Consumables::ConsumableData&, bool levelInteract, glm::vec3 position, Engine::Transform* toastEnd)>;

/// The screen kinds the HUD opens; each has one source and (but the get-consumables screen) one
/// presenter.
enum class HudScreenKind : int {
    CraftStatus,
    Minimap,
    ExpeditionsSelection,
    ExpeditionRequirement,
    Quests,
    Shop,
    Trade,
    CombatPowerRequirement,
    AdOffer,
    Pause,
    Inventory,
    WeaponUpgradeResult,
    ExpeditionRevive,
    Finds,
    FindsVideo,
    RewardCode,
    Dialog,
    Interstitial,
    InterstitialPromo,
    CrystalSpecial,
    RateUs,
    GetConsumables,
    TutorialNotification,
    Count,
};

/// The shop sections a counter or button opens the shop at.
enum class ShopScreenParameters : int { None = 0, Hard = 1, Soft = 2 };

/// The in-play HUD's presenter: wires the HUD screen to the level's services and opens every full
/// screen of the level that is not a world-anchored popup. It keeps one presenter and one
/// cancellation source per screen kind: opening a kind ends the kind's old run (closing its
/// screen), stores a new source and starts the presenter's run without awaiting it; other kinds
/// keep their runs. Main thread only.
///
/// The screens' presenters belong to their own subsystems and come in through the seams below:
/// a kept kind uses the presenter handed in with `SetPresenter` (or made once at `Run` by the
/// kind's factory: combat power requirement, pause); a per-call kind is made by its factory at
/// each opening. A kind without a presenter or factory opens nothing: its button's click does
/// nothing. Seams are set before `Run`; a presenter handed in later is used from then on.
///
/// `Run` wires, in order: the screen, the counters' shop links, craft status, minimap, trade, ad
/// offer, combat power requirement, pause, expedition revive, the one-time weapon panel, the
/// interstitial callbacks, the interstitial promo and the live-ops button. In an expedition the
/// craft status, minimap and ad offer buttons (and the offer's timer panel) are hidden for good
/// and no counter opens the shop. A level without a player (the player subsystem is not in
/// every level yet) is logged once and leaves deaths unhandled; the rest of the HUD runs.
///
/// Ownership: the screen, the consumables, the expeditions, the services, the toasts and the
/// factory outlive the presenter. `Dispose` (the container's, at scene teardown) ends the HUD's
/// loops and subscriptions and the runs of every kind but trade, dialog, interstitial,
/// interstitial promo, crystal special and rate us, which end with the presenter itself.
class GameplayScreenPresenter : public IInterstitialScreenReference, public Engine::IDisposable {
public:
    static constexpr std::string_view NegativeColorFormat = "#EB6046";
    static constexpr std::string_view PositiveColorFormat = "#64D772";

    GameplayScreenPresenter(GameplayScreen& screen, IHudConsumables& consumables, IHudExpeditions& expeditions,
                            Toasts::ToastsService* toasts, Ui::ScreenFactory& factory, HudServices services,
                            Ui::GameplayScreenPopups::MainCameraSource mainCamera = {});
    GameplayScreenPresenter(const GameplayScreenPresenter&) = delete;
    GameplayScreenPresenter& operator=(const GameplayScreenPresenter&) = delete;
    /// Without a Dispose, ends the kinds' runs and the subscriptions but leaves the screen alone.
    ~GameplayScreenPresenter() override;

    /// Called once by level start-up, after every world object runs. Throws what the screen's
    /// counters throw for a Hard or Soft consumable without a hard counter.
    void Run();
    /// Gives back the HUD's counters and buttons, ends its loops, subscriptions and the runs of
    /// the kinds listed in the class comment, and detaches the live-ops button. Once only.
    void Dispose() override;

    /// Hands a kind its presenter (kept kinds, by the subsystem that builds the screen).
    void SetPresenter(HudScreenKind kind, std::shared_ptr<AnyScreenPresenter> presenter);
    /// The kind's presenter; null until one is handed in.
    const std::shared_ptr<AnyScreenPresenter>& Presenter(HudScreenKind kind) const;
    /// Makes the presenter of a per-call kind at each opening.
    void SetPresenterFactory(HudScreenKind kind, std::function<std::shared_ptr<AnyScreenPresenter>()> factory);
    /// What scrolls the shop's presenter to a section (`ShopScreenPresenter.MoveScrollToTarget`),
    /// called after each opening of the shop.
    void SetShopScrollAction(std::function<void(ShopScreenParameters)> action) { _shopScroll = std::move(action); }
    /// An action that opens a screen with the given open type.
    using OpenAction = std::function<void(Ui::ScreenOpenType)>;
    /// Gives the trade presenter the entered building (`SetTradeFlowId`), before each opening.
    void SetTradeFlowIdAction(std::function<void(const World::WorldObjectId&)> action) { _tradeFlowId = std::move(action); }
    /// The ad offer's button cycle (`AdOfferWorkAsync`), started by `Run` outside expeditions
    /// with the HUD's token and not awaited.
    void SetAdOfferWork(std::function<Engine::Task<>(AdOfferButton&, Engine::CancellationToken)> work) {
        _adOfferWork = std::move(work);
    }
    /// Makes the combat power requirement presenter once, at `Run`, when none is handed in; it
    /// gets the shop opener (no section) and the inventory opener.
    void SetCombatPowerRequirementFactory(std::function<std::shared_ptr<AnyScreenPresenter>(OpenAction, OpenAction)> factory) {
        _combatPowerFactory = std::move(factory);
    }
    /// Makes the pause presenter once, at `Run`, when none is handed in; it gets the promo-code
    /// action, which stops the pause screen and opens the reward-code screen.
    void SetPauseFactory(std::function<std::shared_ptr<AnyScreenPresenter>(std::function<void()>)> factory) {
        _pauseFactory = std::move(factory);
    }
    /// Makes the interstitial presenter at each show-screen call of the interstitial service.
    void SetInterstitialFactory(std::function<std::shared_ptr<AnyScreenPresenter>(int, const HudInterstitialReward&)> factory) {
        _interstitialFactory = std::move(factory);
    }
    /// The inventory the weapon loop gates (`RunWeaponAsync`, started by `Run`). Without one the
    /// inventory button opens the inventory kind at once.
    void SetInventory(HudInventory inventory) { _inventory = std::move(inventory); }
    /// The inventory screen's presenter given to SetInventory; null before one is set.
    Inventory::PlayerInventoryPresenter* PlayerInventoryPresenter() const { return _inventory.Presenter.get(); }
    /// The finds screens' makers, used at each `RunFinds` / `RunFindsVideo`.
    void SetFindsFactories(FindsPresenterFactory picture, FindsPresenterFactory video) {
        _findsFactory = std::move(picture);
        _findsVideoFactory = std::move(video);
    }
    /// The player's weapon of the level's inventory weapon type; none while the player carries
    /// none (or no inventory is set). Throws InvalidOperationException "WeaponId not found" when
    /// the level names no inventory weapon type.
    std::optional<Services::Ads::WeaponUpgradeInfo> GetInventoryWeaponInfo() const;
    /// Opens a kind by the opening rule with its stored presenter; nothing without one.
    void OpenKind(HudScreenKind kind, Ui::ScreenOpenType openType);
    /// Stores `presenter` as the kind's presenter (a per-call kind), then opens the kind.
    void OpenKind(HudScreenKind kind, std::shared_ptr<AnyScreenPresenter> presenter, Ui::ScreenOpenType openType);
    /// Ends the kind's run (its screen closes); nothing when it has none.
    void EndKind(HudScreenKind kind);
    /// Whether the kind holds a cancellation source.
    bool HasRun(HudScreenKind kind) const;

    // Openers of the HUD's buttons and of other subsystems.
    void RunQuestsScreen(Ui::ScreenOpenType openType);
    void RunShopScreen(Ui::ScreenOpenType openType);
    /// Nothing before the shop presenter exists or while it runs; else opens it at `param`.
    void RunShopScreen(Ui::ScreenOpenType openType, ShopScreenParameters param);
    void RunInventoryScreen(Ui::ScreenOpenType openType);
    /// The expedition screens' seam; without one the expedition openers open by kind only.
    void SetExpeditionScreens(IHudExpeditionScreens* screens) { _expeditionScreens = screens; }
    /// Ends the selection's old run, names the group and the pickup (may be none) for the next
    /// one, and opens it; with a pickup no expedition lists, none opens.
    void RunExpeditionsSelectionScreen(Ui::ScreenOpenType openType, const Consumables::ConsumablePersistenceId* pickupId = nullptr,
                                       const std::string& infoName = {});
    /// The list of one entry, through the selection presenter; no source is replaced.
    void RunExpeditionsScreen(Ui::ScreenOpenType openType, const Consumables::ConsumablePersistenceId* pickupId,
                              const Persistence::PersistenceId& expeditionId);
    void ForceStopExpeditionSelectionScreen();
    void RunExpeditionsRequirementScreen(Ui::ScreenOpenType openType, const std::string& infoName = {},
                                         const Persistence::PersistenceId* otherExpeditionId = nullptr);
    /// The offer of an entry's missing consumable. The shop's get screen is not built yet: logs
    /// the ask and opens nothing.
    void ShowExpeditionGetConsumablesScreen(Ui::ScreenOpenType openType, const Core::ScriptableId& adRuntimeId,
                                            const Persistence::PersistenceId& expeditionsId,
                                            const Consumables::RewardAmountConfig* customReward);
    void ShowCombatPowerRequirementScreen(Ui::ScreenOpenType openType);
    void ForceHideExpeditionGetConsumablesScreen();
    void RunRewardCodeScreen(Ui::ScreenOpenType openType);
    void ShowInterstitialPromo();
    void ShowCrystalSpecial();
    void ShowRateUs();
    /// Cancel the previous finds (or finds-video) run and open the finds screen of a find, its fly
    /// toast ending at the inventory button; nothing without the kind's maker.
    void RunFinds(const Consumables::ConsumableData& consumableData, Ui::ScreenOpenType openType, bool levelInteract,
                  glm::vec3 targetPosition);
    void RunFindsVideo(const Consumables::ConsumableData& consumableData, Ui::ScreenOpenType openType, bool levelInteract,
                       glm::vec3 targetPosition);
    /// Shows the one-time weapon panel with its icon and emptying timer.
    void SetOneTimeWeaponTime(const std::string& icon, float timeLeft, float duration);
    void HideOneTimeWeapon();
    /// The shop button's mark: on exactly while a special item is Free.
    void UpdateShopButtonNotification();

    /// The interstitial's force hide: only while its screen runs, cancels its source without
    /// disposing it and stops the presenter.
    void ForceHideInterstitial();

    /// True when the shop presenter exists and runs.
    bool ShopScreenActive() const override;
    Ui::GameplayScreenPopups& ScreenPopups() { return *_screenPopups; }
    /// The token every HUD loop takes; cancelled by Dispose.
    Engine::CancellationToken Token() const { return _token; }

    /// The tutorial hand over `tr`: Focus, 0.95 s, Idle, 1 s, `iteration` times (0: nothing), then
    /// Idle; a cancellation during a wait ends it at once and is raised to the awaiter.
    Engine::Task<> TutorialFocusNotification(int iteration, Engine::RectTransform* tr, Engine::CancellationToken token);
    /// The iterations an expeditions button's hand runs with: until its source is cancelled.
    static constexpr int kEndlessHandIterations = 2147483647;

private:
    ScreenKindSlot& Slot(HudScreenKind kind) { return _slots[static_cast<std::size_t>(kind)]; }
    const ScreenKindSlot& Slot(HudScreenKind kind) const { return _slots[static_cast<std::size_t>(kind)]; }
    void OpenPerCall(HudScreenKind kind, Ui::ScreenOpenType openType);
    void RunConsumableCounter();
    void RunCraftStatus();
    void RunMinimap();
    void RunTrade();
    void SubscribeTradeBuilding(IHudTradeBuilding& building);
    void RunAdOffer();
    void RunCombatPowerRequirementScreen();
    void RunPause();
    void RunExpeditionRevive();
    void RunOneTimeWeapon();
    void RunAllExpeditions(Engine::CancellationToken token);
    Engine::Task<> RunQuests(Engine::CancellationToken token);
    Engine::Task<> RunShopAsync(Engine::CancellationToken token);
    /// Waits until the weapon's level + 1 reaches `weaponLevel`.
    Engine::Task<> WaitForWeaponLevel(int weaponLevel, Engine::CancellationToken token);
    void RunSpeedUpBoosterPanel(Engine::CancellationToken token);
    Engine::Task<> RunWeaponDamageBoost(Engine::CancellationToken token);
    /// The weapon's icon at its current level, refreshed only when the level changes.
    const std::string& WeaponIconSprite();
    Engine::Task<> RunExpeditions(std::string infoName, Engine::CancellationToken token);
    void OpenExpeditionScreensOf(const std::string& infoName, const IHudUnlockBuilding& expeditionBuilding);
    void RunInterstitial();
    void RunInterstitialPromo();
    void BindLiveopsPanels();
    /// The weapon loop: hides the inventory button, waits for the player's weapon, initialises the
    /// inventory, wires the button and its dot and shows the button while the inventory equipment
    /// is owned; then opens the upgrade result at each level rise and keeps the weapon status panel
    /// on the weapon's level.
    Engine::Task<> RunWeaponAsync(Engine::CancellationToken token);
    /// The weapons the HUD reads: the progress features' when set, else the inventory's.
    const Services::Ads::IInventoryWeapons* InventoryWeapons() const;
    void RunFindsKind(HudScreenKind kind, const FindsPresenterFactory& factory, const Consumables::ConsumableData& data,
                      Ui::ScreenOpenType openType, bool levelInteract, glm::vec3 position);
    void BindButton(Ui::BaseButton* button, HudScreenKind kind);
    /// The presenter behind `self` while it lives and is not disposed, else null.
    static GameplayScreenPresenter* Running(const std::weak_ptr<GameplayScreenPresenter*>& self);

    GameplayScreen& _screen;
    IHudConsumables& _consumables;
    IHudExpeditions& _expeditions;
    IHudExpeditionScreens* _expeditionScreens = nullptr;
    Toasts::ToastsService* _toasts;
    Ui::ScreenFactory& _factory;
    HudServices _services;
    std::unique_ptr<Engine::CompositeDisposable> _disposable = std::make_unique<Engine::CompositeDisposable>();
    std::unique_ptr<Engine::CancellationTokenSource> _cancellationTokenSource =
        std::make_unique<Engine::CancellationTokenSource>();
    Engine::CancellationToken _token = _cancellationTokenSource->Token();
    std::unique_ptr<Ui::GameplayScreenPopups> _screenPopups;
    std::array<ScreenKindSlot, static_cast<std::size_t>(HudScreenKind::Count)> _slots;
    std::array<std::function<std::shared_ptr<AnyScreenPresenter>()>, static_cast<std::size_t>(HudScreenKind::Count)> _factories;
    std::function<void(ShopScreenParameters)> _shopScroll;
    std::function<void(const World::WorldObjectId&)> _tradeFlowId;
    std::function<Engine::Task<>(AdOfferButton&, Engine::CancellationToken)> _adOfferWork;
    std::function<std::shared_ptr<AnyScreenPresenter>(OpenAction, OpenAction)> _combatPowerFactory;
    std::function<std::shared_ptr<AnyScreenPresenter>(std::function<void()>)> _pauseFactory;
    std::function<std::shared_ptr<AnyScreenPresenter>(int, const HudInterstitialReward&)> _interstitialFactory;
    HudInventory _inventory;
    FindsPresenterFactory _findsFactory;
    FindsPresenterFactory _findsVideoFactory;
    /// Points at this presenter until it is destroyed; callbacks held by services check it.
    std::shared_ptr<GameplayScreenPresenter*> _self = std::make_shared<GameplayScreenPresenter*>(this);
    bool _disposed = false;
    std::string _weaponIconSprite;
    int _weaponIconLevel = -1;
};

} // namespace Tarnvale::Gameplay::Hud
